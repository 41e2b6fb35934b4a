/*
 * Turns a file name's lower-cased suffix into a format and writes the picture in it; the skin
 * source check uses the same suffix but only accepts or raises.
 */
#include "formats/picture_file.h"

#include "errors.h"
#include "formats/png_writer.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace {

std::string LowerSuffix(const std::filesystem::path& fileName)
{
    // Only the last suffix counts: "a.png.BMP" gives ".bmp", while a file named just ".png" has
    // none.
    std::string suffix = fileName.extension().string();
    // Taken as unsigned because std::tolower is undefined for negative values other than EOF.
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char letter) { return char(std::tolower(letter)); });
    return suffix;
}

}  // namespace

TPictureFormat PictureFormatOfName(const std::filesystem::path& fileName, TPictureFormat withoutSuffix)
{
    const std::string suffix = LowerSuffix(fileName);
    if (suffix.empty())
        return withoutSuffix;
    if (suffix == ".bmp")
        return TPictureFormat::Bmp;
    if (suffix == ".png")
        return TPictureFormat::Png;
    // A name ending in a bare dot lands here too, its suffix being "." and not empty.
    throw EImageError(kPictureNameText);
}

void SavePictureFile(const TBitmap& picture, const std::filesystem::path& fileName, TPictureFormat withoutSuffix)
{
    // The name is judged first, so a refused one raises before anything is encoded or written.
    if (PictureFormatOfName(fileName, withoutSuffix) == TPictureFormat::Png)
        WriteFileSafely(fileName, EncodePng(picture));
    else
        picture.SaveToFile(fileName);
}

void CheckSkinSourceName(const std::filesystem::path& fileName)
{
    const std::string suffix = LowerSuffix(fileName);
    if (!suffix.empty() && suffix != ".png")
        throw EImageError(kSkinSourceNameText);
}
