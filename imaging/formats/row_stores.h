#pragma once

#include "color.h"

#include <cstdint>

// Where a decoded picture's colours are stored: in the caches, for a picture used while it is still
// there, or past them, for one larger than they hold, whose lines would otherwise each be read in
// from memory only to be overwritten whole. Memory just allocated is stored to in the caches
// whatever its size: the system gives it page by page as it is first written, each page zeroed and
// so in the caches already, and streaming past them would write it twice.
enum class TRowStores { cached, pastCaches };
// From a picture of 16 MiB on (2048 x 2048): more than a core's share of the last-level cache of
// today's processors, so that a picture this large is not in the caches when it is next used anyway.
constexpr std::uint64_t kPastCachesFrom = 16 * 1024 * 1024;
TRowStores RowStoresFor(std::uint64_t pictureBytes, bool memoryReused);

// Puts a row decoded elsewhere into the picture.
void PutRow(const TColor* row, int count, TRowStores stores, TColor* out);
