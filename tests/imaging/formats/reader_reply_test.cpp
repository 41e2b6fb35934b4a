/*
 * Encodes a small picture as a reader's reply and decodes it again, then damages the reply in
 * several ways and compares the exact error text. The name given to DecodeReaderReply, here SVG,
 * opens each of those messages.
 */
#include "errors.h"
#include "formats/reader_reply.h"

#include <gtest/gtest.h>

namespace {

TRgbaPicture Sample()
{
    // Width and height differ and the colours change along both axes, so swapped sides or rows
    // would show. The pixel at 0, 0 has alpha 0 but blue 7, which must survive the trip.
    TRgbaPicture picture(3, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            picture.SetPixel(x, y, {std::uint8_t(x * 80), std::uint8_t(y * 90), 7, std::uint8_t(40 * (x + y))});
    return picture;
}

// Overwrites four bytes with the value, lowest byte first, and needs at + 4 to lie within the
// reply.
void PutU32(std::vector<std::uint8_t>& reply, std::size_t at, std::uint32_t value)
{
    for (int byte = 0; byte < 4; ++byte)
        reply[at + std::size_t(byte)] = std::uint8_t(value >> (8 * byte));
}

TEST(ReaderReply, APictureGoesThereAndBackExactly)
{
    const std::vector<std::uint8_t> reply = EncodeReaderReply(Sample());
    // Six pixels of four bytes follow the header with no padding, 24 bytes in all.
    EXPECT_EQ(reply.size(), kReaderReplyHeaderBytes + 3 * 2 * 4);
    EXPECT_EQ(DecodeReaderReply(reply, "SVG"), Sample());
}

TEST(ReaderReply, AnythingButAWholeReplyIsRefused)
{
    const std::vector<std::uint8_t> good = EncodeReaderReply(Sample());
    auto patched = [&](std::size_t at, std::uint32_t value) {
        std::vector<std::uint8_t> reply = good;
        PutU32(reply, at, value);
        return reply;
    };
    std::vector<std::uint8_t> longer = good;
    longer.push_back(0);
    std::vector<std::uint8_t> otherMagic = good;
    otherMagic[0] = 'X';
    // Offset 8 holds the width and 12 the height, as the messages show: patching them gives 0 x 2
    // and 3 x 100000000.
    const struct {
        const char* name;
        std::vector<std::uint8_t> reply;
        const char* error;
    } cases[] = {
        {"nothing", {}, "SVG image could not be read: the reader's reply is not a picture"},
        {"another magic", otherMagic, "SVG image could not be read: the reader's reply is not a picture"},
        {"cut short", std::vector<std::uint8_t>(good.begin(), good.end() - 1),
         "SVG image could not be read: the reader's reply is cut short or too long"},
        {"too long", longer, "SVG image could not be read: the reader's reply is cut short or too long"},
        {"no pixels", patched(8, 0), "SVG image could not be read: the reader's reply is a picture of 0 x 2 pixels"},
        // Refused from the header, before anything of that size is allocated.
        {"above the pixel cap", patched(12, 100000000),
         "SVG image could not be read: the reader's reply is a picture of 3 x 100000000 pixels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            DecodeReaderReply(c.reply, "SVG");
            ADD_FAILURE() << "no error";
        } catch (const EImageError& error) {
            EXPECT_STREQ(error.what(), c.error);
        }
    }
}

}  // namespace
