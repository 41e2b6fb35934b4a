#pragma once

#include <functional>

// Calls `work(first, last)` on shares of the items [0, count), each share on a thread of its own
// and all at once: as many shares as the processor has cores, but no share of fewer than
// `leastAShare` items (a thread would take longer to start than to do them), the calling thread
// taking the first. Whatever a share raises is raised again once every share is done.
void ShareAmongCores(int count, int leastAShare, const std::function<void(int first, int last)>& work);
