// The BMP decoder timed outside Google Benchmark, as a program that reads picture after picture
// into the one it already has pays it: each 4096 x 4096 file of bmp_bench is loaded again and
// again into the same TBitmap, by turns with a memcpy of the decoded picture's bytes into a buffer
// of its own, and the minimum and median of each are printed with the ratios of the two.
//
//   bmp_decode_loop [rounds] [format ...]     30 rounds of every format unless told
//
// On a shared machine, pin it to one core (taskset -c 3 ...) and run it more than once.
#include "bitmap.h"

#include "bmp_bench_files.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

template <typename TWork> double Milliseconds(TWork work)
{
    const auto start = TClock::now();
    work();
    return std::chrono::duration<double, std::milli>(TClock::now() - start).count();
}

struct TSpread {
    double least;
    double median;
};

TSpread SpreadOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    const std::size_t half = times.size() / 2;
    const double median = times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
    return {times.front(), median};
}

void TimeFormat(const Format& format, int rounds)
{
    const Size size {4096, 4096, "4096x4096"};
    const std::vector<std::uint8_t> file = format.make(size);
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * sizeof(TColor);
    const std::vector<std::uint8_t> decoded(bytes, 0x5A);
    std::vector<std::uint8_t> copy(bytes);
    TBitmap bitmap;
    bitmap.LoadFromMemory(file);
    std::memcpy(copy.data(), decoded.data(), bytes);

    std::vector<double> ours, memcpys;
    // Each round times both, the first of the two by turns, so that a neighbour's burst of work
    // falls on either alike.
    for (int round = 0; round < rounds; ++round) {
        const auto load = [&] { ours.push_back(Milliseconds([&] { bitmap.LoadFromMemory(file); })); };
        const auto copyBytes = [&] {
            memcpys.push_back(Milliseconds([&] { std::memcpy(copy.data(), decoded.data(), bytes); }));
        };
        if (round % 2) {
            load();
            copyBytes();
        } else {
            copyBytes();
            load();
        }
    }
    // What was made is used, so that neither loop can be left out.
    if (bitmap.Pixel(1, 1) == 0x12345678 || copy[bytes / 2] == 1)
        std::printf("(unlikely)\n");

    const TSpread a = SpreadOf(ours), b = SpreadOf(memcpys);
    std::printf("%-6s ours %7.2f / %7.2f ms   memcpy %7.2f / %7.2f ms   ÷ memcpy %.2f / %.2f\n", format.name.c_str(),
                a.least, a.median, b.least, b.median, a.least / b.least, a.median / b.median);
}

}  // namespace

int main(int argc, char** argv)
{
    int rounds = 30;
    std::vector<std::string> wanted;
    for (int arg = 1; arg < argc; ++arg) {
        if (arg == 1 && std::atoi(argv[arg]) > 0)
            rounds = std::atoi(argv[arg]);
        else
            wanted.emplace_back(argv[arg]);
    }
    std::printf("4096 x 4096, %d rounds, decoder into the picture it has; minimum / median\n", rounds);
    for (const Format& format : kFormats)
        if (wanted.empty() || std::find(wanted.begin(), wanted.end(), format.name) != wanted.end())
            TimeFormat(format, rounds);
    return 0;
}
