/*
 * Tells what a picture is, converts it, splits a skin into icons, and builds or flattens skins.
 * Input takes one of two paths by its content: PNG and other artwork is decoded to RGBA, and BMP
 * is loaded as a key-colour picture. Composing and splitting a key-colour strip go through an
 * image list, while skin sources stay RGBA so that their alpha survives. A command that writes one
 * picture checks the output before it reads any input; a split makes its folder once the input has
 * loaded. Decoding runs inside NamingFile, which ties an error to the file it came from.
 */
#include "commands.h"

#include "artwork_icon.h"
#include "artwork_settings_text.h"
#include "bitmap.h"
#include "cli_files.h"
#include "errors.h"
#include "formats/artwork_reader.h"
#include "formats/artwork_registry.h"
#include "formats/bmp_reader.h"
#include "formats/png_reader.h"
#include "formats/png_writer.h"
#include "formats/skin_source_file.h"
#include "image_list.h"
#include "matte.h"
#include "platform/byte_source.h"
#include "platform/child_process.h"
#include "skin_source.h"
#include "skin_strip.h"
#include "standard_streams.h"

#include <ostream>
#include <string_view>
#include <system_error>
#include <utility>

namespace {

// Goes by the signature in the first 8 bytes, not by the file's extension. The callers read the
// same file again afterwards, so for input that can be read only once ReadOnceBytes has to give
// the same bytes at every call.
bool IsPngFile(const std::filesystem::path& file)
{
    return NamingFile(file, [&] {
        if (IsReadOnce(file))
            return IsPng(ReadOnceBytes(file));
        TFileSource source(file);
        return IsPng(source.Read(0, 8));
    });
}

// Artwork with the settings a PNG keeps (a skin source's), which the options given override. For
// the dark toolbar the matte is its face: a kept matte is the light artwork's. A skin source (as
// SourceRowsOf tells one) is the row of cells for the options' toolbar.
TRgbaPicture ReadArtworkWithSettings(const std::filesystem::path& file, const TArtworkOptions& options,
                                     TArtworkSettings& settings)
{
    std::vector<TPngText> texts;
    TRgbaPicture artwork = NamingFile(file, [&] {
        if (IsReadOnce(file))
            return DecodeArtwork(ReadOnceBytes(file), &texts);
        return ReadArtworkFile(file, kIconSize, &texts).picture;
    });
    // Settings are layered: what the PNG keeps, then the defaults for what it lacks, then the
    // options given on top. For the dark toolbar the kept matte gives way to the dark face, but
    // the kept threshold still counts.
    const TKeptSettings kept = KeptSettings(texts);
    const TArtworkSettings defaults = kept.Or({});
    settings = options.Settings(options.toolbar == TToolbar::Dark
                                    ? TArtworkSettings {ToolbarFace(TToolbar::Dark), defaults.threshold}
                                    : defaults);
    // The PNG test comes first, so artwork of another kind is returned as it is and never taken
    // for a skin source.
    if (!IsPngFile(file) || !IsSkinSourcePicture(artwork, texts))
        return artwork;
    const TSkinSourceFile source = NamingFile(file, [&] { return SkinSourceOfPicture(artwork, texts); });
    return ComposeSourceStrip(ToolbarArtwork(source.sources, source.darkSources, options.toolbar));
}

// Artwork of any kind but BMP, which an icon is, as its key colour says.
bool IsArtworkFile(const std::filesystem::path& file)
{
    // What can be read only once is read as PNG or BMP; a file as the artwork registry tells its
    // kind, its first bytes read once.
    if (IsReadOnce(file))
        return IsPngFile(file);
    // Bytes of no known kind give a null kind and so false, which sends the file down the callers'
    // BMP path; an unknown format is therefore left to the BMP loader to judge.
    return NamingFile(file, [&] {
        TFileSource source(file);
        const TArtworkKind* kind = ArtworkKindOf(source.Read(0, kArtworkHeadBytes), DisplayName(file));
        return kind && std::string_view(kind->name) != "BMP";
    });
}

// Artwork through the artwork rule with --scale; without it, through the matte rule at its own size.
TBitmap FlattenArtwork(const std::filesystem::path& file, const TArtworkOptions& options)
{
    TArtworkSettings settings;
    // Fills in `settings` as well as the picture, so it has to run before either rule below uses
    // them.
    const TRgbaPicture artwork = ReadArtworkWithSettings(file, options, settings);
    if (options.scale)
        return IconFromArtwork(artwork, settings);
    return FlattenToKey(artwork, settings.matte, settings.threshold);
}

// A PNG icon as its artwork, at the icon's size with --scale; a BMP icon as its key colour says.
TRgbaPicture SourceOfIcon(const std::filesystem::path& file, const TArtworkOptions& options)
{
    // The alpha is kept here rather than flattened, so matte and threshold have no use.
    // ComposeSource writes the settings of its own options, not those an icon brought along.
    TArtworkSettings ignored;
    const TRgbaPicture source = IsArtworkFile(file) ? ReadArtworkWithSettings(file, options, ignored)
                                                    : SourceFromKeyPicture(LoadKeyColourPicture(file));
    if (options.scale)
        return ArtworkAtIconSize(source);
    // Without --scale nothing here changes the size, so an icon that is not already 32 x 32 is
    // refused rather than stretched or cropped.
    if (source.Height() != kIconSize || source.Width() != kIconSize)
        throw EFileError(ShownName(file), kIconSizeText);
    return source;
}

TRgbaPicture ReadPngFile(const std::filesystem::path& file, std::vector<TPngText>& texts)
{
    return NamingFile(file, [&] {
        if (IsReadOnce(file))
            return DecodePng(ReadOnceBytes(file), &texts);
        TFileSource source(file);
        return ReadPng(source, &texts);
    });
}

TSkinSourceFile ReadSourceFile(const std::filesystem::path& file)
{
    return NamingFile(file,
                      [&] { return IsReadOnce(file) ? DecodeSkinSource(ReadOnceBytes(file)) : ReadSkinSource(file); });
}

// A different count is noted and does not stop the caller: a skin of 17 icons is still written,
// with the note "the skin has 17 icons; the archiver's toolbar has 18".
void NoteIconCount(const std::filesystem::path& output, int count, const TReport& report)
{
    if (count != kSlotCount)
        report.Note(output,
                    "the skin has " + std::to_string(count) + (count == 1 ? " icon" : " icons") +
                        "; the archiver's toolbar has " + std::to_string(kSlotCount),
                    true);
}

// Returns the folder it was given, so that a caller can make and name it in one expression. It
// throws when the folder is standard output or cannot be created, before any icon is written to
// it.
std::filesystem::path MadeFolder(const std::filesystem::path& folder)
{
    if (IsStandardStream(folder))
        throw EFileError("-", "split writes a folder of files, not standard output");
    TSystemError error;
    if (!CreateFolders(folder, error))
        throw EFCreateError(DisplayName(folder), error.Message());
    return folder;
}

// A value without a name here is shown as its number, so a description is still complete for a
// compression this list does not know.
std::string CompressionName(std::uint32_t compression)
{
    switch (compression) {
    case BI_RGB:
        return "uncompressed";
    case BI_RLE8:
        return "run-length 8";
    case BI_RLE4:
        return "run-length 4";
    case BI_BITFIELDS:
        return "bit fields";
    case BI_ALPHABITFIELDS:
        return "bit fields with alpha";
    default:
        return "compression " + std::to_string(compression);
    }
}

std::string HeaderName(std::uint32_t size)
{
    switch (size) {
    case kBmpCoreHeaderSize:
        return "core header";
    case kBmpInfoHeaderSize:
        return "information header";
    case kBmpV2HeaderSize:
        return "version 2 header";
    case kBmpV3HeaderSize:
        return "version 3 header";
    case kBmpV4HeaderSize:
        return "version 4 header";
    case kBmpV5HeaderSize:
        return "version 5 header";
    default:
        return std::to_string(size) + "-byte header";
    }
}

}  // namespace

