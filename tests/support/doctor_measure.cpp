/*
 * Scores the icon repair code on artwork whose true transparency is known. Each picture is
 * flattened twice, once naively, blending soft edges into the fuchsia key, and once by
 * FlattenToKey, whose result serves as the reference. MeasureDoctor inspects and mends both,
 * compares them pixel by pixel and adds the counts to a tally. Tallies sum over a folder, and
 * percentages are worked out only when asked for, so adding tallies weights each icon by its
 * pixels.
 */
#include "doctor_measure.h"

#include "artwork_icon.h"
#include "doctor/key_colour_doctor.h"
#include "formats/artwork_reader.h"
#include "matte.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

TBitmap NaiveExport(const TRgbaPicture& art)
{
    TBitmap naive;
    naive.SetSize(art.Width(), art.Height());
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            const TRgba pixel = art.Pixel(x, y);
            // Half-transparent pixels keep a share of fuchsia, which is the damage to be found;
            // fully transparent ones become the exact key, whatever colour they hid.
            naive.SetPixel(x, y, pixel.alpha == 0 ? clFuchsia : CompositeOverMatte(pixel, clFuchsia));
        }
    return naive;
}

namespace {

// More than this a channel, a pixel is visibly off the proper export.
constexpr int kVisiblyOff = 24;

int Difference(TColor a, TColor b)
{
    // Key against paint is a hole where there should be colour, or the reverse, so it counts as
    // the largest difference however close the colours are. Fuchsia against fuchsia falls through
    // and gives 0.
    if ((a == clFuchsia) != (b == clFuchsia))
        return 255;
    // The widest gap of the three channels, not their sum: (10, 20, 30) against (12, 50, 30) gives
    // 30.
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

// Defringe over the light face, repeated until it changes nothing, as the slot's mend is.
TBitmap Defringed(const TBitmap& icon)
{
    TBitmap mended = icon;
    for (int pass = 0; pass < kDefringePasses; ++pass) {
        TBitmap next = Defringe(mended, clBtnFace);
        // An unchanged result means further passes would change nothing either; the pass limit
        // ends the loop if that point isn't reached.
        if (next == mended)
            break;
        mended = std::move(next);
    }
    return mended;
}

double Share(long part, long whole)
{
    // With nothing to count the divisor becomes 1, so an empty tally shows 0 percent instead of
    // dividing by zero.
    return 100.0 * double(part) / double(std::max(1L, whole));
}

}  // namespace

double TDoctorTally::Recall() const
{
    return Share(found, blended);
}
double TDoctorTally::OpaqueTaken() const
{
    return Share(opaqueTaken, opaque);
}
double TDoctorTally::Within4() const
{
    return Share(within4, pixels);
}
double TDoctorTally::Within8() const
{
    return Share(within8, pixels);
}
double TDoctorTally::StillOff() const
{
    return Share(stillOff, visiblyOff);
}
double TDoctorTally::MeanDifference() const
{
    // An average in channel steps per pixel, not a percentage.
    return differences / double(std::max(1L, pixels));
}

TDoctorTally& TDoctorTally::operator+=(const TDoctorTally& other)
{
    // A counter missing from this list is silently lost when tallies are added. The pointers share
    // one list, so the members must all have the same type.
    for (auto member :
         {&TDoctorTally::icons, &TDoctorTally::blended, &TDoctorTally::found, &TDoctorTally::falsePixels,
          &TDoctorTally::falseIcons, &TDoctorTally::properChanged, &TDoctorTally::pixels, &TDoctorTally::within4,
          &TDoctorTally::within8, &TDoctorTally::opaque, &TDoctorTally::opaqueTaken, &TDoctorTally::falseHoles,
          &TDoctorTally::strayHoles, &TDoctorTally::visiblyOff, &TDoctorTally::stillOff, &TDoctorTally::inside,
          &TDoctorTally::insideFound, &TDoctorTally::insideChanged})
        this->*member += other.*member;
    differences += other.differences;
    // The one field that isn't a sum: the worst of two tallies is the larger.
    worst = std::max(worst, other.worst);
    return *this;
}

// The naive bitmap must be as large as the art, and inside is either empty or holds one flag per
// pixel, row by row. Counts are added to the tally, which is not reset.
void MeasureDoctor(const TRgbaPicture& art, const TBitmap& naive, const std::vector<bool>& inside, TDoctorTally& tally)
{
    const int width = art.Width();
    auto at = [width](int x, int y) { return std::size_t(y) * std::size_t(width) + std::size_t(x); };
    const TBitmap proper = FlattenToKey(art);
    ++tally.icons;
    // A flag per pixel lets one listed as both fringe and near the key count once below.
    std::vector<char> flagged(std::size_t(width) * std::size_t(art.Height()));
    const TIconFindings findings = InspectIcon(naive);
    for (const auto* list : {&findings.fringe, &findings.nearKey})
        for (const TPixel& pixel : *list)
            flagged[at(pixel.x, pixel.y)] = 1;
    // The proper export has no blended edges to find, so whatever is reported here is a false
    // alarm.
    const TIconFindings clean = InspectIcon(proper);
    const long falseHere = long(clean.fringe.size() + clean.nearKey.size());
    tally.falsePixels += falseHere;
    tally.falseIcons += falseHere > 0;
    const TBitmap properMended = Defringed(proper);
    const TBitmap naiveMended = Defringed(naive);
    std::vector<char> properHole(flagged.size());
    for (const std::vector<TPixel>& hole : clean.holes)
        for (const TPixel& pixel : hole)
            properHole[at(pixel.x, pixel.y)] = 1;
    // Holes are checked before and after the mend, so a false hole that survives it counts twice.
    for (const TIconFindings& found : {findings, InspectIcon(naiveMended)})
        for (const std::vector<TPixel>& hole : found.holes) {
            long outside = 0;
            for (const TPixel& pixel : hole)
                outside += !properHole[at(pixel.x, pixel.y)];
            tally.falseHoles += outside;
            // Stray means no pixel of the hole is a hole in the proper export. A hole of 5 with 2
            // outside adds 2 false pixels but no stray hole.
            tally.strayHoles += outside == long(hole.size());
        }
    // Estimates the transparency from the naive icon and flattens it again, to see how near the
    // round trip comes to the proper export.
    const TBitmap recovered = FlattenToKey(UnflattenIcon(naive));
    const TBitmap naiveSnapped = SnapNearKey(naiveMended);
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < width; ++x) {
            const int alpha = art.Pixel(x, y).alpha;
            // Nearly clear and nearly solid pixels are left out, as their blend hardly shows;
            // alpha 240 counts neither here nor as opaque.
            if (alpha >= 16 && alpha <= 224) {
                ++tally.blended;
                tally.found += flagged[at(x, y)];
            }
            if (alpha == 255) {
                ++tally.opaque;
                tally.opaqueTaken += flagged[at(x, y)];
            }
            if (!inside.empty() && inside[at(x, y)]) {
                ++tally.inside;
                tally.insideFound += flagged[at(x, y)];
                tally.insideChanged += naiveMended.Pixel(x, y) != naive.Pixel(x, y);
            }
            tally.properChanged += properMended.Pixel(x, y) != proper.Pixel(x, y);
            // Only pixels the naive export got visibly wrong form the base, so StillOff() is the
            // share of that damage left after mending and snapping.
            if (Difference(naive.Pixel(x, y), proper.Pixel(x, y)) > kVisiblyOff) {
                ++tally.visiblyOff;
                tally.stillOff += Difference(naiveSnapped.Pixel(x, y), proper.Pixel(x, y)) > kVisiblyOff;
            }
            const int difference = Difference(recovered.Pixel(x, y), proper.Pixel(x, y));
            ++tally.pixels;
            // The bands overlap: a difference of 3 counts in both, and a key mismatch, at 255, in
            // neither.
            tally.within4 += difference <= 4;
            tally.within8 += difference <= 8;
            tally.differences += difference;
            tally.worst = std::max(tally.worst, difference);
        }
}

