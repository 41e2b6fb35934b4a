#include "cli_files.h"

#include "platform/byte_source.h"
#include "platform/safe_file.h"
#include "standard_streams.h"

std::string ShownName(const std::filesystem::path& file, bool output)
{
    if (IsStandardStream(file))
        return output ? "standard output" : "standard input";
    return DisplayName(file);
}

TBitmap LoadPicture(const std::filesystem::path& file)
{
    return NamingFile(file, [&] {
        TBitmap picture;
        if (IsStandardStream(file))
            picture.LoadFromMemory(StandardInput());
        else
            picture.LoadFromFile(file);
        return picture;
    });
}

void SavePicture(const TBitmap& picture, const std::filesystem::path& file)
{
    if (IsStandardStream(file)) {
        SaveBytes(NamingFile(
                      file, [&] { return picture.SaveToMemory(); }, true),
                  file);
        return;
    }
    // Written as it is made, without a whole copy of the file in memory.
    NamingFile(
        file, [&] { picture.SaveToFile(file); }, true);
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