// Decodes the whole picture, since partly transparent pixels can only be counted from the decoded
// alpha. The text chunks read along with it serve twice: for the kept settings and for telling a
// skin source from plain artwork.
std::string DescribePng(const std::filesystem::path& file)
{
    std::vector<TPngText> texts;
    const TRgbaPicture picture = ReadPngFile(file, texts);
    const TKeptSettings kept = KeptSettings(texts);
    std::string settingsText;
    if (kept.matte)
        settingsText += ", matte " + MatteText(*kept.matte);
    if (kept.threshold)
        settingsText += ", threshold " + std::to_string(*kept.threshold);
    const std::string size = std::to_string(picture.Width()) + " x " + std::to_string(picture.Height());
    auto softText = [](int soft) {
        return std::to_string(soft) + (soft == 1 ? " partly transparent pixel" : " partly transparent pixels");
    };
    if (!IsSkinSourcePicture(picture, texts))
        return ShownName(file) + ": PNG artwork, " + size + ", " + softText(PartlyTransparentPixels(picture)) +
            settingsText;
    const TSkinSourceFile source = NamingFile(file, [&] { return SkinSourceOfPicture(picture, texts); });
    const int cells = int(source.sources.size());
    // For a skin source the count covers the light cells and the dark artwork that slots have of
    // their own. A slot without any adds nothing for the dark row, so its light icon is not
    // counted twice.
    int soft = 0;
    for (const TRgbaPicture& cell : source.sources)
        soft += PartlyTransparentPixels(cell);
    std::string darkSlots;
    for (std::size_t slot = 0; slot < source.darkSources.size(); ++slot)
        if (source.darkSources[slot]) {
            darkSlots += (darkSlots.empty() ? "" : ", ") + std::to_string(slot);
            soft += PartlyTransparentPixels(*source.darkSources[slot]);
        }
    std::string text = ShownName(file) + ": skin source, " + size + ", " + std::to_string(cells) +
        (cells == 1 ? " cell" : " cells") + ", " + softText(soft);
    // A comma in the list means more than one slot, which picks the wording: "3" gives "slot 3"
    // and "3, 7" gives "slots 3, 7". The separator used above must therefore keep its comma.
    if (!darkSlots.empty())
        text += darkSlots.find(',') == std::string::npos ? ", dark artwork in slot " + darkSlots
                                                         : ", dark artwork in slots " + darkSlots;
    return text + settingsText;
}

