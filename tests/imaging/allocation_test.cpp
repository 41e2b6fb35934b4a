// Small files must not make the reader allocate more than the picture limit, whatever their
// headers claim. Every allocation of this test program is measured.
#include "bitmap.h"
#include "errors.h"
#include "formats/bmp_reader.h"

#include "bmp_builder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so it is ready for allocations made before main. Atomic, because operator
// new can be called from several threads.
std::atomic<std::size_t> largestRequest {0};

}  // namespace

// The default array and nothrow forms call this one, so they are measured too; a direct malloc is
// not.
void* operator new(std::size_t size)
{
    std::size_t seen = largestRequest.load();
    // A failed exchange reloads `seen`, so the loop ends once this size is stored or a larger one
    // is already there.
    while (size > seen && !largestRequest.compare_exchange_weak(seen, size)) { }
    // malloc(0) may return null, which would be taken for a lack of memory.
    if (void* block = std::malloc(size ? size : 1))
        return block;
    throw std::bad_alloc();
}

void operator delete(void* block) noexcept
{
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    std::free(block);
}

namespace {

constexpr std::size_t kPictureLimitBytes = kMaxPicturePixels * sizeof(TColor);

TEST(Allocation, FilesUnderOneKilobyteStayWithinThePictureLimit)
{
    struct Case {
        const char* name;
        std::vector<std::uint8_t> file;
    };
    // The file is taken by value, so `plain` and `rle` can be reused. The width is at byte 18 of a
    // BMP file and the height at byte 22.
    auto claim = [](std::vector<std::uint8_t> file, std::uint32_t width, std::uint32_t height) {
        Patch32(file, 18, 2, width);
        Patch32(file, 22, 2, height);
        return file;
    };
    const auto plain = BmpBuilder {}.size(2, 2).build();
    const auto rle = BmpBuilder {}.size(2, 2).bitsPerPixel(8).palette({clFuchsia}).rle8({0, 0, 0, 0, 0, 1}).build();
    auto manyColours = BmpBuilder {}.size(2, 2).bitsPerPixel(8).palette({clFuchsia}).build();
    // Byte 46 holds the number of palette colours.
    Patch32(manyColours, 46, 1, 0xFFFFFFFF);
    const Case cases[] = {
        {"4096 x 4096 at 24 bits", claim(plain, 4096, 4096)},
        {"16 million x 1", claim(plain, 1u << 24, 1)},
        {"run-length at the limit", claim(rle, 4096, 4096)},
        {"2^31 - 1 square", claim(plain, 0x7FFFFFFF, 0x7FFFFFFF)},
        {"2^32 - 1 colours", manyColours},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LT(c.file.size(), 1024u);
        // Reset after the files are built, so that only the reader's requests count.
        largestRequest = 0;
        TBitmap bitmap;
        // Reading and refusing the file are both accepted; only the largest request is judged.
        try {
            bitmap.LoadFromMemory(c.file);
        } catch (const EImageError&) {
        }
        EXPECT_LE(largestRequest.load(), kPictureLimitBytes);
    }
}

}  // namespace
