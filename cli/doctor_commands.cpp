/*
 * Checks skins for flaws, mends fringes, recovers alpha from a flat skin and renders previews.
 * Each command loads a key-colour picture first. The check works on that strip directly, while the
 * other three cut it into an image list of slots and work slot by slot or on the whole list. Those
 * three check their output before they load anything and save as their last step. The check writes
 * no picture: it prints its findings and returns the counts, split into failing ones and notes by
 * the kinds the caller chose.
 */
#include "doctor_commands.h"

#include "artwork_options.h"
#include "cli_files.h"
#include "doctor/contrast.h"
#include "doctor/key_colour_doctor.h"
#include "doctor/strip_check.h"
#include "formats/skin_source_file.h"
#include "image_list.h"
#include "report.h"
#include "skin_strip.h"

#include <algorithm>
#include <ostream>

namespace {

// How many pixels a finding's line names before it says there are more.
constexpr std::size_t kPixelsNamed = 3;

// The loading runs inside NamingFile because LoadStrip is given a bitmap and not the file, so it
// could not name the file itself.
TImageList SlotsOf(const std::filesystem::path& file, const TBitmap& strip)
{
    TImageList slots(kIconSize, kIconSize);
    NamingFile(file, [&] { LoadStrip(slots, strip); });
    return slots;
}

// Captions exist for the toolbar's slots alone. A longer skin's further slots get just their
// number, which also keeps the index into kSlots in range.
std::string SlotName(int slot)
{
    std::string name = "slot " + std::to_string(slot);
    if (slot < kSlotCount)
        name += " (" + std::string(kSlots[std::size_t(slot)].caption) + ")";
    return name;
}

std::string Plural(std::size_t count, const std::string& one, const std::string& many)
{
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Five pixels come out as three and a mark that there are more: "(1, 2), (3, 4), (5, 6), ...".
// Exactly three get no mark.
std::string Pixels(const std::vector<TPixel>& pixels)
{
    std::string text;
    for (std::size_t index = 0; index < pixels.size() && index < kPixelsNamed; ++index)
        text += (index ? ", (" : "(") + std::to_string(pixels[index].x) + ", " + std::to_string(pixels[index].y) + ")";
    return pixels.size() > kPixelsNamed ? text + ", ..." : text;
}

// The finding lines of one icon, each with its kind, without the file and slot in front.
std::vector<std::pair<TFinding, std::string>> FindingLines(const TIconFindings& findings)
{
    std::vector<std::pair<TFinding, std::string>> lines;
    if (findings.empty)
        lines.emplace_back(TFinding::Empty, "empty");
    if (!findings.fringe.empty())
        lines.emplace_back(TFinding::Fringe,
                           Plural(findings.fringe.size(), "fringe pixel", "fringe pixels") + " at " +
                               Pixels(findings.fringe));
    if (!findings.nearKey.empty())
        lines.emplace_back(TFinding::NearKey,
                           Plural(findings.nearKey.size(), "near-key pixel", "near-key pixels") + " at " +
                               Pixels(findings.nearKey));
    if (!findings.holes.empty()) {
        // A hole is shown by its first pixel, so each one must hold at least one. Two holes of 4
        // and 6 pixels read "2 holes of 10 pixels at" followed by two positions, one for each
        // hole.
        std::vector<TPixel> firsts;
        std::size_t pixels = 0;
        for (const auto& hole : findings.holes) {
            firsts.push_back(hole.front());
            pixels += hole.size();
        }
        lines.emplace_back(TFinding::Holes,
                           Plural(findings.holes.size(), "hole", "holes") + " of " + Plural(pixels, "pixel", "pixels") +
                               " at " + Pixels(firsts));
    }
    return lines;
}

}  // namespace

// Cuts the list at its commas and throws on a piece it does not know, so a misspelt kind cannot
// quietly weaken the check. "none" counts only as the whole list; within a longer one it is
// refused like an unknown kind.
TFindings ParseFindings(const std::string& list)
{
    if (list == "none")
        return {};
    TFindings kinds;
    std::size_t at = 0;
    // In "fringe,holes" the first piece ends at 6 and the second starts at 7; no comma follows, so
    // it ends at the size, 12, and `at` becomes 13, which stops the loop. The <= lets a trailing
    // comma yield an empty last piece, which is refused.
    while (at <= list.size()) {
        const std::size_t comma = std::min(list.find(',', at), list.size());
        const std::string kind = list.substr(at, comma - at);
        if (kind == "fringe")
            kinds.insert(TFinding::Fringe);
        else if (kind == "near-key")
            kinds.insert(TFinding::NearKey);
        else if (kind == "holes" || kind == "hole")
            kinds.insert(TFinding::Holes);
        else if (kind == "empty")
            kinds.insert(TFinding::Empty);
        else if (kind == "cut-short")
            kinds.insert(TFinding::CutShort);
        else if (kind == "contrast")
            kinds.insert(TFinding::Contrast);
        else
            throw EUsageError("--fail-on wants kinds from fringe, near-key, holes, empty, cut-short and contrast, or "
                              "none, not '" +
                              list + "'");
        at = comma + 1;
    }
    return kinds;
}

// Handles each skin on its own, so one that cannot be read does not keep the rest from being
// checked. Findings go to `out`, while errors and notes about the picture's shape go to `errors`,
// which keeps the list of findings free of them.
TCheckResult Check(const std::vector<std::filesystem::path>& skins, bool quiet, const TFindings& failOn,
                   TToolbar toolbar, std::ostream& out, std::ostream& errors)
{
    TCheckResult all;
    for (const std::filesystem::path& file : skins) {
        TCheckResult skin;
        try {
            TCutShort cutShort;
            const TBitmap strip = LoadKeyColourPicture(file, &cutShort);
            // Called for the error it may raise, with the file named; the count itself is dropped.
            NamingFile(file, [&] { StripIconCount(strip); });
            NoteWholeCells(file, strip, TReport {errors}, TBeyondCells::LeftOut);
            if (cutShort) {
                const bool fails = failOn.contains(TFinding::CutShort);
                // The conditional picks which counter to raise. The same kind is a failure or a
                // note depending on failOn alone, and it is counted even when quiet keeps its line
                // from being printed.
                ++(fails ? skin.failing : skin.notes);
                if (!quiet)
                    out << ShownName(file) << ": " << (fails ? "" : "note: ") << CutShortText(cutShort) << "\n";
            }
            const std::vector<TIconCheck> icons = CheckStripIcons(strip, ToolbarFace(toolbar));
            for (int slot = 0; slot < int(icons.size()); ++slot) {
                auto lines = FindingLines(icons[std::size_t(slot)].findings);
                // Contrast depends on the toolbar's face and is not part of the icon's own
                // findings, so its line is added here and then sorted into failures and notes like
                // the others.
                if (icons[std::size_t(slot)].lowContrast)
                    lines.emplace_back(TFinding::Contrast, LowContrastText(toolbar));
                for (const auto& [kind, line] : lines) {
                    const bool fails = failOn.contains(kind);
                    ++(fails ? skin.failing : skin.notes);
                    if (!quiet)
                        out << ShownName(file) << ": " << SlotName(slot) << ": " << (fails ? "" : "note: ") << line
                            << "\n";
                }
            }
        } catch (const std::exception& error) {
            errors << "tovrin-skin: " << error.what() << "\n";
            // The skin's own counts are left out of the totals, even if some of its lines were
            // already printed; the caller learns of it through this flag.
            all.unreadable = true;
            continue;
        }
        // Quiet still gives one line for every skin that was read, "0 findings" included.
        if (quiet)
            out << ShownName(file) << ": " << Plural(std::size_t(skin.failing), "finding", "findings")
                << (skin.notes ? ", " + Plural(std::size_t(skin.notes), "note", "notes") : "") << "\n";
        all.failing += skin.failing;
        all.notes += skin.notes;
    }
    return all;
}

// Mends the slots in an image list and lays them back over the loaded picture, which is why that
// picture is kept and is not const. The saved picture has the size of the loaded one.
void DefringeSkin(const std::filesystem::path& input, const std::filesystem::path& output, TColor matte,
                  bool snapNearKey, const TReport& report)
{
    CheckPictureOutput(output);
    TBitmap picture = LoadKeyColourPicture(input);
    TImageList slots = SlotsOf(input, picture);
    NoteWholeCells(input, picture, report, TBeyondCells::WrittenAsItIs);
    // Near-key pixels snapped away first: the artwork around them may be blended with the key too,
    // which only shows once they are transparent.
    for (int slot = 0; slot < slots.Count(); ++slot) {
        if (snapNearKey)
            SnapNearKeyIcon(slots, slot);
        DefringeIcon(slots, slot, matte);
    }
    TBitmap strip;
    ComposeStrip(&strip, &slots, clFuchsia);
    // The mended cells over the picture, so that what lies beyond them goes out as it came in.
    for (int y = 0; y < strip.Height(); ++y)
        std::copy_n(strip.ScanLine(y), strip.Width(), picture.ScanLine(y));
    SavePicture(picture, output);
}

// Renders each slot back to a key-colour icon and works out RGBA artwork from it. The result has
// default settings and no dark artwork, since a flat skin yields neither.
void UnflattenSkin(const std::filesystem::path& skin, const std::filesystem::path& source, const TReport& report)
{
    CheckSourceOutput(source);
    const TBitmap picture = LoadKeyColourPicture(skin);
    const TImageList slots = SlotsOf(skin, picture);
    // A skin source is whole cells, so what lies beyond them has no place in it.
    NoteWholeCells(skin, picture, report, TBeyondCells::LeftOut);
    // Checked before the slots are converted, so a skin with too many icons is refused with its
    // count and its own name, not with an encoding error named after the output.
    if (slots.Count() > kSlotCount)
        throw EFileError(ShownName(skin),
                         "the skin has " + std::to_string(slots.Count()) + " icons; a skin source holds " +
                             std::to_string(kSlotCount) + " at the most");
    std::vector<TRgbaPicture> sources;
    for (int slot = 0; slot < slots.Count(); ++slot)
        sources.push_back(UnflattenIcon(RenderSlotIcon(slots, slot)));
    SaveBytes(NamingFile(
                  source, [&] { return EncodeSkinSource(sources, TArtworkSettings {}); }, true),
              source);
}

// The slots are passed on as loaded, without mending, so the preview shows the skin with any flaws
// it has.
void Preview(const std::filesystem::path& skin, const std::filesystem::path& output,
             const TPreviewBackground& background, int scale, const TReport& report)
{
    CheckPictureOutput(output);
    const TBitmap picture = LoadKeyColourPicture(skin);
    const TImageList slots = SlotsOf(skin, picture);
    NoteWholeCells(skin, picture, report, TBeyondCells::LeftOut);
    // On standard output a preview is a PNG, the picture to share.
    SavePicture(RenderPreview(slots, background, scale), output, TPictureFormat::Png);
}