std::string Describe(const std::filesystem::path& file)
{
    return IsPngFile(file) ? DescribePng(file) : DescribeBmp(file);
}

// Reads the header's facts without loading a key-colour picture. The cell count is that of one
// row: 100 x 32 gives 100 / 32 = 3 cells, and 100 x 20 gives 0 because it is lower than a cell.
std::string DescribeBmp(const std::filesystem::path& file)
{
    const auto [info, cutShort] = NamingFile(file, [&] {
        // One lambda serves both kinds of source, so a file and standard input are described
        // alike. CutShortOf needs the information just read, so the order of the two calls
        // matters.
        auto describe = [](TByteSource& source) {
            const TBmpInfo read = ReadBmpInfo(source);
            return std::pair {read, CutShortOf(source, read)};
        };
        if (IsReadOnce(file)) {
            TMemorySource source(ReadOnceBytes(file));
            return describe(source);
        }
        TFileSource source(file);
        return describe(source);
    });
    // A load cuts whole cells only, and none from a picture smaller than one cell.
    const int cells = (info.width < kIconSize || info.height < kIconSize) ? 0 : info.width / kIconSize;
    return ShownName(file) + ": " + std::to_string(info.width) + " x " + std::to_string(info.height) + ", " +
        std::to_string(info.bitsPerPixel) + " bits per pixel, " + CompressionName(info.compression) + ", " +
        HeaderName(info.headerSize) + ", " + (info.topDown ? "top-down" : "bottom-up") + ", " + std::to_string(cells) +
        (cells == 1 ? " cell" : " cells") + (cutShort ? ", " + CutShortText(cutShort) : "");
}

// The output is checked before the input is read, so an output that is refused costs no loading.
void Convert(const std::filesystem::path& input, const std::filesystem::path& output)
{
    CheckPictureOutput(output);
    SavePicture(LoadKeyColourPicture(input), output);
}

// Numbers are padded to the width of the highest slot number, and to two digits at least. With 18
// slots the highest is 17, so slot 7 becomes "07"; with 101 slots it is 100, so slot 7 becomes
// "007". An empty skin counts as highest slot 0.
std::string SlotFileName(int slot, int slotCount, bool plainNames)
{
    const std::size_t width = std::max<std::size_t>(2, std::to_string(std::max(slotCount - 1, 0)).size());
    std::string number = std::to_string(slot);
    // The inner min keeps the unsigned subtraction from wrapping round when the number is already
    // longer than the width, as for a slot beyond slotCount.
    number.insert(0, width - std::min(width, number.size()), '0');
    // Slots past the toolbar's have no caption, so the name is the number alone; returning here
    // also keeps the index into kSlots in range.
    if (slot >= kSlotCount)
        return number + ".bmp";
    std::string caption(kSlots[std::size_t(slot)].caption);
    if (plainNames)
        std::replace(caption.begin(), caption.end(), ' ', '-');
    return number + "-" + caption + ".bmp";
}

// A key-colour strip is loaded and cut into slots before the folder is made, so a strip that
// cannot be read leaves no new folder behind. A PNG goes to SplitSource, which has no use for the
// report.
std::vector<std::filesystem::path> Split(const std::filesystem::path& strip, const std::filesystem::path& folder,
                                         bool plainNames, const TReport& report)
{
    if (IsPngFile(strip))
        return SplitSource(strip, folder, plainNames);
    const TBitmap picture = LoadKeyColourPicture(strip);
    TImageList slots(kIconSize, kIconSize);
    NamingFile(strip, [&] { LoadStrip(slots, picture); });
    NoteWholeCells(strip, picture, report, TBeyondCells::LeftOut);
    MadeFolder(folder);
    std::vector<std::filesystem::path> written;
    for (int slot = 0; slot < slots.Count(); ++slot) {
        written.push_back(folder / SlotFileName(slot, slots.Count(), plainNames));
        SavePicture(RenderSlotIcon(slots, slot), written.back());
    }
    return written;
}

