// Bytes as an icon theme's icon-theme.cache: whatever they hold, every slot's names are looked up
// in every folder the cache lists, inside the file, and the answer is only ever the kinds known.
#include "model/icon_theme_cache.h"
#include "slot_icon_names.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const TIconThemeCache cache(std::vector<std::uint8_t>(data, data + size));
    if (!cache.Valid())
        return 0;
    std::vector<std::string_view> folders = cache.Folders();
    folders.resize(std::min<std::size_t>(folders.size(), 16));
    for (std::string_view folder : folders)
        for (const TSlotIconNames& slot : kSlotIconNames)
            for (std::string_view name : slot.names)
                if (cache.Kinds(name, folder) & ~(TIconThemeCache::kPng | TIconThemeCache::kSvg))
                    std::abort();
    return 0;
}
