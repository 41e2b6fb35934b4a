// Writes the test fixtures, one file a variant, as the fuzzers' starting corpus.
#include "bmp_variants.h"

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
    return 0;
}
