// How fast our BMP reader and writer are next to stb_image, Qt's reader, and a plain memcpy of
// the decoded picture's bytes: the least any decoder must do. Every peer is timed making what we
// make, 4-byte pixels of 8 bits a channel, and its pixels are compared with ours before timing.
// Large pictures are timed twice: as a user pays (a fresh buffer each time, with the kernel's page
// faults) and the decoder alone (the buffer of the last run used again), each beside memcpy under
// the same conditions.
#include "bitmap.h"
#include "doctor/key_colour_doctor.h"
#include "formats/bmp_writer.h"
#include "image_list.h"
#include "skin_strip.h"

#include "bmp_bench_files.h"
#include "halo_strip.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

namespace {

const Size kSizes[] = {{32, 32, "32x32"}, {576, 32, "576x32"}, {4096, 4096, "4096x4096"}};

// Every file is made once, before any timing.
std::map<std::string, std::vector<std::uint8_t>>& Files()
{
    static std::map<std::string, std::vector<std::uint8_t>> files;
    return files;
}

void DecodeOurs(benchmark::State& state, const std::vector<std::uint8_t>* file)
{
    for (auto _ : state) {
        TBitmap bitmap;
        bitmap.LoadFromMemory(*file);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
    }
}

void DecodeStb(benchmark::State& state, const std::vector<std::uint8_t>* file)
{
    for (auto _ : state) {
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load_from_memory(file->data(), int(file->size()), &width, &height, &channels, 4);
        if (!pixels) {
            state.SkipWithError("stb_image cannot read this variant");
            break;
        }
        benchmark::DoNotOptimize(pixels);
        stbi_image_free(pixels);
    }
}

void DecodeQt(benchmark::State& state, const std::vector<std::uint8_t>* file)
{
    for (auto _ : state) {
        QImage image;
        if (!image.loadFromData(file->data(), int(file->size()), "BMP")) {
            state.SkipWithError("Qt cannot read this variant");
            break;
        }
        // Qt keeps palette pictures as one byte a pixel; ours are four.
        image.convertTo(QImage::Format_RGBX8888);
        benchmark::DoNotOptimize(image.constBits());
    }
}

void Memcpy(benchmark::State& state, std::size_t bytes)
{
    const std::vector<std::uint8_t> decoded(bytes, 0x5A);
    for (auto _ : state) {
        std::unique_ptr<std::uint8_t[]> out(new std::uint8_t[bytes]);
        std::memcpy(out.get(), decoded.data(), bytes);
        benchmark::DoNotOptimize(out.get());
        benchmark::ClobberMemory();
    }
}

// The decoder alone: the same picture decoded again into the memory it already has.
void DecodeOursReused(benchmark::State& state, const std::vector<std::uint8_t>* file)
{
    TBitmap bitmap;
    bitmap.LoadFromMemory(*file);
    for (auto _ : state) {
        bitmap.LoadFromMemory(*file);
        benchmark::DoNotOptimize(bitmap.ScanLine(0));
        benchmark::ClobberMemory();
    }
}

void MemcpyReused(benchmark::State& state, std::size_t bytes)
{
    const std::vector<std::uint8_t> decoded(bytes, 0x5A);
    std::vector<std::uint8_t> out(bytes);
    for (auto _ : state) {
        std::memcpy(out.data(), decoded.data(), bytes);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

// Each peer's pixels as bytes red, green, blue, one more; ours leave the fourth 0, theirs 255.
std::vector<std::uint8_t> OurPixels(const std::vector<std::uint8_t>& file)
{
    TBitmap bitmap;
    bitmap.LoadFromMemory(file);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) {
            const TColor c = bitmap.Pixel(x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    return rgb;
}

std::vector<std::uint8_t> StbPixels(const std::vector<std::uint8_t>& file)
{
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(file.data(), int(file.size()), &width, &height, &channels, 4);
    std::vector<std::uint8_t> rgb;
    for (int at = 0; pixels && at < width * height; ++at)
        rgb.insert(rgb.end(), {pixels[at * 4], pixels[at * 4 + 1], pixels[at * 4 + 2]});
    stbi_image_free(pixels);
    return rgb;
}

std::vector<std::uint8_t> QtPixels(const std::vector<std::uint8_t>& file)
{
    QImage image;
    image.loadFromData(file.data(), int(file.size()), "BMP");
    image.convertTo(QImage::Format_RGBX8888);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const std::uint8_t* p = image.constScanLine(y) + x * 4;
            rgb.insert(rgb.end(), {p[0], p[1], p[2]});
        }
    return rgb;
}

// "same", "within N" (the largest difference of a channel), or what is wrong.
std::string Compare(const std::vector<std::uint8_t>& ours, const std::vector<std::uint8_t>& theirs)
{
    if (theirs.empty())
        return "cannot read";
    if (theirs.size() != ours.size())
        return "other size";
    int most = 0;
    for (std::size_t at = 0; at < ours.size(); ++at)
        most = std::max(most, std::abs(int(ours[at]) - int(theirs[at])));
    return most == 0 ? "same" : "within " + std::to_string(most);
}

TBitmap Picture(const Size& size)
{
    TBitmap bitmap;
    bitmap.SetSize(size.width, size.height);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            bitmap.SetPixel(x, y, Colour(x, y));
    return bitmap;
}

void EncodeOurs(benchmark::State& state, const Size& size)
{
    const TBitmap bitmap = Picture(size);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodeBmp(bitmap).data());
}

void EncodeStb(benchmark::State& state, const Size& size)
{
    const TBitmap bitmap = Picture(size);
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const TColor c = bitmap.Pixel(x, y);
            rgb.insert(rgb.end(), {GetRValue(c), GetGValue(c), GetBValue(c)});
        }
    for (auto _ : state) {
        std::vector<std::uint8_t> out;
        stbi_write_bmp_to_func(
            [](void* context, void* data, int length) {
                auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
                bytes->insert(bytes->end(), static_cast<std::uint8_t*>(data),
                              static_cast<std::uint8_t*>(data) + length);
            },
            &out, size.width, size.height, 3, rgb.data());
        benchmark::DoNotOptimize(out.data());
    }
}

void EncodeQt(benchmark::State& state, const Size& size)
{
    const TBitmap bitmap = Picture(size);
    QImage image(size.width, size.height, QImage::Format_RGB32);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x) {
            const TColor c = bitmap.Pixel(x, y);
            image.setPixel(x, y, qRgb(GetRValue(c), GetGValue(c), GetBValue(c)));
        }
    for (auto _ : state) {
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "BMP");
        benchmark::DoNotOptimize(out.data());
    }
}

