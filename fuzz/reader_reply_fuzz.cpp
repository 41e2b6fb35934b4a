// The editor's side of the artwork reader: whatever a reader process sends back, the reply is
// checked before anything is allocated, and a reply that passes is exactly a picture's.
#include "errors.h"
#include "formats/reader_reply.h"
#include "picture_limits.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TRgbaPicture picture;
    try {
        picture = DecodeReaderReply({data, size}, "SVG");
    } catch (const EImageError&) {
        return 0;
    }
    if (std::uint64_t(picture.Width()) * std::uint64_t(picture.Height()) > kMaxPicturePixels)
        std::abort();
    const std::vector<std::uint8_t> again = EncodeReaderReply(picture);
    if (again.size() != size || !std::equal(again.begin(), again.end(), data))
        std::abort();
    return 0;
}
