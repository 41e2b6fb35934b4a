/*
 * Turns file names as text into the name a save writes and into a filesystem path.
 */
#include "file_names.h"

#include <string_view>

namespace {

#ifdef _WIN32
constexpr std::string_view kStops = ".\\/:";
#else
constexpr std::string_view kStops = "./";
#endif

}  // namespace

std::string ChangeFileExtToBmp(const std::string& fileName)
{
    // The last delimiter decides: "a.b.png" gives "a.b.bmp", but "dir.x/icon" stops at the slash
    // and gives "dir.x/icon.bmp".
    const std::size_t last = fileName.find_last_of(kStops);
    if (last != std::string::npos && fileName[last] == '.')
        return fileName.substr(0, last) + ".bmp";
    return fileName + ".bmp";
}

std::filesystem::path PathFromUtf8(const std::string& fileName)
{
    return std::filesystem::path(std::u8string(fileName.begin(), fileName.end()));
}