TImageList HaloSkin()
{
    TImageList icons(kIconSize, kIconSize);
    icons.AddMasked(HaloStrip(), clFuchsia);
    return icons;
}

// Read a full skin, cut it into 18 masked slots, compose it again and write it: Load then Save,
// skin after skin, as a batch does, into the same pictures and list.
void SkinPath(benchmark::State& state)
{
    const TFileBytes file = HaloStrip().SaveToMemory();
    TBitmap strip;
    TImageList icons(kIconSize, kIconSize);
    TBitmap composed;
    for (auto _ : state) {
        strip.LoadFromMemory(file);
        LoadStrip(icons, strip);
        ComposeStrip(&composed, &icons, clFuchsia);
        benchmark::DoNotOptimize(composed.SaveToMemory().data());
    }
}

// The same road as an editor pays it, skin after skin over a long run: each Load makes its picture
// and slot list anew and each Save its strip and file, so that what the allocator does with the
// memory freed after each (hands it back to the system, faults it in again) is paid too.
void SkinPathFresh(benchmark::State& state)
{
    const TFileBytes file = HaloStrip().SaveToMemory();
    for (auto _ : state) {
        TImageList icons(kIconSize, kIconSize);
        {
            TBitmap strip;
            strip.LoadFromMemory(file);
            LoadStrip(icons, strip);
        }
        TBitmap composed;
        ComposeStrip(&composed, &icons, clFuchsia);
        const TFileBytes saved = composed.SaveToMemory();
        benchmark::DoNotOptimize(saved.data());
    }
}

// The same road through QImage: read, cut into 18 cells transparent where they are the key
// colour, draw them onto a key-colour strip and write it.
void SkinPathQt(benchmark::State& state)
{
    const TFileBytes bytes = HaloStrip().SaveToMemory();
    const QByteArray file(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
    const QColor key(255, 0, 255);
    for (auto _ : state) {
        const QImage strip = QImage::fromData(file, "BMP");
        std::vector<QImage> cells;
        for (int cell = 0; cell < strip.width() / kIconSize; ++cell) {
            QImage icon = strip.copy(cell * kIconSize, 0, kIconSize, kIconSize).convertToFormat(QImage::Format_ARGB32);
            icon.setAlphaChannel(
                icon.createMaskFromColor(key.rgb(), Qt::MaskOutColor).convertToFormat(QImage::Format_Grayscale8));
            cells.push_back(std::move(icon));
        }
        QImage composed(strip.width(), kIconSize, QImage::Format_RGB32);
        composed.fill(key);
        QPainter painter(&composed);
        for (std::size_t cell = 0; cell < cells.size(); ++cell)
            painter.drawImage(int(cell) * kIconSize, 0, cells[cell]);
        painter.end();
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        composed.save(&buffer, "BMP");
        benchmark::DoNotOptimize(out.data());
    }
}

// The key-colour doctor on a whole skin, as the editor's tooltips and tovrin-skin check run it.
void InspectSkin(benchmark::State& state)
{
    const TImageList icons = HaloSkin();
    TIconInspector inspector;
    for (auto _ : state)
        for (int icon = 0; icon < icons.Count(); ++icon)
            benchmark::DoNotOptimize(inspector.Inspect(icons, icon).fringe.size());
}

// Keeps the median time per iteration of each case and its spread (coefficient of variation), to
// print the ratios after Google Benchmark's own table. Without repetitions, a run is its own median.
class TRatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Iteration && !times.contains(name))
                times[name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                times[name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "cv")
                spread[name] = run.real_accumulated_time;  // a fraction, not a time
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> spread;
};

