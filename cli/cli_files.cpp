#include "cli_files.h"

#include "formats/png_writer.h"
#include "platform/byte_source.h"
#include "platform/safe_file.h"
#include "standard_streams.h"

std::string ShownName(const std::filesystem::path& file, bool output)
{
    if (IsStandardStream(file))
        return output ? "standard output" : "standard input";
    return DisplayName(file);
}

TBitmap LoadPicture(const std::filesystem::path& file, TCutShort* cutShort)
{
    return NamingFile(file, [&] {
        TBitmap picture;
        if (IsReadOnce(file))
            picture.LoadFromMemory(ReadOnceBytes(file), cutShort);
        else
            picture.LoadFromFile(file, cutShort);
        return picture;
    });
}

void CheckPictureOutput(const std::filesystem::path& file)
{
    if (!IsStandardStream(file))
        NamingFile(
            file, [&] { PictureFormatOfName(file); }, true);
}

void CheckSourceOutput(const std::filesystem::path& file)
{
    if (!IsStandardStream(file))
        NamingFile(
            file, [&] { CheckSkinSourceName(file); }, true);
}

void SavePicture(const TBitmap& picture, const std::filesystem::path& file, TPictureFormat plain)
{
    if (IsStandardStream(file)) {
        if (plain == TPictureFormat::Png)
            SaveBytes(NamingFile(
                          file, [&] { return EncodePng(picture); }, true),
                      file);
        else
            SaveBytes(NamingFile(
                          file, [&] { return picture.SaveToMemory(); }, true),
                      file);
        return;
    }
    NamingFile(
        file, [&] { SavePictureFile(picture, file, plain); }, true);
}

void SaveBytes(std::span<const std::uint8_t> bytes, const std::filesystem::path& file)
{
    NamingFile(
        file,
        [&] {
            if (IsStandardStream(file))
                WriteStandardOutput(bytes);
            else
                WriteFileSafely(file, bytes);
        },
        true);
}
