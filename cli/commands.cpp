#include "commands.h"

#include "artwork.h"
#include "bitmap.h"
#include "bmp_reader.h"
#include "byte_source.h"
#include "errors.h"
#include "image_list.h"
#include "png_reader.h"
#include "scale.h"
#include "skin_strip.h"

#include <system_error>

namespace {

// An error that names the file it is about, for messages that do not name it themselves.
class EFileError : public EImageError {
public:
    EFileError(const std::filesystem::path& file, const std::string& message)
        : EImageError(DisplayName(file) + ": " + message)
    {
    }
};

// Runs `step` on `file`, putting the file's name in front of messages that do not name it.
template <typename TStep>
auto NamingFile(const std::filesystem::path& file, TStep step)
{
    try {
        return step();
    } catch (const EFOpenError&) {
        throw;
    } catch (const EImageError& error) {
        throw EFileError(file, error.what());
    }
}

TBitmap LoadPicture(const std::filesystem::path& file)
{
    return NamingFile(file, [&] {
        TBitmap picture;
        picture.LoadFromFile(file);
        return picture;
    });
}

bool IsPngFile(const std::filesystem::path& file)
{
    return NamingFile(file, [&] {
        TFileSource source(file);
        return IsPng(source.Read(0, 8));
    });
}

// Artwork through the matte rule, scaled first when asked and not already 32 × 32.
TBitmap FlattenArtwork(const std::filesystem::path& file, const TArtworkOptions& options)
{
    const TRgbaPicture artwork = NamingFile(file, [&] { return ReadArtwork(file); });
    const bool fits = artwork.Width() == kIconSize && artwork.Height() == kIconSize;
    return FlattenToKey(options.scale && !fits ? ScaleToSquare(artwork, kIconSize) : artwork, options.matte,
                        options.threshold);
}

std::string CompressionName(std::uint32_t compression)
{
    switch (compression) {
    case BI_RGB:
        return "uncompressed";
    case BI_RLE8:
        return "run-length 8";
    case BI_RLE4:
        return "run-length 4";
    case BI_BITFIELDS:
        return "bit fields";
    case BI_ALPHABITFIELDS:
        return "bit fields with alpha";
    default:
        return "compression " + std::to_string(compression);
    }
}

std::string HeaderName(std::uint32_t size)
{
    switch (size) {
    case 12:
        return "core header";
    case 40:
        return "information header";
    case 52:
        return "version 2 header";
    case 56:
        return "version 3 header";
    case 108:
        return "version 4 header";
    case 124:
        return "version 5 header";
    default:
        return std::to_string(size) + "-byte header";
    }
}

}  // namespace

std::string DescribeBmp(const std::filesystem::path& file)
{
    const TBmpInfo info = NamingFile(file, [&] {
        TFileSource source(file);
        return ReadBmpInfo(source);
    });
    // A load cuts whole cells only, and none from a picture smaller than one cell.
    const int cells = (info.width < kIconSize || info.height < kIconSize) ? 0 : info.width / kIconSize;
    return DisplayName(file) + ": " + std::to_string(info.width) + " x " + std::to_string(info.height) + ", " +
           std::to_string(info.bitsPerPixel) + " bits per pixel, " + CompressionName(info.compression) + ", " +
           HeaderName(info.headerSize) + ", " + (info.topDown ? "top-down" : "bottom-up") + ", " +
           std::to_string(cells) + (cells == 1 ? " cell" : " cells");
}

void Convert(const std::filesystem::path& input, const std::filesystem::path& output)
{
    LoadPicture(input).SaveToFile(output);
}

std::string SlotFileName(int slot, int slotCount)
{
    const std::size_t width = std::max<std::size_t>(2, std::to_string(std::max(slotCount - 1, 0)).size());
    std::string number = std::to_string(slot);
    number.insert(0, width - std::min(width, number.size()), '0');
    if (slot < kSlotCount)
        return number + "-" + std::string(kSlots[std::size_t(slot)].caption) + ".bmp";
    return number + ".bmp";
}

std::vector<std::filesystem::path> Split(const std::filesystem::path& strip, const std::filesystem::path& folder)
{
    const TBitmap picture = LoadPicture(strip);
    TImageList slots(kIconSize, kIconSize);
    NamingFile(strip, [&] { LoadStrip(slots, picture); });
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error)
        throw EFCreateError(DisplayName(folder), error.message());
    std::vector<std::filesystem::path> written;
    for (int slot = 0; slot < slots.Count(); ++slot) {
        written.push_back(folder / SlotFileName(slot, slots.Count()));
        RenderSlotIcon(slots, slot).SaveToFile(written.back());
    }
    return written;
}

void Compose(const std::filesystem::path& output, const std::vector<std::filesystem::path>& icons,
             const TArtworkOptions& options)
{
    TImageList slots(kIconSize, kIconSize);
    for (const std::filesystem::path& file : icons) {
        const TBitmap icon = IsPngFile(file) ? FlattenArtwork(file, options) : LoadPicture(file);
        if (icon.Height() != kIconSize || icon.Width() != kIconSize)
            throw EFileError(file, "Image size must be 32 x 32");
        slots.InsertMasked(slots.Count(), icon, clFuchsia);
    }
    TBitmap strip;
    ComposeStrip(&strip, &slots, clFuchsia);
    strip.SaveToFile(output);
}

void Flatten(const std::filesystem::path& input, const std::filesystem::path& output, const TArtworkOptions& options)
{
    FlattenArtwork(input, options).SaveToFile(output);
}
