// How well the key-colour doctor does on real artwork (every 32 × 32 PNG icon with alpha under the
// folders given: icon themes) and on clean shapes drawn large and scaled down with a good filter;
// what each column means is tests/support/doctor_measure.h's. A folder a line, the shapes a line
// a filter, and every folder together.
#include "doctor_measure.h"
#include "resampled_shapes.h"

#include <cstdio>
#include <map>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: doctor_quality FOLDER...\n");
        return 2;
    }
    std::printf("%s\n", DoctorTallyHeading().c_str());
    TDoctorTally themes;
    for (int at = 1; at < argc; ++at) {
        const TDoctorTally tally = MeasureDoctorOnFolder(argv[at], 1);
        if (tally.icons == 0)
            continue;
        themes += tally;
        std::printf("%s\n", DoctorTallyLine(argv[at], tally).c_str());
    }
    std::printf("%s\n", DoctorTallyLine("every folder", themes).c_str());
    std::map<std::string, TDoctorTally> byFilter;
    TDoctorTally shapes;
    for (const TResampledShape& shape : ResampledShapes()) {
        const std::string filter = shape.name.substr(shape.name.rfind(' ') + 1);
        for (const bool overKey : {false, true}) {
            TDoctorTally one;
            MeasureDoctor(shape.artwork, overKey ? shape.overKey : NaiveExport(shape.artwork), shape.inside, one);
            byFilter[(overKey ? "over key, " : "shapes, ") + filter] += one;
            shapes += one;
            if (one.insideFound || one.insideChanged || one.falsePixels || one.falseHoles)
                std::printf("  %s%s\n", overKey ? "over key: " : "", DoctorTallyLine(shape.name, one).c_str());
        }
    }
    for (const auto& [name, tally] : byFilter)
        std::printf("%s\n", DoctorTallyLine(name, tally).c_str());
    std::printf("%s\n", DoctorTallyLine("every shape", shapes).c_str());
    return 0;
}
