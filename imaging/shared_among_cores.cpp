#include "shared_among_cores.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

void ShareAmongCores(int count, int leastAShare, const std::function<void(int first, int last)>& work)
{
    count = std::max(count, 0);
    const int shares =
        std::clamp(int(std::thread::hardware_concurrency()), 1, std::max(1, count / std::max(leastAShare, 1)));
    // Each share's failure, kept for after every share is done.
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(shares));
    auto run = [&](int share) {
        try {
            work(count * share / shares, count * (share + 1) / shares);
        } catch (...) {
            failures[std::size_t(share)] = std::current_exception();
        }
    };
    {
        // Joined as they go out of scope, whatever happens.
        std::vector<std::jthread> helpers;
        for (int share = 1; share < shares; ++share) {
            try {
                helpers.emplace_back(run, share);
            } catch (const std::system_error&) {
                run(share);  // no thread to be had: this one takes the share
            }
        }
        run(0);
    }
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
}
