/*
 * Packs a picture into the reader's reply and unpacks it on the other side. EncodeReaderReply and
 * DecodeReaderReply must agree on the layout byte for byte, since the decoder accepts only the
 * exact length that the header implies.
 */
#include "formats/reader_reply.h"

#include "formats/little_endian.h"

#include "errors.h"
#include "picture_limits.h"

#include <algorithm>
#include <cstring>

namespace {

// Lowest byte first, whatever the machine's own order: 258 becomes 2, 1, 0, 0.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(std::uint8_t(value >> shift));
}

}  // namespace

std::vector<std::uint8_t> EncodeReaderReply(const TRgbaPicture& picture)
{
    std::vector<std::uint8_t> reply(kReaderReplyMagic.begin(), kReaderReplyMagic.end());
    PutU32(reply, std::uint32_t(picture.Width()));
    PutU32(reply, std::uint32_t(picture.Height()));
    const std::size_t bytes = std::size_t(picture.Width()) * std::size_t(picture.Height()) * sizeof(TRgba);
    reply.resize(kReaderReplyHeaderBytes + bytes);
    // An empty picture has no first row to copy from, so its reply is the header alone.
    if (bytes > 0)
        std::memcpy(reply.data() + kReaderReplyHeaderBytes, picture.ScanLine(0), bytes);
    return reply;
}

TRgbaPicture DecodeReaderReply(std::span<const std::uint8_t> reply, const std::string& kind)
{
    if (reply.size() < kReaderReplyHeaderBytes ||
        !std::equal(kReaderReplyMagic.begin(), kReaderReplyMagic.end(), reply.begin()))
        throw EUnreadableArtwork(kind, "the reader's reply is not a picture");
    // Held in 64 bits, where the product of two 32-bit sizes cannot overflow and slip under the
    // cap.
    const std::uint64_t width = U32(reply, kReaderReplyMagic.size());
    const std::uint64_t height = U32(reply, kReaderReplyMagic.size() + 4);
    if (width == 0 || height == 0 || width * height > kMaxPicturePixels)
        throw EUnreadableArtwork(kind,
                                 "the reader's reply is a picture of " + std::to_string(width) + " x " +
                                     std::to_string(height) + " pixels");
    const std::uint64_t bytes = width * height * sizeof(TRgba);
    // The size was checked above, so this cannot wrap. A 2 x 3 picture needs 24 bytes after the 16
    // of the header.
    if (reply.size() - kReaderReplyHeaderBytes != bytes)
        throw EUnreadableArtwork(kind, "the reader's reply is cut short or too long");
    TRgbaPicture picture {int(width), int(height)};
    std::memcpy(picture.ScanLine(0), reply.data() + kReaderReplyHeaderBytes, std::size_t(bytes));
    return picture;
}