std::string Ratio(const TRatioReporter& reporter, const std::string& ours, const std::string& other)
{
    const auto a = reporter.times.find(ours), b = reporter.times.find(other);
    if (a == reporter.times.end() || b == reporter.times.end())
        return "n/a";
    char text[48];
    const auto spreadA = reporter.spread.find(ours), spreadB = reporter.spread.find(other);
    if (spreadA != reporter.spread.end() && spreadB != reporter.spread.end())
        std::snprintf(text, sizeof text, "%.2f ±%.0f%%", a->second / b->second,
                      100 * std::max(spreadA->second, spreadB->second));
    else
        std::snprintf(text, sizeof text, "%.2f", a->second / b->second);
    return text;
}

// A bar holds when the median stays under it by more than the larger spread of the two runs it is
// taken from, fails when it is over it by more, and is unproven in between: the machine's noise.
struct TBar {
    std::string name;
    double value = 0;
    double spread = 0;
    double limit = 0;
    std::string unit;
};

std::string Verdict(const TBar& bar)
{
    if (bar.value == 0)
        return "not measured";
    if (bar.value * (1 + bar.spread) <= bar.limit)
        return "holds";
    if (bar.value * (1 - bar.spread) > bar.limit)
        return "FAILS";
    return "unproven (within the noise)";
}

