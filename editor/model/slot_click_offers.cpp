#include "model/slot_click_offers.h"

#include "formats/artwork_reader.h"
#include "model/artwork_files.h"
#include "platform/native_file.h"
#include "skin_strip.h"

#include <algorithm>

namespace {

const char* const kTitle = "Import Artwork";
const char* const kTimes = "\xC3\x97";  // ×

bool Ask(TDialogs& dialogs, const std::string& question)
{
    return dialogs.ask(question, kTitle, {"Yes", "No"}) == 0;
}

}  // namespace

bool OfferArtworkImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file)
{
    const std::string kind = ArtworkKind(file);
    if (kind.empty() || kind == "BMP")
        return false;
    return Ask(dialogs, "This is " + std::string(kind == "SVG" ? "an SVG drawing" : "a " + kind + " picture") +
                            ". Import it as artwork?") &&
           artwork.ImportInto(slot, file, false);
}

bool OfferScaledImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file)
{
    const TRgbaPicture picture = ReadArtwork(PathFromUtf8(file));
    const std::string size = std::to_string(kIconSize) + " " + kTimes + " " + std::to_string(kIconSize);
    return Ask(dialogs, "The picture is " + std::to_string(picture.Width()) + " " + kTimes + " " +
                            std::to_string(picture.Height()) + ". Scale it to " + size + "?") &&
           artwork.ImportInto(slot, file, true);
}

bool OfferTransparentImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file)
{
    const TRgbaPicture picture = ReadArtwork(PathFromUtf8(file));
    bool transparent = false;
    for (int y = 0; y < picture.Height() && !transparent; ++y)
        transparent = std::any_of(picture.ScanLine(y), picture.ScanLine(y) + picture.Width(),
                                  [](const TRgba& pixel) { return pixel.alpha != 255; });
    return transparent &&
           Ask(dialogs, "The picture has transparency, which the icon lost. Import it as artwork to keep its soft edges?") &&
           artwork.ImportInto(slot, file, false);
}
