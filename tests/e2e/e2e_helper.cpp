// Makes the end-to-end test's icon and checks the skin the editor wrote.
//   e2e_helper make-icon FILE    a 32 × 32 icon with a transparent corner
//   e2e_helper check-skin FILE   exit 0 when FILE is that icon as a one-slot skin
#include "bitmap.h"

#include <cstdio>
#include <exception>
#include <string>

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

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string command = argv[1];
    try {
        if (command == "make-icon") {
            Icon().SaveToFile(argv[2]);
            return 0;
        }
        if (command == "check-skin") {
            TBitmap skin;
            skin.LoadFromFile(argv[2]);
            if (skin == Icon())
                return 0;
            std::fprintf(stderr, "the skin is %d x %d and differs from the icon\n", skin.Width(), skin.Height());
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 2;
}