void PrintBars(const TRatioReporter& reporter)
{
    const auto time = [&](const std::string& name) {
        const auto found = reporter.times.find(name);
        return found == reporter.times.end() ? 0.0 : found->second;
    };
    const auto spread = [&](const std::string& name) {
        const auto found = reporter.spread.find(name);
        return found == reporter.spread.end() ? 0.0 : found->second;
    };
    const auto ratio = [&](const std::string& name, const std::string& ours, const std::string& other, double limit) {
        return TBar {name, time(ours) / std::max(time(other), 1e-9), std::max(spread(ours), spread(other)), limit,
                     " x"};
    };
    std::vector<TBar> bars;
    for (const auto& [format, limit] :
         {std::pair {"24bit", 1.2}, std::pair {"32bit", 1.2}, std::pair {"8bit", 1.2}, std::pair {"565", 1.5},
          std::pair {"rle8", 1.5}, std::pair {"4bit", 2.0}, std::pair {"1bit", 2.0}}) {
        const std::string stem = std::string("decoder-only/") + format + "/4096x4096/";
        bars.push_back(ratio(std::string("decoder only, ") + format + " 4096x4096 / memcpy", stem + "ours",
                             stem + "memcpy", limit));
    }
    const std::string skin = "skin/load-compose-save/576x32/";
    bars.push_back({"skin path, 576x32", time(skin + "ours") / 1000, spread(skin + "ours"), 25, " us"});
    bars.push_back(ratio("skin path / Qt's QImage road", skin + "ours", skin + "qt", 0.15));
    const std::string afresh = "skin/load-compose-save-afresh/576x32/ours";
    bars.push_back({"skin path afresh, as an editor pays it", time(afresh) / 1000, spread(afresh), 25, " us"});
    bars.push_back(ratio("skin path afresh / Qt's QImage road", afresh, skin + "qt", 0.15));
    const std::string inspect = "doctor/inspect/18-icons";
    bars.push_back({"doctor: InspectIcon, an icon", time(inspect) / 18 / 1000, spread(inspect), 10, " us"});
    std::printf("\nBars (medians, each against the larger coefficient of variation of its runs):\n");
    for (const TBar& bar : bars)
        std::printf("  %-44s %8.2f%s ±%3.0f%%  at most %.2f%s: %s\n", bar.name.c_str(), bar.value, bar.unit.c_str(),
                    100 * bar.spread, bar.limit, bar.unit.c_str(), Verdict(bar).c_str());
    // Every case ahead of both peers.
    int behind = 0, compared = 0;
    for (const auto& [name, ours] : reporter.times) {
        if (!name.ends_with("/ours"))
            continue;
        const std::string stem = name.substr(0, name.size() - 4);
        for (const char* peer : {"stb", "qt"})
            if (const auto other = reporter.times.find(stem + peer); other != reporter.times.end()) {
                ++compared;
                if (ours >= other->second) {
                    ++behind;
                    std::printf("  behind %s: %s\n", peer, stem.c_str());
                }
            }
    }
    std::printf("  every case ahead of stb and Qt: %s (%d comparisons)\n", behind ? "FAILS" : "holds", compared);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> checks;
    for (const Format& format : kFormats)
        for (const Size& size : kSizes) {
            const std::string key = format.name + "/" + size.name;
            Files()[key] = format.make(size);
            const auto* file = &Files()[key];
            benchmark::RegisterBenchmark(("decode/" + key + "/ours").c_str(), DecodeOurs, file);
            benchmark::RegisterBenchmark(("decode/" + key + "/stb").c_str(), DecodeStb, file);
            benchmark::RegisterBenchmark(("decode/" + key + "/qt").c_str(), DecodeQt, file);
            const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * sizeof(TColor);
            benchmark::RegisterBenchmark(("decode/" + key + "/memcpy").c_str(), Memcpy, bytes);
            if (size.width == 4096) {
                benchmark::RegisterBenchmark(("decoder-only/" + key + "/ours").c_str(), DecodeOursReused, file);
                benchmark::RegisterBenchmark(("decoder-only/" + key + "/memcpy").c_str(), MemcpyReused, bytes);
            }
            const auto ours = OurPixels(*file);
            checks.push_back(key + ": stb " + Compare(ours, StbPixels(*file)) + ", Qt " +
                             Compare(ours, QtPixels(*file)));
        }
    for (const Size& size : kSizes) {
        benchmark::RegisterBenchmark(("encode/24bit/" + size.name + "/ours").c_str(), EncodeOurs, size);
        benchmark::RegisterBenchmark(("encode/24bit/" + size.name + "/stb").c_str(), EncodeStb, size);
        benchmark::RegisterBenchmark(("encode/24bit/" + size.name + "/qt").c_str(), EncodeQt, size);
    }
    benchmark::RegisterBenchmark("skin/load-compose-save/576x32/ours", SkinPath);
    benchmark::RegisterBenchmark("skin/load-compose-save/576x32/qt", SkinPathQt);
    benchmark::RegisterBenchmark("skin/load-compose-save-afresh/576x32/ours", SkinPathFresh);
    benchmark::RegisterBenchmark("doctor/inspect/18-icons", InspectSkin);

    benchmark::Initialize(&argc, argv);
    TRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nPixels of the peers against ours, before timing:\n");
    for (const std::string& check : checks)
        std::printf("  %s\n", check.c_str());
    std::printf("\nRatios of medians (± the larger coefficient of variation of the two):\n");
    std::printf("%-32s %14s %14s %14s\n", "case", "ours/stb", "ours/qt", "ours/memcpy");
    for (const Format& format : kFormats)
        for (const Size& size : kSizes) {
            const std::string stem = "decode/" + format.name + "/" + size.name;
            std::printf("%-32s %14s %14s %14s\n", stem.c_str(), Ratio(reporter, stem + "/ours", stem + "/stb").c_str(),
                        Ratio(reporter, stem + "/ours", stem + "/qt").c_str(),
                        Ratio(reporter, stem + "/ours", stem + "/memcpy").c_str());
            if (size.width == 4096) {
                const std::string alone = "decoder-only/" + format.name + "/" + size.name;
                std::printf("%-32s %14s %14s %14s\n", alone.c_str(), "", "",
                            Ratio(reporter, alone + "/ours", alone + "/memcpy").c_str());
            }
        }
    for (const Size& size : kSizes) {
        const std::string stem = "encode/24bit/" + size.name;
        std::printf("%-32s %14s %14s %14s\n", stem.c_str(), Ratio(reporter, stem + "/ours", stem + "/stb").c_str(),
                    Ratio(reporter, stem + "/ours", stem + "/qt").c_str(), "");
    }
    const std::string skin = "skin/load-compose-save/576x32/";
    std::printf("%-32s %14s %14s\n", "skin path, 576x32", "", Ratio(reporter, skin + "ours", skin + "qt").c_str());
    PrintBars(reporter);
    return 0;
}
