#include "doctor_commands.h"

#include "cli_files.h"
#include "formats/png_writer.h"
#include "image_list.h"
#include "key_colour_doctor.h"
#include "skin_strip.h"

#include <ostream>

namespace {

// How many pixels a finding's line names before it says there are more.
constexpr std::size_t kPixelsNamed = 3;

TImageList LoadSkin(const std::filesystem::path& file)
{
    const TBitmap strip = LoadPicture(file);
    TImageList slots(kIconSize, kIconSize);
    NamingFile(file, [&] { LoadStrip(slots, strip); });
    return slots;
}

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

std::string Pixels(const std::vector<TPixel>& pixels)
{
    std::string text;
    for (std::size_t index = 0; index < pixels.size() && index < kPixelsNamed; ++index)
        text += (index ? ", (" : "(") + std::to_string(pixels[index].x) + ", " + std::to_string(pixels[index].y) + ")";
    return pixels.size() > kPixelsNamed ? text + ", ..." : text;
}

// The finding lines of one icon, without the file and slot in front.
std::vector<std::string> FindingLines(const TIconFindings& findings)
{
    std::vector<std::string> lines;
    if (findings.empty)
        lines.push_back("empty");
    if (!findings.fringe.empty())
        lines.push_back(Plural(findings.fringe.size(), "fringe pixel", "fringe pixels") + " at " + Pixels(findings.fringe));
    if (!findings.nearKey.empty())
        lines.push_back(Plural(findings.nearKey.size(), "near-key pixel", "near-key pixels") + " at " +
                        Pixels(findings.nearKey));
    if (!findings.holes.empty()) {
        std::vector<TPixel> firsts;
        std::size_t pixels = 0;
        for (const auto& hole : findings.holes) {
            firsts.push_back(hole.front());
            pixels += hole.size();
        }
        lines.push_back(Plural(findings.holes.size(), "hole", "holes") + " of " + Plural(pixels, "pixel", "pixels") +
                        " at " + Pixels(firsts));
    }
    return lines;
}

}  // namespace

int Check(const std::vector<std::filesystem::path>& skins, bool quiet, std::ostream& out, std::ostream& errors)
{
    int total = 0;
    for (const std::filesystem::path& file : skins) {
        int found = 0;
        try {
            const TImageList slots = LoadSkin(file);
            for (int slot = 0; slot < slots.Count(); ++slot)
                for (const std::string& line : FindingLines(InspectIcon(slots, slot))) {
                    ++found;
                    if (!quiet)
                        out << ShownName(file) << ": " << SlotName(slot) << ": " << line << "\n";
                }
        } catch (const std::exception& error) {
            errors << "tovrin-skin: " << error.what() << "\n";
            ++found;
        }
        if (quiet)
            out << ShownName(file) << ": " << Plural(std::size_t(found), "finding", "findings") << "\n";
        total += found;
    }
    return total;
}

void DefringeSkin(const std::filesystem::path& input, const std::filesystem::path& output, TColor matte,
                  bool snapNearKey)
{
    TImageList slots = LoadSkin(input);
    for (int slot = 0; slot < slots.Count(); ++slot) {
        DefringeIcon(slots, slot, matte);
        if (snapNearKey)
            SnapNearKeyIcon(slots, slot);
    }
    TBitmap strip;
    ComposeStrip(&strip, &slots, clFuchsia);
    SavePicture(strip, output);
}

void Preview(const std::filesystem::path& skin, const std::filesystem::path& output,
             const TPreviewBackground& background, int scale)
{
    const TImageList slots = LoadSkin(skin);
    SaveBytes(EncodePng(RenderPreview(slots, background, scale)), output);
}
