#pragma once

#include "bitmap.h"

#include <filesystem>

// The formats a picture is written in, chosen by the name it is written to.
enum class TPictureFormat { Bmp, Png };

// Why a name is refused; the messages leave naming the file to whoever reports them.
inline constexpr const char* kPictureNameText =
    "a picture is written as BMP or PNG, so its name must end in .bmp or .png";
inline constexpr const char* kSkinSourceNameText = "a skin source is a PNG file, so its name must end in .png";

// What a written picture's name asks for: ".bmp" a 24-bit BMP, ".png" an 8-bit RGB PNG, in either
// case; a name without a suffix (a device, a pipe) claims nothing and takes `withoutSuffix`. Any
// other suffix raises, so that no file holds a format its name denies.
TPictureFormat PictureFormatOfName(const std::filesystem::path& fileName,
                                   TPictureFormat withoutSuffix = TPictureFormat::Bmp);

// Writes the picture in the format its name asks for, as safely as every save.
void SavePictureFile(const TBitmap& picture, const std::filesystem::path& fileName,
                     TPictureFormat withoutSuffix = TPictureFormat::Bmp);

// A skin source is a PNG file whatever it holds: a suffix other than ".png" raises.
void CheckSkinSourceName(const std::filesystem::path& fileName);
