/*
 * Puts a yes-or-no question after a slot click and, on Yes, hands the file to the artwork import.
 * Each offer first rules out files it has nothing to say about, then asks, then imports, and a
 * false at any stage ends it with the slot untouched. The import gets the file's name, not a
 * picture decoded here.
 */
#include "model/slot_click_offers.h"

#include "formats/artwork_reader.h"
#include "model/artwork_files.h"
#include "model/off_thread_read.h"
#include "platform/native_file.h"
#include "seam/file_error.h"

#include <filesystem>
#include <system_error>

namespace {

// An offer that follows an error box defaults to No, so that Return pressed twice leaves the
// skin as the error left it.
enum class TOffer { AfterError, AfterImport };

bool Ask(TDialogs& dialogs, const std::string& question, TOffer offer)
{
    // Answers count from 0, so Yes is 0 and No is 1. The fourth argument is the default button: No
    // after an error, Yes after an import.
    return dialogs.ask(question, kArtworkImportTitle, {"Yes", "No"}, offer == TOffer::AfterError ? 1 : 0) == 0;
}

}  // namespace

bool OfferArtworkImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file)
{
    const std::string kind = ArtworkKind(file);
    if (kind.empty() || kind == "BMP")
        return false;
    // The import runs only on Yes, since && stops at a No. "SVG" reads "an SVG drawing", "PNG"
    // reads "a PNG picture".
    return Ask(dialogs,
               "This is " + std::string(kind == "SVG" ? "an SVG drawing" : "a " + kind + " picture") +
                   ". Import it as artwork?",
               TOffer::AfterError) &&
        artwork.ImportInto(slot, file, false);
}

bool OfferScaledImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file, int width,
                       int height)
{
    return Ask(dialogs, ScaleQuestion(width, height), TOffer::AfterError) && artwork.ImportInto(slot, file, true);
}

bool OfferTransparentImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file)
{
    // A pipe can be read only once, and the click has read it.
    std::error_code ignored;
    // With an error code passed, a failed look at the file gives false instead of raising, and no
    // offer is made.
    if (!std::filesystem::is_regular_file(PathFromUtf8(file), ignored))
        return false;
    const std::optional<TRgbaPicture> read = ReadOffThread<TRgbaPicture>(dialogs, {file}, [file](const TCancelFlag&) {
        return NamingFile(file, [&] { return ReadArtwork(PathFromUtf8(file)); });
    });
    if (!read)
        return false;
    const TRgbaPicture& picture = *read;
    // Transparency is tested before asking, so a fully opaque picture brings up no question.
    return AnyLessThanOpaque(picture) &&
        Ask(dialogs, "The picture has transparency, which the icon lost. Import it as artwork to keep its soft edges?",
            TOffer::AfterImport) &&
        artwork.ImportInto(slot, file, false);
}
