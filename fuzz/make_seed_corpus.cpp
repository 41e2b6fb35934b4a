// Writes the test fixtures, one file a variant, as the fuzzers' starting corpus: every BMP variant
// and a few PNGs of the kinds artwork comes as, a skin source among them. With "qt", drawings for the artwork reader's
// fuzzer instead, its first byte naming the kind; with "theme", small theme folders as
// theme_fuzz.cpp reads them; with "cache", a small icon-theme.cache; with "recovery", a recovery file.
#include "bmp_variants.h"
#include "formats/png_reader.h"
#include "formats/recovery_file.h"
#include "formats/skin_source_file.h"
#include "png_builder.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: make_seed_corpus DIR [qt|theme|cache|recovery]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int number = 0;
    auto write = [&](const std::string& bytes) {
        std::ofstream(folder / ("seed-" + std::to_string(number++)), std::ios::binary) << bytes;
    };
    const std::string kind = argc == 3 ? argv[2] : "";
    if (kind == "qt") {
        write(std::string(1, '\0') +
              "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
              "<rect x='2' y='2' width='12' height='12' fill='#2040c0'/></svg>");
        write(std::string(1, '\0') +
              "<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 10 10'>"
              "<defs><linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient></defs>"
              "<circle cx='5' cy='5' r='4' fill='url(#g)'/><text x='1' y='9'>A</text></svg>");
        write(std::string(1, '\6') +
              "/* XPM */\nstatic char* x[] = {\"2 2 2 1\", \"a c #FF0000\", \"b c None\", \"ab\", \"ba\"};\n");
        return 0;
    }
    if (kind == "theme") {
        const std::vector<std::uint8_t> icon = RgbaPng(32, 32, std::vector<std::uint8_t>(32 * 32 * 4, 200));
        const std::string png(icon.begin(), icon.end());
        write("Directories=32x32/actions,scalable\n[32x32/actions]\nSize=32\nType=Fixed\n[scalable]\nSize=48\n"
              "Type=Scalable\nMinSize=8\nMaxSize=256\n" +
              std::string(1, '\0') + "[Icon Theme]\nDirectories=x\n" + std::string(1, '\0') + png +
              std::string(1, '\0') + png);
        write("Directories=48\n[48]\nSize=48\nType=Threshold\n" + std::string(2, '\0') + png);
        return 0;
    }
    if (kind == "cache") {
        // Version 1.0; one bucket holding "document-new", a PNG and an SVG in folder 0; two folders.
        const unsigned char cache[] = {
            0,    1,    0,    0,    0,   0,   0,   12,  0,   0,   0,   56,  // header
            0,    0,    0,    1,    0,   0,   0,   20,  // hash table
            0xFF, 0xFF, 0xFF, 0xFF, 0,   0,   0,   32,  0,   0,   0,   44,  // icon
            'd',  'o',  'c',  'u',  'm', 'e', 'n', 't', '-', 'n', 'e', 'w',  // its name, ended below
            0,    0,    0,    1,    0,   0,   0,   6,   0,   0,   0,   0,  // image list (at 44); 0 ends the name
            0,    0,    0,    2,    0,   0,   0,   68,  0,   0,   0,   76,  // folder list (at 56)
            '3',  '2',  'x',  '3',  '2', '/', 'a', 0,   's', 'v', 'g', 0,  // folder names
        };
        write(std::string(reinterpret_cast<const char*>(cache), sizeof cache));
        return 0;
    }
    if (kind == "recovery") {
        TRecoveredSkin skin;
        TBitmap strip;
        strip.SetSize(64, 32);
        strip.SetBrushColor(RGB(32, 64, 192));
        strip.FillRect({0, 0, 40, 32});
        TImageList icons(32, 32);
        icons.AddMasked(strip, clFuchsia);
        skin.icons = icons.Contents();
        skin.sources = {TRgbaPicture(32, 32), TRgbaPicture(32, 32)};
        skin.fileName = "skin.bmp";
        const std::vector<std::uint8_t> file = EncodeRecovery(skin);
        write(std::string(file.begin(), file.end()));
        return 0;
    }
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
        PngBuilder {}.size(32, 32).interlaced().samples(soft).build(),
        PngBuilder {}
            .size(4, 1)
            .type(SPNG_COLOR_TYPE_INDEXED, 8)
            .palette({{1, 2, 3, 0}, {4, 5, 6, 128}})
            .samples({0, 1, 1, 0})
            .build(),
        PngBuilder {}
            .size(2, 1)
            .type(SPNG_COLOR_TYPE_GRAYSCALE_ALPHA, 16)
            .samples16({0, 0xFFFF, 0x8000, 0x1234})
            .build(),
        EncodeSkinSource(std::vector<TRgbaPicture>(2, DecodePng(RgbaPng(32, 32, soft))), {RGB(32, 32, 32), 90}),
        // With dark artwork of its own in the second slot: two rows of cells.
        EncodeSkinSource(std::vector<TRgbaPicture>(2, DecodePng(RgbaPng(32, 32, soft))), {},
                         {std::nullopt, TRgbaPicture(32, 32)}),
    };
    for (const auto& png : pngs) {
        std::ofstream out(folder / ("seed-" + std::to_string(number++) + ".png"), std::ios::binary);
        out.write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
    }
    return 0;
}
