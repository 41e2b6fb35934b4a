// Makes the end-to-end test's pictures and checks the skin the editor wrote.
//   e2e_helper make-icon FILE    a 32 × 32 BMP icon with a transparent corner
//   e2e_helper make-art FILE     a 32 × 32 PNG with a transparent frame around an opaque picture
//   e2e_helper check-skin FILE   exit 0 when FILE is the icon, then the art flattened, as a skin
//   e2e_helper add-halo IN OUT   the skin IN with a ring around every icon blended half with the
//                                key colour, as artwork anti-aliased against magenta comes out
//   e2e_helper make-soft-art FILE  a 32 × 32 PNG whose disc has every alpha from 0 to 255
//   e2e_helper same-pixels A B   exit 0 when the PNG files A and B hold the same pixels, alpha and all
#include "bitmap.h"
#include "formats/png_reader.h"
#include "matte.h"
#include "pictures.h"
#include "png_builder.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

TBitmap Icon()
{
    TBitmap icon;
    icon.SetSize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon.SetPixel(x, y, RGB(std::uint8_t(x * 8), std::uint8_t(y * 8), 160));
    icon.SetBrushColor(clFuchsia);
    icon.FillRect({0, 0, 8, 8});
    return icon;
}

// Alpha only 0 or 255, so that the result does not depend on the desktop's face colour.
TRgbaPicture Art()
{
    TRgbaPicture art(32, 32);
    for (int y = 4; y < 28; ++y)
        for (int x = 4; x < 28; ++x)
            art.SetPixel(x, y, {std::uint8_t(200 - x), 40, std::uint8_t(y * 6), 255});
    return art;
}

void WritePng(const TRgbaPicture& picture, const char* fileName)
{
    const auto file = RgbaPng(picture);
    std::ofstream(fileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
}

TBitmap ExpectedSkin()
{
    TBitmap skin;
    skin.SetSize(64, 32);
    const TBitmap icon = Icon();
    const TBitmap art = FlattenToKey(Art());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            skin.SetPixel(x, y, icon.Pixel(x, y));
            skin.SetPixel(32 + x, y, art.Pixel(x, y));
        }
    return skin;
}

}  // namespace

// Every transparent pixel beside an opaque one takes that neighbour's colour half blended with the key.
TBitmap AddHalo(const TBitmap& skin)
{
    TBitmap halo = skin;
    for (int y = 0; y < skin.Height(); ++y)
        for (int x = 0; x < skin.Width(); ++x) {
            if (skin.Pixel(x, y) != clFuchsia)
                continue;
            for (const auto& [dx, dy] : {std::pair {1, 0}, std::pair {-1, 0}, std::pair {0, 1}, std::pair {0, -1}}) {
                const int nx = x + dx, ny = y + dy;
                // Within the same 32-pixel cell.
                if (nx < 0 || ny < 0 || nx >= skin.Width() || ny >= skin.Height() || nx / 32 != x / 32)
                    continue;
                const TColor near = skin.Pixel(nx, ny);
                if (near == clFuchsia)
                    continue;
                halo.SetPixel(x, y,
                              RGB(std::uint8_t((GetRValue(near) + 255) / 2), std::uint8_t(GetGValue(near) / 2),
                                  std::uint8_t((GetBValue(near) + 255) / 2)));
                break;
            }
        }
    return halo;
}

TRgbaPicture ReadPngFile(const char* fileName)
{
    std::ifstream file(fileName, std::ios::binary);
    const std::vector<std::uint8_t> bytes {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    return DecodePng(bytes);
}

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "same-pixels") {
        try {
            if (ReadPngFile(argv[2]) == ReadPngFile(argv[3]))
                return 0;
            std::fprintf(stderr, "%s and %s hold other pixels\n", argv[2], argv[3]);
            return 1;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    if (argc == 4 && std::string(argv[1]) == "add-halo") {
        try {
            TBitmap skin;
            skin.LoadFromFile(argv[2]);
            AddHalo(skin).SaveToFile(argv[3]);
            return 0;
        } catch (const std::exception& error) {
            std::fprintf(stderr, "%s\n", error.what());
            return 1;
        }
    }
    if (argc != 3)
        return 2;
    const std::string command = argv[1];
    try {
        if (command == "make-icon") {
            Icon().SaveToFile(argv[2]);
            return 0;
        }
        if (command == "make-art") {
            WritePng(Art(), argv[2]);
            return 0;
        }
        if (command == "make-soft-art") {
            WritePng(SoftArtwork(32, {30, 0, 220, 255}), argv[2]);
            return 0;
        }
        if (command == "check-skin") {
            TBitmap skin;
            skin.LoadFromFile(argv[2]);
            if (skin == ExpectedSkin())
                return 0;
            std::fprintf(stderr, "the skin is %d x %d and differs from the icon and the art\n", skin.Width(),
                         skin.Height());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}
