// Any bytes as a skin source: refused, or cut into slots that write back to a file which reads as
// the same slots, dark artwork and settings, and which the slot list takes whole.
#include "errors.h"
#include "formats/skin_source_file.h"
#include "fuzz_limits.h"
#include "image_list.h"
#include "skin.h"
#include "skin_strip.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WorthDecoding(data, size))
        return 0;
    TSkinSourceFile file;
    try {
        file = DecodeSkinSource({data, size});
    } catch (const EImageError&) {
        return 0;
    }
    if (file.sources.empty() || file.sources.size() > std::size_t(kSlotCount))
        std::abort();
    const TArtworkSettings settings = file.kept.Or({});
    const TSkinSourceFile again = DecodeSkinSource(EncodeSkinSource(file.sources, settings, file.darkSources));
    if (again.sources != file.sources || again.darkSources != file.darkSources || again.kept.matte != settings.matte ||
        again.kept.threshold != settings.threshold)
        std::abort();
    TImageList icons(kIconSize, kIconSize);
    TSkin skin(icons);
    skin.SetSources(file.sources, settings, file.darkSources);
    if (icons.Count() != int(file.sources.size()) || skin.Sources() != file.sources ||
        skin.DarkSources() != file.darkSources)
        std::abort();
    return 0;
}
