/*
 * Loads and saves pictures for the commands and puts the file's name in front of what goes wrong.
 * A load reads the picture, refuses one cut short if the caller did not ask about that, and then
 * looks at the same input again for alpha. A save encodes for standard output itself and leaves
 * named files to SavePictureFile. Nested NamingFile calls add the name once, since EFileError
 * passes through them unchanged.
 */
#include "cli_files.h"

#include "formats/artwork_reader.h"
#include "formats/png_reader.h"
#include "formats/png_writer.h"
#include "formats/skin_source_file.h"
#include "platform/byte_source.h"
#include "platform/safe_file.h"
#include "standard_streams.h"

std::string ShownName(const std::filesystem::path& file, bool output)
{
    if (IsStandardStream(file))
        return output ? "standard output" : "standard input";
    return DisplayName(file);
}

namespace {

// Whether a file is a PNG that is a skin source; false for anything that cannot be read as one.
bool IsSkinSourceFile(const std::filesystem::path& file)
{
    try {
        std::vector<TPngText> texts;
        if (IsReadOnce(file)) {
            const std::span<const std::uint8_t> bytes = ReadOnceBytes(file);
            return IsPng(bytes) && IsSkinSourcePicture(DecodePng(bytes, &texts), texts);
        }
        TFileSource source(file);
        // Eight bytes are enough to tell a PNG, so a file of another kind is turned away before
        // any decoding.
        if (!IsPng(source.Read(0, 8)))
            return false;
        return IsSkinSourcePicture(ReadPng(source, &texts), texts);
    } catch (const EImageError&) {
        return false;
    }
}

// Artwork given where a skin is wanted is told what makes a skin of it.
EInvalidGraphic FlattenMakesASkin(const std::string& artwork)
{
    return EInvalidGraphic("it is " + artwork + ", of which tovrin-skin flatten makes a skin");
}

// Runs after the picture was loaded, so ReadOnceBytes is asked twice for one input and has to give
// the same bytes both times.
bool CarriesAlpha(const std::filesystem::path& file)
{
    if (IsReadOnce(file)) {
        TMemorySource source(ReadOnceBytes(file));
        return BmpCarriesAlpha(source);
    }
    TFileSource source(file);
    return BmpCarriesAlpha(source);
}

TBitmap LoadPicture(const std::filesystem::path& file, TCutShort* cutShort)
{
    TCutShort unasked;
    TCutShort* said = cutShort ? cutShort : &unasked;
    TBitmap picture = NamingFile(file, [&] {
        TBitmap read;
        try {
            if (IsReadOnce(file))
                read.LoadFromMemory(ReadOnceBytes(file), said);
            else
                read.LoadFromFile(file, said);
        } catch (const EInvalidGraphic& error) {
            // Only an error without a detail gives way to the pointer to flatten. Otherwise the
            // plain throw passes on the load's own error, even if IsSkinSourceFile caught another
            // in between.
            if (error.Detail().empty() && IsSkinSourceFile(file))
                throw FlattenMakesASkin("a skin source");
            throw;
        }
        return read;
    });
    // Set only when the caller passed no cutShort; otherwise the caller has been told and gets the
    // picture.
    if (unasked)
        throw EFileError(ShownName(file), CutShortText(unasked));
    return picture;
}

}  // namespace

TBitmap LoadKeyColourPicture(const std::filesystem::path& file, TCutShort* cutShort)
{
    TBitmap picture = LoadPicture(file, cutShort);
    NamingFile(file, [&] {
        if (CarriesAlpha(file))
            throw FlattenMakesASkin("a BMP with alpha");
    });
    return picture;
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
        // The picture is encoded in full before SaveBytes writes, so a failed encoding leaves
        // standard output untouched.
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
