// The doctor measured on artwork whose alpha is known (tests/support/doctor_measure.h): Debian's
// icon themes, the 32 × 32 icons of every eighth file, and shapes scaled down with good filters. Each group keeps the
// floors and ceilings of its last measurement, so that no change of the rule makes it worse
// unseen; the whole measurement is bench/doctor_quality.
#include "doctor/key_colour_doctor.h"
#include "doctor_measure.h"
#include "resampled_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

constexpr int kStride = 8;

struct TBars {
    const char* name;
    double leastRecall;
    double leastWithin8;
    long mostFalseAlarms;  // fringe and near-key pixels found in the proper exports, or defringed
    long mostInsideFound;  // pixels drawn from a shape alone found in its naive export
    long mostFalseHoles;  // hole pixels where the proper export has none
    long mostStrayHoles;  // holes none of whose pixels is a hole's in the proper export
};

void ExpectBars(const TBars& bars, const TDoctorTally& tally)
{
    // The measurement itself, for the test's log.
    std::printf("%s\n", DoctorTallyLine(bars.name, tally).c_str());
    EXPECT_GT(tally.icons, 0);
    EXPECT_GE(tally.Recall(), bars.leastRecall);
    EXPECT_GE(tally.Within8(), bars.leastWithin8);
    EXPECT_LE(tally.falsePixels, bars.mostFalseAlarms);
    EXPECT_LE(tally.properChanged, bars.mostFalseAlarms) << "a defringe changes only what was reported";
    EXPECT_LE(tally.insideFound, bars.mostInsideFound);
    EXPECT_LE(tally.insideChanged, bars.mostInsideFound);
    EXPECT_LE(tally.falseHoles, bars.mostFalseHoles);
    EXPECT_LE(tally.strayHoles, bars.mostStrayHoles);
}

// The themes scripts/install-deps.sh installs.
const TBars kThemes[] = {
    {"Adwaita", 99.9, 99.8, 0, 0, 0, 0},  {"Tango", 98.4, 97.5, 0, 0, 60, 10},
    {"gnome", 98.5, 97.6, 0, 0, 6, 1},    {"elementary-xfce", 95.0, 95.3, 6, 0, 16, 2},
    {"oxygen", 97.2, 98.2, 50, 0, 17, 7},
};

TEST(DoctorQuality, OnIconThemes)
{
    for (const TBars& bars : kThemes) {
        const std::string folder = std::string("/usr/share/icons/") + bars.name;
        ASSERT_TRUE(std::filesystem::is_directory(folder)) << folder << ": scripts/install-deps.sh installs it";
        ExpectBars(bars, MeasureDoctorOnFolder(folder, kStride));
    }
}

TEST(DoctorQuality, OnShapesScaledDown)
{
    // Scaled with their alpha or drawn over the key and scaled as opaque pictures, every shape's
    // inside is the artwork's, but for the purple and dark magenta ones': purple is a blend of the
    // key with green as much as a colour of its own, and dark magenta is black over the key, as
    // flattened shadows are, wherever its edge is soft against the key.
    TDoctorTally withAlpha, overKey, purple, darkMagenta;
    for (const TResampledShape& shape : ResampledShapes()) {
        const bool isPurple = shape.name.find("9632AA") != std::string::npos;
        const bool isDarkMagenta = shape.name.find("8B008B") != std::string::npos;
        TDoctorTally& naive = isPurple ? purple : isDarkMagenta ? darkMagenta : withAlpha;
        MeasureDoctor(shape.artwork, NaiveExport(shape.artwork), shape.inside, naive);
        MeasureDoctor(shape.artwork, shape.overKey, shape.inside,
                      isPurple            ? purple
                          : isDarkMagenta ? darkMagenta
                                          : overKey);
    }
    ExpectBars({"shapes with alpha", 100, 99.8, 0, 0, 0, 0}, withAlpha);
    ExpectBars({"shapes over the key", 100, 96.0, 0, 0, 13, 0}, overKey);
    ExpectBars({"purple shapes", 100, 96.1, 0, 26, 11, 0}, purple);
    ExpectBars({"dark magenta shapes", 100, 66.7, 1588, 4480, 4, 2}, darkMagenta);
}

// The disc of the rule's worst case (its inside was all taken by a rule before, then 34 of its
// 230 pixels), a gradient over the key through the same filter, a purple disc's middle, whose
// colour is mostly key by its decomposition, and a purple gradient, which reads as a translucent
// one: each is reported at its edge only, and a defringe leaves its inside as it was.
TEST(DoctorQuality, PlainShapesKeepTheirInside)
{
    const struct {
        const char* name;
        bool overKey;
    } cases[] = {
        {"disc 1E5AC8, lanczos", true}, {"gradient 1E5AC8, lanczos", true},  {"disc 9632AA, box", false},
        {"disc 9632AA, box", true},     {"gradient 9632AA, lanczos", false},
    };
    const std::vector<TResampledShape> shapes = ResampledShapes();
    for (const auto& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.name) + (testCase.overKey ? ", over the key" : ", with its alpha"));
        const auto shape = std::find_if(shapes.begin(), shapes.end(),
                                        [&](const TResampledShape& each) { return each.name == testCase.name; });
        ASSERT_NE(shape, shapes.end());
        const TBitmap icon = testCase.overKey ? shape->overKey : NaiveExport(shape->artwork);
        const TIconFindings findings = InspectIcon(icon);
        EXPECT_FALSE(findings.fringe.empty()) << "its soft edge is fringe";
        EXPECT_TRUE(findings.holes.empty());
        long insideFound = 0, inside = 0;
        for (const auto* found : {&findings.fringe, &findings.nearKey})
            for (const TPixel& pixel : *found)
                insideFound += shape->inside[std::size_t(pixel.y) * 32 + std::size_t(pixel.x)];
        EXPECT_EQ(insideFound, 0);
        const TBitmap mended = Defringe(icon, clBtnFace);
        long insideChanged = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                if (shape->inside[std::size_t(y) * 32 + std::size_t(x)]) {
                    ++inside;
                    insideChanged += mended.Pixel(x, y) != icon.Pixel(x, y);
                }
        EXPECT_GT(inside, 100);
        EXPECT_EQ(insideChanged, 0);
    }
}

}  // namespace
