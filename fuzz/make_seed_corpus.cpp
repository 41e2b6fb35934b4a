// Writes the test fixtures, one file a variant, as the fuzzers' starting corpus: every BMP variant
// and a few PNGs of the kinds artwork comes as.
#include "bmp_variants.h"
#include "png_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_seed_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int number = 0;
    for (const VariantCase& variant : Variants()) {
        std::ofstream out(folder / ("seed-" + std::to_string(number++) + ".bmp"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(variant.file.data()), std::streamsize(variant.file.size()));
    }
    std::vector<std::uint8_t> soft;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            soft.insert(soft.end(), {std::uint8_t(x * 8), 90, std::uint8_t(y * 8), std::uint8_t((x + y) * 4)});
    const std::vector<std::vector<std::uint8_t>> pngs = {
        RgbaPng(32, 32, soft),
        PngBuilder{}.size(32, 32).interlaced().samples(soft).build(),
        PngBuilder{}.size(4, 1).type(SPNG_COLOR_TYPE_INDEXED, 8).palette({{1, 2, 3, 0}, {4, 5, 6, 128}}).samples({0, 1, 1, 0}).build(),
        PngBuilder{}.size(2, 1).type(SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 16).samples16({0, 0xFFFF, 0x8000, 0x1234}).build(),
    };
    for (const auto& png : pngs) {
        std::ofstream out(folder / ("seed-" + std::to_string(number++) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    return 0;
}
