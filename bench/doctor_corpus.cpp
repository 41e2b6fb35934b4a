// The key-colour doctor over a corpus of real and drawn icons: every PNG icon up to 64 pixels a
// side under the folders given (icon themes), exported onto magenta the naive way and properly,
// and once defringed; and the clean shapes scaled down (tests/support/resampled_shapes.h), both
// ways. It prints a digest of everything the doctor says of each (each pixel's blend, bit for bit,
// and the findings), to tell a change that keeps every answer from one that does not, and with
// --time the time an inspection takes on the themes' 32 × 32 icons.
//
//   doctor_corpus [--each FILE] [--time | --time-only] FOLDER...
//
// --each writes one line an icon (its name and digest), for finding the icons whose answers differ;
// --time-only times without the digest, as a profile of the inspection wants.
#include "doctor/fringe_finder.h"
#include "doctor/key_colour_doctor.h"
#include "doctor_measure.h"
#include "formats/artwork_reader.h"
#include "matte.h"
#include "resampled_shapes.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct TIcon {
    std::string name;
    TBitmap picture;
};

// FNV-1a, 64 bits.
class TDigest {
public:
    void Add(const void* data, std::size_t size)
    {
        for (const auto* byte = static_cast<const unsigned char*>(data); size--; ++byte)
            value_ = (value_ ^ *byte) * 0x100000001B3u;
    }
    template <typename T> void Add(T value) { Add(&value, sizeof value); }
    void Add(const std::vector<TPixel>& pixels)
    {
        Add(pixels.size());
        for (const TPixel& pixel : pixels) {
            Add(pixel.x);
            Add(pixel.y);
        }
    }
    std::uint64_t Value() const { return value_; }

private:
    std::uint64_t value_ = 0xCBF29CE484222325u;
};

// Every answer of the doctor on the icon: the finder's with the tables of the icons before and with
// tables of its own (they must agree), and the inspection's.
std::uint64_t Answers(const TBitmap& icon, TFinderTables& tables, TIconInspector& inspector, long& disagreements)
{
    const std::vector<TKeyBlend> blends = FindFringe(icon, tables);
    TDigest digest;
    digest.Add(icon.Width());
    digest.Add(icon.Height());
    for (const TKeyBlend& blend : blends) {
        digest.Add(blend.fringe);
        if (!blend.fringe)
            continue;
        digest.Add(blend.artwork);
        std::uint64_t alpha;
        std::memcpy(&alpha, &blend.alpha, sizeof alpha);
        digest.Add(alpha);
    }
    const std::vector<TKeyBlend> fresh = FindFringe(icon);
    disagreements += !std::equal(
        blends.begin(), blends.end(), fresh.begin(), fresh.end(), [](const TKeyBlend& a, const TKeyBlend& b) {
            return a.fringe == b.fringe && (!a.fringe || (a.artwork == b.artwork && a.alpha == b.alpha));
        });
    const TIconFindings findings = inspector.Inspect(icon);
    digest.Add(findings.fringe);
    digest.Add(findings.nearKey);
    digest.Add(findings.holes.size());
    for (const std::vector<TPixel>& hole : findings.holes)
        digest.Add(hole);
    digest.Add(findings.empty);
    return digest.Value();
}

}  // namespace