// The source is read whole before the folder is made. Light icons are written first and then the
// dark ones, and the returned list keeps that order, so with dark artwork it holds two names for
// each slot.
std::vector<std::filesystem::path> SplitSource(const std::filesystem::path& source, const std::filesystem::path& folder,
                                               bool plainNames)
{
    const TSkinSourceFile file = ReadSourceFile(source);
    const int count = int(file.sources.size());
    MadeFolder(folder);
    std::vector<std::filesystem::path> written;
    for (int slot = 0; slot < count; ++slot) {
        // SlotFileName ends its names in ".bmp"; replacing that ending keeps the numbering and
        // captions the same for both kinds of split.
        written.push_back((folder / SlotFileName(slot, count, plainNames)).replace_extension(".png"));
        SaveBytes(EncodePng(file.sources[std::size_t(slot)]), written.back());
    }
    // One row means light icons alone, so no "dark" folder is made.
    if (file.rows == 1)
        return written;
    // The second row as it is, so that compose --dark takes it back: a slot without dark artwork
    // of its own repeats its light icon, which leaves it without again.
    const std::filesystem::path darkFolder = MadeFolder(folder / "dark");
    const std::vector<TRgbaPicture> dark = ToolbarArtwork(file.sources, file.darkSources, TToolbar::Dark);
    for (int slot = 0; slot < count; ++slot) {
        written.push_back((darkFolder / SlotFileName(slot, count, plainNames)).replace_extension(".png"));
        SaveBytes(EncodePng(dark[std::size_t(slot)]), written.back());
    }
    return written;
}

// Turns each icon into a key-colour bitmap, by flattening or by loading, and appends it to the
// image list, so the order of `icons` is the order of the slots. The strip is saved after the last
// icon has been accepted; one bad icon means no output.
void Compose(const std::filesystem::path& output, const std::vector<std::filesystem::path>& icons,
             const TArtworkOptions& options, const TReport& report)
{
    CheckPictureOutput(output);
    TImageList slots(kIconSize, kIconSize);
    for (const std::filesystem::path& file : icons) {
        const TBitmap icon = IsArtworkFile(file) ? FlattenArtwork(file, options) : LoadKeyColourPicture(file);
        // Checked after flattening, because --scale may have changed the size by then. A BMP icon
        // is not scaled, so it has to be 32 x 32 as it stands.
        if (icon.Height() != kIconSize || icon.Width() != kIconSize)
            throw EFileError(ShownName(file), kIconSizeText);
        slots.InsertMasked(slots.Count(), icon, clFuchsia);
    }
    NoteIconCount(output, slots.Count(), report);
    TBitmap strip;
    // The colour that masked the icons on their way in also fills the transparent pixels on the
    // way out, so both calls have to name the same one.
    ComposeStrip(&strip, &slots, clFuchsia);
    SavePicture(strip, output);
}

// Keeps icons as RGBA throughout, without an image list. Dark icons match slots by position: 18
// icons with 3 dark ones give dark artwork to slots 0 to 2 at most. Fewer dark icons than slots
// are fine, but more are refused before any icon is read.
void ComposeSource(const std::filesystem::path& output, const std::vector<std::filesystem::path>& icons,
                   const std::vector<std::filesystem::path>& darkIcons, const TArtworkOptions& options,
                   const TReport& report)
{
    CheckSourceOutput(output);
    if (darkIcons.size() > icons.size())
        throw EUsageError("--dark names " + std::to_string(darkIcons.size()) + " icons for a skin of " +
                          std::to_string(icons.size()));
    std::vector<TRgbaPicture> sources;
    for (const std::filesystem::path& file : icons)
        sources.push_back(SourceOfIcon(file, options));
    std::vector<TRgbaPicture> darkArtwork;
    for (const std::filesystem::path& file : darkIcons)
        darkArtwork.push_back(SourceOfIcon(file, options));
    // The light icon named again keeps the slot without dark artwork of its own.
    const TDarkSources dark = DarkSourcesWhereTheyDiffer(sources, darkArtwork);
    NoteIconCount(output, int(sources.size()), report);
    // Encoding happens in memory first, so an error there is raised before SaveBytes is called. It
    // is named after the output, as no single input is to blame.
    SaveBytes(NamingFile(
                  output, [&] { return EncodeSkinSource(sources, options.Settings(), dark); }, true),
              output);
}

// Unlike Compose it has no size check: without --scale artwork of any size goes out at that size,
// and a skin source comes out as its whole row of cells.
void Flatten(const std::filesystem::path& input, const std::filesystem::path& output, const TArtworkOptions& options)
{
    CheckPictureOutput(output);
    SavePicture(FlattenArtwork(input, options), output);
}