std::vector<std::filesystem::path> PngFiles(const std::string& folder)
{
    std::vector<std::filesystem::path> paths;
    std::error_code error;
    // Errors go to the code instead of being thrown: a missing folder gives an empty list, and a
    // failure midway keeps the paths found so far. The extension must be lower case.
    for (auto entry = std::filesystem::recursive_directory_iterator(folder, error);
         !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error))
        if (entry->path().extension() == ".png")
            paths.push_back(entry->path());
    // Directory order is unspecified; sorting makes a stride pick the same files on each run.
    std::sort(paths.begin(), paths.end());
    return paths;
}

// Measures every stride-th file, so 100 files at 10 use indices 0, 10 and so on to 90. The stride
// must be at least 1, or the loop never advances.
TDoctorTally MeasureDoctorOnFolder(const std::string& folder, int stride)
{
    const std::vector<std::filesystem::path> paths = PngFiles(folder);
    TDoctorTally tally;
    for (std::size_t at = 0; at < paths.size(); at += std::size_t(stride)) {
        const std::filesystem::path& path = paths[at];
        TRgbaPicture art;
        try {
            art = ReadArtwork(path);
        } catch (const std::exception&) {
            continue;
        }
        // Skipped files still use up their turn, so the tally may hold fewer icons than were
        // sampled.
        if (art.Width() != 32 || art.Height() != 32)
            continue;
        MeasureDoctor(art, NaiveExport(art), {}, tally);
    }
    return tally;
}

std::string DoctorTallyHeading()
{
    char line[256];
    // The widths must match DoctorTallyLine: "false alarms" has 15 columns for 6 digits, " in "
    // and 5 digits, and a percentage's sign takes one column of its own.
    std::snprintf(line, sizeof line, "%-24s %6s %8s %15s %8s %7s %9s %9s %6s %5s %6s %6s %7s %13s", "icons of", "icons",
                  "recall", "false alarms", "changed", "opaque", "within 4", "within 8", "mean", "worst", "holes",
                  "stray", "mended", "inside found");
    return line;
}

std::string DoctorTallyLine(const std::string& name, const TDoctorTally& tally)
{
    char line[256];
    // The last column is pixels found over pixels changed inside, not found out of a total. A name
    // longer than 24 characters isn't cut but pushes the columns right.
    std::snprintf(line, sizeof line,
                  "%-24s %6ld %7.2f%% %6ld in %5ld %8ld %6.2f%% %8.2f%% %8.2f%% %6.2f %5d %6ld %6ld %6.2f%% %6ld/%ld",
                  name.c_str(), tally.icons, tally.Recall(), tally.falsePixels, tally.falseIcons, tally.properChanged,
                  tally.OpaqueTaken(), tally.Within4(), tally.Within8(), tally.MeanDifference(), tally.worst,
                  tally.falseHoles, tally.strayHoles, tally.StillOff(), tally.insideFound, tally.insideChanged);
    return line;
}
