#pragma once

// How tovrin-skin reads and writes its files: "-" is a standard stream, and every error names the
// file it is about.

#include "bitmap.h"
#include "errors.h"
#include "formats/bmp_reader.h"
#include "formats/picture_file.h"

#include <filesystem>
#include <span>
#include <string>

// The name messages give a file: its own, or "standard input" and "standard output" for "-".
std::string ShownName(const std::filesystem::path& file, bool output = false);

// An error that names the file it is about, for messages that do not name it themselves.
class EFileError : public EImageError {
public:
    EFileError(const std::string& shownName, const std::string& message) : EImageError(shownName + ": " + message) { }
};

// Runs `step` on `file`, putting the file's name in front of messages that do not name it.
template <typename TStep> auto NamingFile(const std::filesystem::path& file, TStep step, bool output = false)
{
    try {
        return step();
    } catch (const EFOpenError&) {
        throw;
    } catch (const EFCreateError&) {
        throw;
    } catch (const EFileError&) {
        throw;
    } catch (const EImageError& error) {
        throw EFileError(ShownName(file, output), error.what());
    }
}

// A picture whose transparency is its key colour. `cutShort`, where given, says what a file cut
// short inside its pixels left black; without it such a file is refused, since what a command
// writes from it would hold the missing rows, black, as if they were the picture's. A BMP whose
// pixels carry alpha is refused, as a skin source is, with a pointer to flatten: read without its
// alpha it would be black where clear.
TBitmap LoadKeyColourPicture(const std::filesystem::path& file, TCutShort* cutShort = nullptr);
// Raises, naming the file, when a picture cannot be written under its name; called before a
// command reads anything, so that a wrong name costs no work.
void CheckPictureOutput(const std::filesystem::path& file);
void CheckSourceOutput(const std::filesystem::path& file);
// In the format the name asks for; standard output, and a name without a suffix, take `plain`.
void SavePicture(const TBitmap& picture, const std::filesystem::path& file, TPictureFormat plain = TPictureFormat::Bmp);
// Bytes as they are, for pictures the imaging core encodes itself (PNG).
void SaveBytes(std::span<const std::uint8_t> bytes, const std::filesystem::path& file);
