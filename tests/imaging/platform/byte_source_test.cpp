#include "picture_limits.h"
#include "platform/byte_source.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// Standard input and named pipes are read through it, so an endless stream ends at the cap.
TEST(ByteSource, AStreamIsReadUpToTheCap)
{
    std::FILE* zeros = std::fopen("/dev/zero", "rb");
    if (!zeros)
        GTEST_SKIP() << "no endless stream to read here";
    const std::vector<std::uint8_t> bytes = ReadWholeStream(zeros);
    std::fclose(zeros);
    EXPECT_EQ(bytes.size(), kMaxStreamBytes);
}

}  // namespace