int main(int argc, char** argv)
{
    std::FILE* each = nullptr;
    bool time = false, timeOnly = false;
    std::vector<std::string> folders;
    for (int at = 1; at < argc; ++at) {
        const std::string argument = argv[at];
        if (argument == "--each" && at + 1 < argc) {
            each = std::fopen(argv[++at], "w");
            if (!each) {
                std::perror(argv[at]);
                return 2;
            }
        } else if (argument == "--time") {
            time = true;
        } else if (argument == "--time-only") {
            time = timeOnly = true;
        } else {
            folders.push_back(argument);
        }
    }
    if (folders.empty()) {
        std::fprintf(stderr, "usage: doctor_corpus [--each FILE] [--time | --time-only] FOLDER...\n");
        return 2;
    }
    std::vector<TIcon> icons, timed;
    auto addArtwork = [&](const std::string& name, const TRgbaPicture& art, const TBitmap* overKey) {
        const TBitmap naive = NaiveExport(art), proper = FlattenToKey(art);
        icons.push_back({name + " naive", naive});
        icons.push_back({name + " proper", proper});
        icons.push_back({name + " naive defringed", Defringe(naive, clBtnFace)});
        if (overKey) {
            icons.push_back({name + " over key", *overKey});
            icons.push_back({name + " over key defringed", Defringe(*overKey, clBtnFace)});
        }
        if (art.Width() == 32 && art.Height() == 32 && !overKey) {
            timed.push_back({name + " naive", naive});
            timed.push_back({name + " proper", proper});
        }
    };
    for (const std::string& folder : folders)
        for (const std::filesystem::path& path : PngFiles(folder)) {
            TRgbaPicture art;
            try {
                art = ReadArtwork(path);
            } catch (const std::exception&) {
                continue;
            }
            if (art.Width() <= 64 && art.Height() <= 64)
                addArtwork(path.string(), art, nullptr);
        }
    for (const TResampledShape& shape : ResampledShapes())
        addArtwork(shape.name, shape.artwork, &shape.overKey);

    TFinderTables tables;
    TIconInspector inspector;
    TDigest whole;
    long disagreements = 0;
    for (std::size_t at = 0; at < (timeOnly ? 0 : icons.size()); ++at) {
        const TIcon& icon = icons[at];
        const std::uint64_t answers = Answers(icon.picture, tables, inspector, disagreements);
        whole.Add(answers);
        if (each)
            std::fprintf(each, "%016llx %s\n", static_cast<unsigned long long>(answers), icon.name.c_str());
    }
    if (each)
        std::fclose(each);
    if (!timeOnly)
        std::printf("%zu icons, digest %016llx; tables kept from icon to icon %s\n", icons.size(),
                    static_cast<unsigned long long>(whole.Value()),
                    disagreements ? ("disagree with fresh ones on " + std::to_string(disagreements) + " icons").c_str()
                                  : "agree with fresh ones");

    if (time && !timed.empty()) {
        // Each icon timed alone, one after another as a check of a strip inspects them; an icon's time
        // is its median over the passes.
        constexpr int kPasses = 5;
        std::vector<std::vector<double>> times(timed.size());
        TIconInspector timing;
        std::size_t found = 0;
        for (int pass = 0; pass < kPasses; ++pass)
            for (std::size_t at = 0; at < timed.size(); ++at) {
                const auto start = std::chrono::steady_clock::now();
                const TIconFindings findings = timing.Inspect(timed[at].picture);
                const auto end = std::chrono::steady_clock::now();
                found += findings.fringe.size();
                times[at].push_back(std::chrono::duration<double, std::micro>(end - start).count());
            }
        // Naive and proper exports were timed by turns.
        auto report = [&](const char* name, int first, int step) {
            std::vector<double> medians;
            double total = 0;
            for (std::size_t at = std::size_t(first); at < times.size(); at += std::size_t(step)) {
                std::vector<double>& icon = times[at];
                std::nth_element(icon.begin(), icon.begin() + kPasses / 2, icon.end());
                medians.push_back(icon[kPasses / 2]);
                total += medians.back();
            }
            std::sort(medians.begin(), medians.end());
            auto quantile = [&](double q) { return medians[std::size_t(q * double(medians.size() - 1))]; };
            std::printf("InspectIcon on %zu icons of 32 x 32 (%s): median %.2f us, mean %.2f us, 90th percentile "
                        "%.2f us, slowest %.2f us\n",
                        medians.size(), name, quantile(0.5), total / double(medians.size()), quantile(0.9),
                        medians.back());
        };
        report("naive and proper exports", 0, 1);
        report("naive exports", 0, 2);
        report("proper exports", 1, 2);
        std::printf("(%zu fringe pixels found in the passes)\n", found);
    }
    return 0;
}
