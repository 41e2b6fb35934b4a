// How well the key-colour doctor does on real artwork: every 32 × 32 PNG icon with alpha under
// the folders given (icon themes), exported onto the key colour the naive way (every pixel with
// any alpha blended with magenta, as "-background '#ff00ff' -flatten" does) and properly by the
// matte rule. Prints, a folder a line:
// - recall: of the pixels with alpha 16 to 224 in the artwork, the share the doctor finds in the
//   naive export as fringe or near-key;
// - false alarms: fringe and near-key pixels it finds in the proper export, and in how many icons;
// - opaque taken: of the pixels opaque in the artwork, the share it finds in the naive export, as
//   blends they are not;
// - unflatten: of the pixels of UnflattenIcon then the matte rule, the share within 4 levels a
//   channel of the proper export, their mean and worst difference (a pixel that should be
//   transparent and is not, or the other way, counts as 255).
#include "artwork_icon.h"
#include "doctor/key_colour_doctor.h"
#include "formats/artwork_reader.h"
#include "matte.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

TBitmap NaiveExport(const TRgbaPicture& art)
{
    TBitmap naive;
    naive.SetSize(art.Width(), art.Height());
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            const TRgba pixel = art.Pixel(x, y);
            naive.SetPixel(x, y, pixel.alpha == 0 ? clFuchsia : CompositeOverMatte(pixel, clFuchsia));
        }
    return naive;
}

int Difference(TColor a, TColor b)
{
    if ((a == clFuchsia) != (b == clFuchsia))
        return 255;
    return std::max({std::abs(GetRValue(a) - GetRValue(b)), std::abs(GetGValue(a) - GetGValue(b)),
                     std::abs(GetBValue(a) - GetBValue(b))});
}

struct TTally {
    long icons = 0, blended = 0, found = 0, falsePixels = 0, falseIcons = 0, pixels = 0, within = 0, opaque = 0,
         opaqueTaken = 0;
    double differences = 0;
    int worst = 0;
};

void Measure(const TRgbaPicture& art, TTally& tally)
{
    const TBitmap naive = NaiveExport(art);
    const TBitmap proper = FlattenToKey(art);
    ++tally.icons;
    std::vector<char> flagged(std::size_t(art.Width() * art.Height()));
    const TIconFindings findings = InspectIcon(naive);
    for (const auto* list : {&findings.fringe, &findings.nearKey})
        for (const TPixel& pixel : *list)
            flagged[std::size_t(pixel.y * art.Width() + pixel.x)] = 1;
    const TIconFindings clean = InspectIcon(proper);
    const long falseHere = long(clean.fringe.size() + clean.nearKey.size());
    tally.falsePixels += falseHere;
    tally.falseIcons += falseHere > 0;
    const TBitmap recovered = FlattenToKey(UnflattenIcon(naive));
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            const int alpha = art.Pixel(x, y).alpha;
            if (alpha >= 16 && alpha <= 224) {
                ++tally.blended;
                tally.found += flagged[std::size_t(y * art.Width() + x)];
            }
            if (alpha == 255) {
                ++tally.opaque;
                tally.opaqueTaken += flagged[std::size_t(y * art.Width() + x)];
            }
            const int difference = Difference(recovered.Pixel(x, y), proper.Pixel(x, y));
            ++tally.pixels;
            tally.within += difference <= 4;
            tally.differences += difference;
            tally.worst = std::max(tally.worst, difference);
        }
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: doctor_quality FOLDER...\n");
        return 2;
    }
    std::printf("%-34s %6s %8s %16s %13s %10s %7s %5s\n", "icons of", "icons", "recall", "false alarms", "opaque taken",
                "unflatten", "mean", "worst");
    for (int at = 1; at < argc; ++at) {
        TTally tally;
        std::error_code error;
        for (auto entry = std::filesystem::recursive_directory_iterator(argv[at], error);
             !error && entry != std::filesystem::recursive_directory_iterator(); entry.increment(error)) {
            if (entry->path().extension() != ".png")
                continue;
            TRgbaPicture art;
            try {
                art = ReadArtwork(entry->path());
            } catch (const std::exception&) {
                continue;
            }
            if (art.Width() == 32 && art.Height() == 32)
                Measure(art, tally);
        }
        if (tally.icons == 0)
            continue;
        std::printf("%-34s %6ld %7.2f%% %7ld in %4ld %12.2f%% %9.2f%% %7.2f %5d\n", argv[at], tally.icons,
                    100.0 * double(tally.found) / double(std::max(1L, tally.blended)), tally.falsePixels,
                    tally.falseIcons, 100.0 * double(tally.opaqueTaken) / double(std::max(1L, tally.opaque)),
                    100.0 * double(tally.within) / double(tally.pixels), tally.differences / double(tally.pixels),
                    tally.worst);
    }
    return 0;
}
