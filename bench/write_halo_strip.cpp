// Writes a strip of haloed icons (halo_strip.h) as a 24-bit BMP, for timing tovrin-skin check of a
// big strip from outside: write_halo_strip FILE ICONS.
#include "halo_strip.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: write_halo_strip FILE ICONS\n");
        return 2;
    }
    try {
        HaloStrip(std::stoi(argv[2])).SaveToFile(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "write_halo_strip: %s\n", error.what());
        return 1;
    }
    return 0;
}
