#include "model/load_offer.h"

#include "formats/artwork_reader.h"
#include "model/off_thread_read.h"
#include "platform/byte_source.h"
#include "platform/native_file.h"
#include "seam/file_error.h"
#include "skin_source.h"

#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

bool OfferTransparentLoad(TArtworkImport& artwork, TDialogs& dialogs, const std::string& file)
{
    // A pipe can be read only once, and Load has read it.
    std::error_code ignored;
    if (!std::filesystem::is_regular_file(PathFromUtf8(file), ignored))
        return false;
    std::optional<TRgbaPicture> read;
    try {
        // Only a file whose pixels carry alpha is read whole a second time; most tell by their header.
        read = ReadOffThread<TRgbaPicture>(dialogs, {file}, [file](const TCancelFlag&) {
            return NamingFile(file, [&] {
                TFileSource source(PathFromUtf8(file));
                return BmpCarriesAlpha(source) ? DecodeBmpArtwork(source) : TRgbaPicture();
            });
        });
    } catch (const std::exception&) {
        return false;  // the skin is loaded; a file that gives no alpha the second time has none to offer
    }
    if (!read)
        return false;
    const TRgbaPicture& picture = *read;
    if (!AnyLessThanOpaque(picture) || SourceRowsOf(picture.Width(), picture.Height(), false) != 1)
        return false;
    if (dialogs.ask("The skin has transparency, which Load lost. Load it as artwork to keep its soft edges?",
                    kArtworkImportTitle, {"Yes", "No"}, 0) != 0)
        return false;
    artwork.PutSources(CutSourceStrip(picture));
    return true;
}
