// Any bytes as a recovery file: refused, or a skin whose icons and sources agree in number and
// which writes back to a file that reads as the same skin.
#include "errors.h"
#include "formats/recovery_file.h"
#include "fuzz_limits.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (!WorthDecoding(data, size))
        return 0;
    TRecoveredSkin skin;
    try {
        skin = DecodeRecovery({data, size});
    } catch (const EImageError&) {
        return 0;
    }
    if (skin.icons.empty() || skin.icons.size() != skin.sources.size())
        std::abort();
    const TRecoveredSkin again = DecodeRecovery(EncodeRecovery(skin));
    if (again.icons != skin.icons || again.sources != skin.sources || again.settings != skin.settings ||
        again.fileName != skin.fileName || again.sourceFileName != skin.sourceFileName)
        std::abort();
    return 0;
}
