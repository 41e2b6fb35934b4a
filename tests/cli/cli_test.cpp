// Runs the built tovrin-skin as a script would and reads what it prints and writes.
#include "bitmap.h"
#include "doctor/key_colour_doctor.h"
#include "formats/png_reader.h"
#include "image_list.h"
#include "matte.h"
#include "scale.h"
#include "skin_source.h"
#include "skin_strip.h"

#include "bmp_builder.h"
#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

// What one run of the program left behind: its exit status and the text of both streams. The
// status is -1 when the shell did not end by exiting, a value none of the tests expects.
struct Result {
    int status;
    std::string out;
    std::string err;
};

// Makes one shell word of any text. Inside single quotes the shell leaves everything alone but the
// single quote itself, so that one closes the quotes, is escaped and opens them again: it's
// becomes 'it'\''s'.
std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A file that does not exist gives an empty string rather than an error. The run helpers rely on
// this when standard output went somewhere other than out.txt.
std::string Slurp(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Gives each test its own temporary folder and the means to run the program in it. The run helpers
// all end in runWithOutput, which goes through the shell and keeps the streams in out.txt and
// err.txt there, so a test should not use those names for files of its own. Standard input is
// /dev/null unless a test names another, so a command that reads it gets an end of file instead of
// waiting.
class Cli : public ::testing::Test {
protected:
    Result run(const std::vector<std::string>& arguments, const std::string& input = "/dev/null",
               const std::string& output = "")
    {
        // When a test names its own output file, out.txt is not made and the result's `out` is
        // empty; the test reads that file itself.
        return runWithOutput(arguments, ">" + Quote(output.empty() ? (dir / "out.txt").string() : output), input);
    }
    // `output` is the shell's redirection of standard output (">&-" closes it).
    Result runWithOutput(const std::vector<std::string>& arguments, const std::string& output,
                         const std::string& input = "/dev/null", bool inDir = false)
    {
        // Without this, a run whose output goes elsewhere would report the text an earlier run
        // left. err.txt needs no such care, as the shell truncates it for each run.
        std::filesystem::remove(dir / "out.txt");
        std::string command =
            (inDir ? "cd " + Quote(dir.path().string()) + " && " : std::string()) + Quote(TOVRIN_SKIN);
        for (const std::string& argument : arguments)
            command += " " + Quote(argument);
        // Only `output` goes in unquoted, because it is shell syntax and not a name. A whole
        // command looks like 'PROGRAM' 'info' 'DIR/a.bmp' >'DIR/out.txt' 2>'DIR/err.txt'
        // <'/dev/null'.
        command += " " + output + " 2>" + Quote((dir / "err.txt").string()) + " <" + Quote(input);
        const int raw = std::system(command.c_str());
        // std::system returns a wait status and not an exit code, so it is unpacked before a test
        // compares it with 0, 1 or 2.
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "out.txt"), Slurp(dir / "err.txt")};
    }
    // Run in the test's folder, for names of its files that are not paths.
    Result runInDir(const std::vector<std::string>& arguments)
    {
        // path() would put the folder in front of a name such as -dash.bmp, and the dash would no
        // longer come first. The redirection keeps its full path, since the shell changes folder
        // before it applies it.
        return runWithOutput(arguments, ">" + Quote(path("out.txt")), "/dev/null", true);
    }
    std::string path(const std::string& name) { return (dir / name).string(); }
    // Loads with the library in this process, not with another run of the program, so tests can
    // compare pixels with what the library's own functions compute.
    TBitmap read(const std::string& name)
    {
        TBitmap bitmap;
        bitmap.LoadFromFile(dir / name);
        return bitmap;
    }

    // Soft-edged artwork for the two toolbars, written as dim.png, pale.png and red.png.
    struct TToolbarArtwork {
        TRgbaPicture dim = SoftArtwork(32, {40, 40, 44, 255});
        TRgbaPicture pale = SoftArtwork(32, {230, 230, 235, 255});
        TRgbaPicture red = SoftArtwork(32, {200, 0, 40, 255});
    };
    // Hands back the pictures as well as writing them, so a test can work out the expected pixels
    // from the same artwork the program reads.
    TToolbarArtwork writeToolbarArtwork()
    {
        const TToolbarArtwork artwork;
        WriteBytes(dir / "dim.png", RgbaPng(artwork.dim));
        WriteBytes(dir / "pale.png", RgbaPng(artwork.pale));
        WriteBytes(dir / "red.png", RgbaPng(artwork.red));
        return artwork;
    }

    // A directory is listed in no set order. Sorting puts the icons in slot order, because split
    // begins their names with a two-digit slot number. Subfolders are listed as well, which the
    // tests of dark artwork use.
    std::vector<std::string> sortedNames(const std::string& folder)
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir / folder))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    TempDir dir;
};

// Icons with their own colour each and transparent corners.
TBitmap Icon(int index)
{
    // Index 1 gives (13, 254, 40). The red holds up to index 19, where it is 247; index 20 would
    // wrap to 4 and look much like an early slot. The white pixel in row 5 moves right with the
    // index, so icons swapped or shifted between slots show up in a comparison.
    TBitmap icon = Filled(RGB(std::uint8_t(index * 13), std::uint8_t(255 - index), 40), 32, 32);
    icon.SetPixel(0, 0, clFuchsia);
    icon.SetPixel(31, 31, clFuchsia);
    icon.SetPixel(index, 5, clWhite);
    return icon;
}

// Pixel (x, y) of an icon lands at 32 * index + x, so two icons make a picture of 64 x 32. The
// pixels are copied one by one, without the library's own strip code, which these tests are meant
// to judge.
TBitmap StripOf(int icons)
{
    TBitmap strip;
    strip.SetSize(32 * icons, 32);
    for (int index = 0; index < icons; ++index) {
        const TBitmap icon = Icon(index);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                strip.SetPixel(32 * index + x, y, icon.Pixel(x, y));
    }
    return strip;
}

TEST_F(Cli, InfoDescribesEachFile)
{
    // The run-length data is just the end-of-bitmap code, 0 then 1, so no pixel is given; info
    // still has a size and a depth to report.
    WriteBytes(dir / "rle.bmp", BmpBuilder {}.size(64, 32).bitsPerPixel(8).palette({clFuchsia}).rle8({0, 1}).build());
    // Wide enough for a cell but only 20 rows high, so it counts 0 cells. The 100-pixel picture
    // below counts 3, its last 4 columns making no whole cell.
    WriteBytes(dir / "core.bmp", BmpBuilder {}.size(40, 20).headerSize(12).build());
    WriteBytes(dir / "v5.bmp", BmpBuilder {}.size(100, 32).headerSize(124).topDown().build());
    WriteBytes(dir / "fields.bmp",
               BmpBuilder {}.size(32, 32).bitsPerPixel(16).bitFields(0xF800, 0x07E0, 0x001F).build());
    StripOf(18).SaveToFile(dir / "skin.bmp");
    // The lines come out in the order of the arguments, one for each file.
    const Result info =
        run({"info", path("rle.bmp"), path("core.bmp"), path("v5.bmp"), path("fields.bmp"), path("skin.bmp")});
    EXPECT_EQ(info.status, 0) << info.err;
    EXPECT_EQ(
        info.out,
        path("rle.bmp") + ": 64 x 32, 8 bits per pixel, run-length 8, information header, bottom-up, 2 cells\n" +
            path("core.bmp") + ": 40 x 20, 24 bits per pixel, uncompressed, core header, bottom-up, 0 cells\n" +
            path("v5.bmp") + ": 100 x 32, 24 bits per pixel, uncompressed, version 5 header, top-down, 3 cells\n" +
            path("fields.bmp") + ": 32 x 32, 16 bits per pixel, bit fields, information header, bottom-up, 1 cell\n" +
            path("skin.bmp") +
            ": 576 x 32, 24 bits per pixel, uncompressed, information header, bottom-up, 18 cells\n");
    EXPECT_EQ(info.err, "");
}

TEST_F(Cli, InfoGoesOnPastABadFileAndFails)
{
    StripOf(1).SaveToFile(dir / "good.bmp");
    // Eighteen bytes hold a whole 14-byte file header, with "no" where "BM" belongs, so the
    // contents are at fault and not the length. The missing file's message comes from opening it
    // and this one's from reading it; info reports both and still describes the good file.
    WriteBytes(dir / "bad.bmp",
               {'n', 'o', 't', ' ', 'a', ' ', 'b', 'm', 'p', ' ', 'a', 't', ' ', 'a', 'l', 'l', '!', '!'});
    const Result info = run({"info", path("missing.bmp"), path("bad.bmp"), path("good.bmp")});
    EXPECT_EQ(info.status, 1);
    EXPECT_EQ(info.err,
              "tovrin-skin: Cannot open file \"" + path("missing.bmp") +
                  "\". No such file or directory\n"
                  "tovrin-skin: " +
                  path("bad.bmp") + ": Bitmap image is not valid\n");
    EXPECT_EQ(info.out,
              path("good.bmp") + ": 32 x 32, 24 bits per pixel, uncompressed, information header, bottom-up, 1 cell\n");
}

TEST_F(Cli, ConvertNormalisesAnyVariant)
{
    const std::vector<TColor> palette = {clFuchsia, RGB(1, 2, 3), clWhite};
    // The pixels are given from the top row: key, (1, 2, 3), white, then the same backwards. Pixel
    // (0, 1) is therefore white, which also shows that the rows were not turned upside down.
    WriteBytes(dir / "in.bmp",
               BmpBuilder {}.size(3, 2).bitsPerPixel(4).palette(palette).pixels({0, 1, 2, 2, 1, 0}).build());
    const Result result = run({"convert", path("in.bmp"), path("out.bmp")});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::vector<std::uint8_t> written = ReadBytes(dir / "out.bmp");
    ASSERT_GE(written.size(), 30u);
    // The information header follows the 14-byte file header. Its depth is at 14 + 14 = 28 and its
    // compression at 14 + 16 = 30, both little-endian, so the low byte is enough for 24 and for 0.
    EXPECT_EQ(written[28], 24) << "24 bits per pixel";
    EXPECT_EQ(written[30], 0) << "uncompressed";
    const TBitmap converted = read("out.bmp");
    EXPECT_EQ(converted.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(converted.Pixel(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(converted.Pixel(0, 1), clWhite);
}

TEST_F(Cli, SplitWritesOneIconPerSlotNamedInSlotOrder)
{
    // Two icons more than the toolbar has names for, so the last two files are named by number
    // alone.
    StripOf(20).SaveToFile(dir / "skin.bmp");
    // Neither icons nor icons/new exists yet; split makes the folder with its parent.
    const Result result = run({"split", path("skin.bmp"), path("icons/new")});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::vector<std::string> names = sortedNames("icons/new");
    ASSERT_EQ(names.size(), 20u);
    EXPECT_EQ(names[0], "00-New.bmp");
    EXPECT_EQ(names[5], "05-E-Mail.bmp");
    EXPECT_EQ(names[10], "10-Virus Scan.bmp");
    EXPECT_EQ(names[17], "17-Exit.bmp");
    EXPECT_EQ(names[18], "18.bmp");
    EXPECT_EQ(names[19], "19.bmp");
    for (int slot = 0; slot < 20; ++slot)
        EXPECT_TRUE(read("icons/new/" + names[std::size_t(slot)]) == Icon(slot)) << names[std::size_t(slot)];
}

// Splitting and composing lose nothing, down to the bytes of the file. Sorted names give compose
// the icons in slot order; another order would make a different strip.
TEST_F(Cli, SplitThenComposeGivesTheSameStrip)
{
    StripOf(18).SaveToFile(dir / "skin.bmp");
    ASSERT_EQ(run({"split", path("skin.bmp"), path("icons")}).status, 0);
    std::vector<std::string> arguments = {"compose", path("again.bmp")};
    for (const std::string& name : sortedNames("icons"))
        arguments.push_back(path("icons/" + name));
    const Result result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(ReadBytes(dir / "again.bmp"), ReadBytes(dir / "skin.bmp"));
}

TEST_F(Cli, ComposeStopsAtAnIconOfTheWrongSizeAndWritesNothing)
{
    // The first icon is good, so the failure comes after one has been accepted. The three bytes
    // already in out.bmp must survive, which means the output is not touched until all the icons
    // have been read.
    Icon(0).SaveToFile(dir / "a.bmp");
    StripOf(2).SaveToFile(dir / "wide.bmp");
    const std::vector<std::uint8_t> before = {1, 2, 3};
    WriteBytes(dir / "out.bmp", before);
    const Result result = run({"compose", path("out.bmp"), path("a.bmp"), path("wide.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: " + path("wide.bmp") + ": Image size must be 32 x 32\n");
    EXPECT_EQ(ReadBytes(dir / "out.bmp"), before);
}

TEST_F(Cli, FailedWritesLeaveNoPartialFile)
{
    StripOf(1).SaveToFile(dir / "skin.bmp");
    // convert does not make missing folders, unlike split. The last check makes sure it did not
    // leave the first of them behind either.
    const Result result = run({"convert", path("skin.bmp"), path("no/such/folder/out.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tovrin-skin: Cannot create file \"" + path("no/such/folder/out.bmp") +
                  "\". No such file or directory\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "no"));
}

TEST_F(Cli, SplitOfAStripNarrowerThanACellFails)
{
    // High enough but only half a cell wide, so there is no slot to write. This is an error and
    // not an empty result.
    WriteBytes(dir / "narrow.bmp", BmpBuilder {}.size(16, 32).build());
    const Result result = run({"split", path("narrow.bmp"), path("icons")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: " + path("narrow.bmp") + ": Invalid image size\n");
}

TEST_F(Cli, UsageHelpAndVersion)
{
    // The rule under test: a wrong call exits with 2 and prints the usage on standard error, while
    // asking for help exits with 0 and prints it on standard output, whether for the program or
    // for one command.
    struct Case {
        std::vector<std::string> arguments;
        int status;
        bool usageOnStdout;
        bool usageOnStderr;
    };
    const Case cases[] = {
        {{}, 2, false, true},       {{"convert", "one"}, 2, false, true},  {{"compose", "out.bmp"}, 2, false, true},
        {{"info"}, 2, false, true}, {{"--help"}, 0, true, false},          {{"help"}, 0, true, false},
        {{"-h"}, 0, true, false},   {{"split", "--help"}, 0, true, false}, {{"compose", "-h"}, 0, true, false},
    };
    for (const Case& c : cases) {
        const Result result = run(c.arguments);
        EXPECT_EQ(result.status, c.status);
        // rfind with position 0 looks only at the start of the text, so this asks whether the
        // stream begins with the usage.
        EXPECT_EQ(result.out.rfind("Usage: tovrin-skin", 0) == 0, c.usageOnStdout);
        EXPECT_EQ(result.err.rfind("Usage: tovrin-skin", 0) == 0, c.usageOnStderr);
    }
    // An unknown command says so first and prints the usage after it.
    const Result unknown = run({"frobnicate", "a"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err.rfind("tovrin-skin: unknown command 'frobnicate'\nUsage: tovrin-skin", 0), 0u) << unknown.err;
    const Result version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "2.0.0.0\n");
}

// A 2-pixel-wide soft edge around an opaque square, over transparent.
TRgbaPicture SoftSquare(int width, int height)
{
    TRgbaPicture picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The distance to the nearest border picks the alpha: 0, 100, 180, then 255 from the
            // fourth pixel in. In a 32 x 32 square the ring of 100 has 30² - 28² = 116 pixels and
            // the ring of 180 has 28² - 26² = 108, so 224 are partly transparent. At the default
            // threshold of 128 the first ring turns into key colour and the second stays.
            const int edge = std::min({x, y, width - 1 - x, height - 1 - y});
            const std::uint8_t alpha = edge == 0 ? 0 : edge == 1 ? 100 : edge == 2 ? 180 : 255;
            picture.SetPixel(x, y, {30, 140, 90, alpha});
        }
    return picture;
}

// Every command that writes a picture writes what its name says, and refuses a name that says
// another format before it reads anything.
TEST_F(Cli, PicturesAreWrittenInTheFormatTheirNameSays)
{
    const TBitmap skin = StripOf(2);
    skin.SaveToFile(dir / "skin.bmp");
    WriteBytes(dir / "art.png", RgbaPng(SoftSquare(32, 32)));
    Icon(0).SaveToFile(dir / "icon.bmp");
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G'};
    const std::vector<std::uint8_t> bmp = {'B', 'M'};
    // `call` is the command without its output name, which the loop adds, and `starts` holds the
    // first bytes the written file must have.
    struct Case {
        std::vector<std::string> call;
        const char* output;
        std::vector<std::uint8_t> starts;
    };
    // Letter case in the extension does not matter. A name without an extension gets the command's
    // own default, which is BMP for convert and PNG for preview.
    const Case cases[] = {
        {{"convert", path("skin.bmp")}, "out.png", png}, {{"convert", path("skin.bmp")}, "out.PNG", png},
        {{"convert", path("skin.bmp")}, "out.Bmp", bmp}, {{"convert", path("skin.bmp")}, "plain", bmp},
        {{"flatten", path("art.png")}, "flat.png", png}, {{"defringe", path("skin.bmp")}, "mended.png", png},
        {{"preview", path("skin.bmp")}, "row.bmp", bmp}, {{"preview", path("skin.bmp")}, "row", png},
    };
    for (const Case& c : cases) {
        std::vector<std::string> call = c.call;
        call.push_back(path(c.output));
        const Result result = run(call);
        SCOPED_TRACE(call.front() + " to " + c.output);
        ASSERT_EQ(result.status, 0) << result.err;
        const std::vector<std::uint8_t> written = ReadBytes(dir / c.output);
        ASSERT_GE(written.size(), c.starts.size());
        EXPECT_TRUE(std::equal(c.starts.begin(), c.starts.end(), written.begin()));
    }
    EXPECT_EQ(DecodePng(ReadBytes(dir / "out.png")), OpaqueRgba(skin)) << "the same pixels as a PNG";
    Result result = run({"compose", path("composed.png"), path("icon.bmp")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(DecodePng(ReadBytes(dir / "composed.png")), OpaqueRgba(Icon(0)));

    // The "{}" marks where the output name goes for compose, which takes it before the icons; for
    // the others it is added at the end. A name like mended.bmp.txt is judged by its last
    // extension.
    const Case refused[] = {
        {{"convert", path("skin.bmp")}, "out.jpg", {}},          {{"flatten", path("art.png")}, "flat.gif", {}},
        {{"compose", "{}", path("icon.bmp")}, "strip.webp", {}}, {{"defringe", path("skin.bmp")}, "mended.bmp.txt", {}},
        {{"preview", path("skin.bmp")}, "row.svg", {}},
    };
    for (const Case& c : refused) {
        std::vector<std::string> call = c.call;
        if (call.size() > 1 && call[1] == "{}")
            call[1] = path(c.output);
        else
            call.push_back(path(c.output));
        result = run(call);
        SCOPED_TRACE(call.front() + " to " + c.output);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "tovrin-skin: " + path(c.output) +
                      ": a picture is written as BMP or PNG, so its name must end in .bmp or .png\n");
        EXPECT_FALSE(std::filesystem::exists(dir / c.output));
    }
    // A skin source has to be a PNG, so .bmp is refused here although the same name would do for a
    // skin. Both ways of making a source are tried.
    for (const std::vector<std::string>& call :
         {std::vector<std::string> {"compose", "--source", path("source.bmp"), path("icon.bmp")},
          {"unflatten", path("skin.bmp"), path("source.bmp")}}) {
        result = run(call);
        SCOPED_TRACE(call.front());
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "tovrin-skin: " + path("source.bmp") +
                      ": a skin source is a PNG file, so its name must end in .png\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "source.bmp"));
    }
}

TEST_F(Cli, FlattenAppliesTheMatteRule)
{
    const TRgbaPicture art = SoftSquare(32, 32);
    WriteBytes(dir / "art.png", RgbaPng(art));
    Result result = run({"flatten", path("art.png"), path("flat.bmp")});
    ASSERT_EQ(result.status, 0) << result.err;
    // With no options the matte is (240, 240, 240) and the threshold 128. The expected picture
    // comes from the library's function, so this tests how the program passes options on and not
    // the arithmetic.
    EXPECT_EQ(read("flat.bmp"), FlattenToKey(art, RGB(240, 240, 240), 128));

    // One option stands before the names and one after them; both places must work.
    result = run({"flatten", "--matte", "20304A", path("art.png"), path("dark.bmp"), "--threshold", "150"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("dark.bmp"), FlattenToKey(art, RGB(0x20, 0x30, 0x4A), 150));
}

TEST_F(Cli, FlattenKeepsTheSizeUnlessAskedToScale)
{
    const TRgbaPicture strip = SoftSquare(96, 32);
    WriteBytes(dir / "strip.png", RgbaPng(strip));
    ASSERT_EQ(run({"flatten", path("strip.png"), path("strip.bmp")}).status, 0);
    EXPECT_EQ(read("strip.bmp"), FlattenToKey(strip));
    // --scale treats the picture as one piece of artwork: the 96 x 32 strip becomes a single 32 x
    // 32 icon, not three.
    ASSERT_EQ(run({"flatten", "--scale", path("strip.png"), path("icon.bmp")}).status, 0);
    EXPECT_EQ(read("icon.bmp"), FlattenToKey(ScaleToSquare(strip, 32)));
}

TEST_F(Cli, FlattenReadsTheAlphaOfABmp)
{
    auto file =
        BmpBuilder {}.size(2, 1).bitsPerPixel(32).pixels({0x00FF0000, 0xFF0000FF}).build();  // plain, alpha 0 and 255
    WriteBytes(dir / "alpha.bmp", file);
    // The first pixel is red with alpha 0, so it must come out as the key colour; if the fourth
    // byte were ignored, the red would show. The second is opaque blue and stays.
    ASSERT_EQ(run({"flatten", path("alpha.bmp"), path("flat.bmp")}).status, 0);
    EXPECT_EQ(Pixels(read("flat.bmp")), (std::vector<TColor> {clFuchsia, RGB(0, 0, 255)}));
}

TEST_F(Cli, ComposeFlattensPngIconsBesideBmpIcons)
{
    const TRgbaPicture art = SoftSquare(32, 32);
    WriteBytes(dir / "art.png", RgbaPng(art));
    Filled(clBlue, 32, 32).SaveToFile(dir / "blue.bmp");
    // Twice the size of a slot, for the second half of the test, where compose must refuse it
    // until it is told to scale.
    WriteBytes(dir / "big.png", RgbaPng(SoftSquare(64, 64)));

    Result result = run({"compose", path("skin.bmp"), path("blue.bmp"), path("art.png"), "--matte", "000000"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Starts as blue in both slots; the flattened artwork then covers the second, since the PNG
    // was named second.
    TBitmap expected = Filled(clBlue, 64, 32);
    const TBitmap flat = FlattenToKey(art, clBlack, 128);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            expected.SetPixel(32 + x, y, flat.Pixel(x, y));
    // The blue icon is opaque and holds no key colour, so --matte leaves it alone and changes only
    // the PNG's soft edge.
    EXPECT_EQ(read("skin.bmp"), expected);

    result = run({"compose", path("big-skin.bmp"), path("big.png")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: " + path("big.png") + ": Image size must be 32 x 32\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "big-skin.bmp"));
    // An option is accepted after the icons too, with the same call that was refused above.
    result = run({"compose", path("big-skin.bmp"), path("big.png"), "--scale"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("big-skin.bmp"), FlattenToKey(ScaleToSquare(SoftSquare(64, 64), 32)));
}

TEST_F(Cli, ASourceFlattensToWhatComposeMakesOfItsIconsByteForByte)
{
    WriteBytes(dir / "soft.png", RgbaPng(SoftArtwork(32, {200, 0, 40, 255})));
    WriteBytes(dir / "big.png", RgbaPng(SoftArtwork(48, {20, 0, 200, 255})));
    // A BMP among the PNGs makes sure that icons without alpha take the same two roads to the same
    // bytes.
    Icon(3).SaveToFile(dir / "icon.bmp");
    const std::vector<std::string> icons = {path("soft.png"), path("big.png"), path("icon.bmp")};
    // Joins two argument lists. The first is taken by value, so the list it was copied from stays
    // as it was and calls can be nested.
    auto with = [](std::vector<std::string> arguments, const std::vector<std::string>& more) {
        arguments.insert(arguments.end(), more.begin(), more.end());
        return arguments;
    };
    // The source keeps the settings it was composed with; flatten's own options override them.
    struct Case {
        // `composeSource` holds the options given when the source is made, `flatten` those given
        // when it is flattened, and `compose` those for the direct road that must give the same
        // file.
        const char* name;
        std::vector<std::string> composeSource;
        std::vector<std::string> flatten;
        std::vector<std::string> compose;
    };
    // The second case gives flatten nothing, so the dark matte can only come from the source. In
    // the third the source keeps 202020 but flatten is told 00FF80 and 40, and those must win.
    const Case cases[] = {
        {"light, by default", {}, {}, {}},
        {"dark, kept in the source", {"--matte", "202020"}, {}, {"--matte", "202020"}},
        {"a custom matte and threshold given to flatten",
         {"--matte", "202020"},
         {"--matte", "00FF80", "--threshold", "40"},
         {"--matte", "00FF80", "--threshold", "40"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Result result = run(with(with({"compose", "--scale", "--source", path("source.png")}, c.composeSource), icons));
        ASSERT_EQ(result.status, 0) << result.err;
        result = run(with({"flatten", path("source.png"), path("flat.bmp")}, c.flatten));
        ASSERT_EQ(result.status, 0) << result.err;
        result = run(with(with({"compose", "--scale", path("composed.bmp")}, c.compose), icons));
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(ReadBytes(dir / "flat.bmp"), ReadBytes(dir / "composed.bmp"));
    }
    // Each case wrote over source.png, so this describes the third: matte 202020 as composed, not
    // the 00FF80 given to flatten, and the default threshold of 128, as the source was composed
    // with none.
    const Result info = run({"info", path("source.png")});
    EXPECT_EQ(info.out,
              path("source.png") + ": skin source, 96 x 32, 3 cells, " +
                  std::to_string(PartlyTransparentPixels(SoftArtwork(32, {0, 0, 0, 255})) +
                                 PartlyTransparentPixels(ScaleToSquare(SoftArtwork(48, {0, 0, 0, 255}), 32))) +
                  " partly transparent pixels, matte 202020, threshold 128\n");
}

TEST_F(Cli, ASourceWithDarkArtworkFlattensForEachToolbarByTheMatteRuleOnEachArtwork)
{
    const auto [dim, pale, red] = writeToolbarArtwork();
    // Slot 1 names its light icon again: no dark artwork of its own.
    Result result = run({"compose", "--source", path("source.png"), path("dim.png"), path("red.png"), "--dark",
                         path("pale.png"), path("red.png"), "--threshold", "100"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The picture is 64 high because a second row holds the dark artwork. Red is counted once
    // although it was named in both lists, and only slot 0 is said to have dark artwork.
    EXPECT_EQ(run({"info", path("source.png")}).out,
              path("source.png") + ": skin source, 64 x 64, 2 cells, " +
                  std::to_string(PartlyTransparentPixels(dim) + PartlyTransparentPixels(red) +
                                 PartlyTransparentPixels(pale)) +
                  " partly transparent pixels, dark artwork in slot 0, matte F0F0F0, threshold 100\n");

    // Builds the expected strip from flattened icons with the library's image list and strip
    // writer. Pixels are compared rather than whole pictures.
    auto strip = [](const std::vector<TBitmap>& icons) {
        TImageList slots(32, 32);
        for (const TBitmap& icon : icons)
            slots.AddMasked(icon, clFuchsia);
        TBitmap picture;
        ComposeStrip(&picture, &slots, clFuchsia);
        return Pixels(picture);
    };
    ASSERT_EQ(run({"flatten", path("source.png"), path("light.bmp")}).status, 0);
    EXPECT_EQ(Pixels(read("light.bmp")), strip({FlattenToKey(dim, clBtnFace, 100), FlattenToKey(red, clBtnFace, 100)}));
    // Slot 0 takes its dark artwork. Slot 1 has none, so its light artwork is used, but over the
    // dark toolbar's colour.
    ASSERT_EQ(run({"flatten", path("source.png"), path("dark.bmp"), "--toolbar", "dark"}).status, 0);
    EXPECT_EQ(Pixels(read("dark.bmp")),
              strip({FlattenToKey(pale, kDarkToolbarFace, 100), FlattenToKey(red, kDarkToolbarFace, 100)}));
    // --toolbar still chooses the artwork, pale and not dim, while --matte replaces only the
    // colour under it.
    ASSERT_EQ(run({"flatten", path("source.png"), path("over.bmp"), "--toolbar", "dark", "--matte", "000000"}).status,
              0);
    EXPECT_EQ(read("over.bmp").Pixel(16, 16), FlattenToKey(pale, clBlack, 100).Pixel(16, 16)) << "--matte still rules";
    // A one-row source on the dark toolbar: its one artwork over the dark face.
    ASSERT_EQ(run({"compose", "--source", path("one.png"), path("dim.png")}).status, 0);
    ASSERT_EQ(run({"flatten", "--toolbar", "dark", path("one.png"), path("one.bmp")}).status, 0);
    EXPECT_EQ(read("one.bmp"), FlattenToKey(dim, kDarkToolbarFace));

    // One icon with two dark ones leaves the second without a slot, which counts as a wrong call.
    // Fewer dark icons than icons would be fine.
    EXPECT_EQ(run({"compose", "--source", path("x.png"), path("dim.png"), "--dark", path("pale.png"), path("red.png")})
                  .status,
              2)
        << "more dark icons than icons";
    // Each misuse of --dark says why.
    const struct {
        // The cases are --dark without --source, --dark before the skin's icons, and --dark with
        // nothing after it.
        std::vector<std::string> arguments;
        std::string reason;
    } misuses[] = {
        {{path("x.bmp"), path("dim.png"), "--dark", path("pale.png")},
         "--dark is the dark artwork of a skin source: it needs --source SOURCE.png"},
        {{"--source", path("x.png"), "--dark", path("pale.png"), path("dim.png")},
         "--dark takes every icon after it: put the skin's icons before --dark"},
        {{"--source", path("x.png"), path("dim.png"), "--dark"},
         "--dark names no icons: give the dark icons after it, or leave it out"},
    };
    for (const auto& misuse : misuses) {
        std::vector<std::string> arguments = {"compose"};
        arguments.insert(arguments.end(), misuse.arguments.begin(), misuse.arguments.end());
        const Result refused = run(arguments);
        EXPECT_EQ(refused.status, 2) << misuse.reason;
        // Only the start is compared, because the reason is the first line and more text may
        // follow it.
        EXPECT_EQ(refused.err.rfind("tovrin-skin: " + misuse.reason + "\n", 0), 0u) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "x.png"));
    }
    EXPECT_EQ(run({"flatten", "--toolbar", "dusk", path("source.png"), path("x.bmp")}).status, 2);
}

TEST_F(Cli, ASourceWhoseSettingsTextWasDroppedIsStillASourceOnEveryRoad)
{
    const auto [dim, pale, red] = writeToolbarArtwork();
    // No matte or threshold is given, on purpose: once the text is gone only the defaults are
    // left, so both files can give the same skin. The dark list is shorter than the icons, which
    // leaves slots 1 and 2 with their light artwork alone.
    ASSERT_EQ(run({"compose", "--source", path("source.png"), path("dim.png"), path("red.png"), path("dim.png"),
                   "--dark", path("pale.png")})
                  .status,
              0);
    // What an image editor that drops the text writes: the same pixels alone.
    WriteBytes(dir / "bare.png", RgbaPng(DecodePng(ReadBytes(dir / "source.png"))));
    for (const char* toolbar : {"light", "dark"}) {
        SCOPED_TRACE(toolbar);
        ASSERT_EQ(run({"flatten", path("source.png"), path("kept.bmp"), "--toolbar", toolbar}).status, 0);
        const Result result = run({"flatten", path("bare.png"), path("bare.bmp"), "--toolbar", toolbar});
        ASSERT_EQ(result.status, 0) << result.err;
        // The bare file must still be taken as two rows of three slots; taken as plain artwork of
        // 96 x 64, it would flatten to one picture of that size on either toolbar.
        EXPECT_EQ(ReadBytes(dir / "bare.bmp"), ReadBytes(dir / "kept.bmp"));
    }
    // Without the text there is no matte or threshold to report. The slot with dark artwork is
    // still named, as that is found from the pixels. Dim is in two slots and counts twice.
    EXPECT_EQ(run({"info", path("bare.png")}).out,
              path("bare.png") + ": skin source, 96 x 64, 3 cells, " +
                  std::to_string(2 * PartlyTransparentPixels(dim) + PartlyTransparentPixels(red) +
                                 PartlyTransparentPixels(pale)) +
                  " partly transparent pixels, dark artwork in slot 0\n");

    // A square icon of 64 is artwork, as flatten takes it; a picture of two rows is told by its size.
    const TRgbaPicture big = SoftArtwork(64, {20, 0, 200, 255});
    WriteBytes(dir / "big.png", RgbaPng(big));
    EXPECT_EQ(run({"info", path("big.png")}).out,
              path("big.png") + ": PNG artwork, 64 x 64, " + std::to_string(PartlyTransparentPixels(big)) +
                  " partly transparent pixels\n");
    ASSERT_EQ(run({"flatten", path("big.png"), path("big.bmp")}).status, 0);
    EXPECT_EQ(read("big.bmp"), FlattenToKey(big, clBtnFace));
    // Two rows of one slot, with the same pixels in both. The lower row adds nothing of its own,
    // so no dark artwork is reported, yet the picture is still a source and not artwork.
    TRgbaPicture tall(32, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 32; ++x)
            tall.SetPixel(x, y, {9, 9, 9, 255});
    WriteBytes(dir / "tall.png", RgbaPng(tall));
    EXPECT_EQ(run({"info", path("tall.png")}).out,
              path("tall.png") + ": skin source, 32 x 64, 1 cell, 0 partly transparent pixels\n");
    // The height fits a source but 40 is no multiple of 32, so it is artwork.
    WriteBytes(dir / "odd.png", RgbaPng(TRgbaPicture(40, 32)));
    EXPECT_EQ(run({"info", path("odd.png")}).out,
              path("odd.png") + ": PNG artwork, 40 x 32, 0 partly transparent pixels\n");
}

TEST_F(Cli, CheckTellsIconsThatDoNotStandOutFromTheirToolbar)
{
    // Dark lines, seen only on the light toolbar; a faint white, seen only on the dark one.
    TBitmap skin = Filled(clFuchsia, 64, 32);
    // Two dark bars in slot 0 and, further down, a near-white block in slot 1. Each is close to
    // one toolbar's colour and far from the other's, so each run must name exactly one slot, and a
    // different one.
    skin.SetBrushColor(RGB(35, 38, 41));
    skin.FillRect({4, 4, 28, 8});
    skin.FillRect({4, 24, 28, 28});
    skin.SetBrushColor(RGB(252, 252, 252));
    skin.FillRect({36, 4, 60, 28});
    skin.SaveToFile(dir / "skin.bmp");
    Result result = run({"check", path("skin.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, path("skin.bmp") + ": slot 1 (Open): low contrast against the light toolbar\n");
    result = run({"check", "--toolbar", "dark", path("skin.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, path("skin.bmp") + ": slot 0 (New): low contrast against the dark toolbar\n");
    // With only fringe set to fail, the same line is printed as a note and the status is 0:
    // --fail-on changes what counts as a failure, not what is reported.
    result = run({"check", "--toolbar", "dark", "--fail-on", "fringe", path("skin.bmp")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, path("skin.bmp") + ": slot 0 (New): note: low contrast against the dark toolbar\n");
    EXPECT_EQ(run({"check", "--toolbar", "dusk", path("skin.bmp")}).status, 2);
}

TEST_F(Cli, SplitOfASourceWritesRgbaIcons)
{
    const TRgbaPicture soft = SoftArtwork(32, {200, 0, 40, 255});
    WriteBytes(dir / "soft.png", RgbaPng(soft));
    // Slot 1 comes from a BMP, so the split has to make up its alpha from the key colour.
    Icon(1).SaveToFile(dir / "icon.bmp");
    ASSERT_EQ(run({"compose", "--source", path("source.png"), path("soft.png"), path("icon.bmp")}).status, 0);
    const Result result = run({"split", path("source.png"), path("icons"), "--plain-names"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(sortedNames("icons"), (std::vector<std::string> {"00-New.png", "01-Open.png"}));
    EXPECT_EQ(DecodePng(ReadBytes(dir / "icons" / "00-New.png")), soft) << "every alpha kept";
    // A BMP icon is transparent where it is the key colour, opaque elsewhere.
    const TRgbaPicture bmp = DecodePng(ReadBytes(dir / "icons" / "01-Open.png"));
    EXPECT_EQ(bmp.Pixel(0, 0).alpha, 0);
    // Icon 1 has its white mark at (1, 5) and (13, 254, 40) elsewhere; both must come back opaque.
    EXPECT_EQ(bmp.Pixel(1, 5), (TRgba {255, 255, 255, 255}));
    EXPECT_EQ(bmp.Pixel(9, 9), (TRgba {13, 254, 40, 255}));

    // 40 columns are no whole number of slots. Here split refuses the picture, where it only notes
    // the spare columns of a BMP skin.
    WriteBytes(dir / "wide.png", RgbaPng(TRgbaPicture(40, 32)));
    const Result wide = run({"split", path("wide.png"), path("none")});
    EXPECT_EQ(wide.status, 1);
    EXPECT_EQ(wide.err,
              "tovrin-skin: " + path("wide.png") +
                  ": The skin source is 40 \xC3\x97 32; a skin source is 32 pixels high (64 with dark artwork) "
                  "and 32 pixels wide for each of 1 to 18 slots\n");
}

TEST_F(Cli, SplitOfASourceWithDarkArtworkWritesItsDarkIconsForComposeToTakeBack)
{
    writeToolbarArtwork();
    // Only the first of the two icons gets dark artwork.
    ASSERT_EQ(
        run({"compose", "--source", path("source.png"), path("dim.png"), path("red.png"), "--dark", path("pale.png")})
            .status,
        0);
    const Result result = run({"split", path("source.png"), path("icons"), "--plain-names"});
    ASSERT_EQ(result.status, 0) << result.err;
    // Sorting also lists the subfolder, after the names that begin with digits.
    EXPECT_EQ(sortedNames("icons"), (std::vector<std::string> {"00-New.png", "01-Open.png", "dark"}));
    // Slot 1 had no dark artwork, but a file is written for it too, so the dark folder has one for
    // each slot and its names line up with the light ones.
    EXPECT_EQ(sortedNames("icons/dark"), (std::vector<std::string> {"00-New.png", "01-Open.png"}));
    // The dark 01-Open.png repeats the light icon, and compose takes that as having no dark
    // artwork of its own. This is why the new source can match the old one byte for byte.
    ASSERT_EQ(run({"compose", "--source", path("again.png"), path("icons/00-New.png"), path("icons/01-Open.png"),
                   "--dark", path("icons/dark/00-New.png"), path("icons/dark/01-Open.png")})
                  .status,
              0);
    EXPECT_EQ(ReadBytes(dir / "again.png"), ReadBytes(dir / "source.png"));
}

TEST_F(Cli, ASkinSourceWhereASkinIsWantedIsToldWhatMakesASkinOfIt)
{
    WriteBytes(dir / "red.png", RgbaPng(SoftArtwork(32, {200, 0, 40, 255})));
    ASSERT_EQ(run({"compose", "--source", path("source.png"), path("red.png")}).status, 0);
    const std::string told = "tovrin-skin: " + path("source.png") +
        ": Bitmap image is not valid: it is a skin source, of which tovrin-skin flatten makes a skin\n";
    // Commands that want a finished skin. Given a source, each must point to flatten and not just
    // call the file invalid.
    const std::vector<std::string> commands[] = {
        {"check", path("source.png")},
        {"preview", path("source.png"), path("p.png")},
        {"defringe", path("source.png"), path("d.bmp")},
        {"unflatten", path("source.png"), path("u.png")},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0]);
        const Result result = run(command);
        // Not compared with 1, because check gives 2 for a skin it cannot read where other
        // commands give 1.
        EXPECT_NE(result.status, 0);
        EXPECT_EQ(result.err, told);
    }
    // Other PNG artwork has no such hint.
    WriteBytes(dir / "odd.png", RgbaPng(TRgbaPicture(40, 40)));
    EXPECT_EQ(run({"check", path("odd.png")}).err, "tovrin-skin: " + path("odd.png") + ": Bitmap image is not valid\n");
}

TEST_F(Cli, KindsOnlyTheArtworkReaderDecodesNeedIt)
{
    // Declared as 8 x 8, so a flattened width of 32 shows that it was drawn at the icon size and
    // not at its own. The rectangle covers it all, so the middle pixel must have exactly the fill
    // colour.
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'>"
                            "<rect width='8' height='8' fill='#204080'/></svg>";
    WriteBytes(dir / "art.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    // Run from the build tree, it finds the reader where the build puts it, with nothing set.
    ::unsetenv("TOVRIN_ARTWORK_READER");
    Result result = run({"flatten", path("art.svg"), path("flat.bmp")});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("flat.bmp").Width(), 32) << "drawn at the icon's size";
    EXPECT_EQ(read("flat.bmp").Pixel(16, 16), RGB(0x20, 0x40, 0x80));

    // A reader named where there is none is missing, and nothing is written.
    std::filesystem::remove(dir / "flat.bmp");
    ::setenv("TOVRIN_ARTWORK_READER", path("no-reader").c_str(), 1);
    // The program sees the variable because the shell and its child inherit this process's
    // environment. It is cleared right after the run, before the checks, so that later tests in
    // this process find the reader again.
    result = run({"flatten", path("art.svg"), path("flat.bmp")});
    ::unsetenv("TOVRIN_ARTWORK_READER");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tovrin-skin: " + path("art.svg") +
                  ": SVG image could not be read: its reader, tovrin-artwork-reader, is missing\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "flat.bmp"));
}

TEST_F(Cli, BadArtworkOptionsAreUsageErrors)
{
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    // None of these files exists. A status of 2 and not 1 therefore also shows that the options
    // are judged before any file is opened. F0F0 is too short, GGGGGG has the right length but no
    // hexadecimal digits, and 256 is one past the top of the range.
    const Case cases[] = {
        {{"flatten", "a.png", "b.bmp", "--matte", "F0F0"},
         "tovrin-skin: --matte wants a colour as RRGGBB, not 'F0F0'\n"},
        {{"flatten", "a.png", "b.bmp", "--matte", "GGGGGG"},
         "tovrin-skin: --matte wants a colour as RRGGBB, not 'GGGGGG'\n"},
        {{"compose", "out.bmp", "a.png", "--threshold", "256"},
         "tovrin-skin: --threshold wants a number from 0 to 255, not '256'\n"},
        {{"compose", "out.bmp", "a.png", "--threshold"}, "tovrin-skin: --threshold wants a value\n"},
        {{"flatten", "a.png"}, ""},
    };
    for (const Case& c : cases) {
        const Result result = run(c.arguments);
        EXPECT_EQ(result.status, 2);
        // Cuts the error text to the length of the expected message, since the usage follows it.
        EXPECT_EQ(result.err.substr(0, std::string(c.message).size()), c.message);
        EXPECT_NE(result.err.find("Usage: tovrin-skin"), std::string::npos);
    }
}

TEST_F(Cli, DashIsStandardInputAndOutput)
{
    const auto file = BmpBuilder {}
                          .size(3, 1)
                          .bitsPerPixel(8)
                          .palette({RGB(255, 0, 0), RGB(0, 255, 0), clBlue})
                          .pixels({0, 1, 2})
                          .build();
    WriteBytes(dir / "in.bmp", file);
    // The first "-" reads in.bmp through standard input, and the second writes through the
    // redirection into piped.bmp.
    Result result = run({"convert", "-", "-"}, path("in.bmp"), path("piped.bmp"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(Pixels(read("piped.bmp")), (std::vector<TColor> {RGB(255, 0, 0), RGB(0, 255, 0), clBlue}));
    EXPECT_EQ(ReadBytes(dir / "piped.bmp"), PlainBytes(read("piped.bmp").SaveToMemory()))
        << "24-bit, as convert writes";

    // Without a path to print, the line begins with "standard input"; the errors below name it the
    // same way.
    result = run({"info", "-"}, path("in.bmp"));
    EXPECT_EQ(result.out,
              "standard input: 3 x 1, 8 bits per pixel, uncompressed, information header, bottom-up, 0 cells\n");

    const TRgbaPicture art = SoftSquare(32, 32);
    WriteBytes(dir / "art.png", RgbaPng(art));
    result = run({"flatten", "-", "-"}, path("art.png"), path("flat.bmp"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("flat.bmp"), FlattenToKey(art));

    Icon(1).SaveToFile(dir / "icon.bmp");
    // The two dashes differ by place: the first is where the skin is written, the second is an
    // icon read from standard input. The width of 64 shows that both icons went in.
    result = run({"compose", "-", path("icon.bmp"), "-"}, path("art.png"), path("skin.bmp"));
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(read("skin.bmp").Width(), 64);

    // An endless standard input is read up to the cap, as a named pipe is, then refused.
    result = run({"info", "-"}, "/dev/zero");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: standard input: Bitmap image is not valid\n");
    // An empty input fails as a short read, with another message than contents that are wrong.
    result = run({"convert", "-", path("out.bmp")}, "/dev/null");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: standard input: Stream read error\n");
}

// A named pipe, as a process substitution gives one, can be read only once: every command reads it so.
TEST_F(Cli, APipeIsReadOnce)
{
    StripOf(2).SaveToFile(dir / "skin.bmp");
    WriteBytes(dir / "art.png", RgbaPng(SoftSquare(32, 32)));
    const std::string pipe = path("pipe");
    struct Case {
        // `fed` names the file that is sent through the pipe, so one name on the command line can
        // stand for a BMP or a PNG.
        std::vector<std::string> call;
        const char* fed;
        std::string out;  // what standard output says
    };
    const Case cases[] = {
        {{"info", pipe},
         "skin.bmp",
         pipe + ": 64 x 32, 24 bits per pixel, uncompressed, information header, bottom-up, 2 cells\n"},
        {{"info", pipe}, "art.png", pipe + ": skin source, 32 x 32, 1 cell, 224 partly transparent pixels\n"},
        {{"check", "--quiet", pipe}, "skin.bmp", pipe + ": 0 findings\n"},
        {{"split", pipe, path("parts")}, "skin.bmp", ""},
        {{"compose", path("composed.bmp"), pipe}, "art.png", ""},
        {{"compose", "--source", path("composed.png"), pipe}, "art.png", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.front() + std::string(" of ") + c.fed);
        // mkfifo fails on a name that exists, and the pipe of the case before is still there.
        std::filesystem::remove(pipe);
        ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
        // The writer feeds the pipe once; a second opening would wait for ever, so time bounds it.
        std::string command = "cat " + Quote(path(c.fed)) + " >" + Quote(pipe) + " & timeout 10 " + Quote(TOVRIN_SKIN);
        for (const std::string& argument : c.call)
            command += " " + Quote(argument);
        // The status is saved at once, because kill would replace it. The kill ends a cat that
        // still waits, for instance when the program gave up without opening the pipe. A second
        // opening that hangs is stopped by timeout, whose own status of 124 then fails the test.
        command += " >" + Quote(path("out.txt")) + " 2>" + Quote(path("err.txt")) +
            " </dev/null; status=$?; kill $! 2>/dev/null; exit $status";
        const int raw = std::system(command.c_str());
        EXPECT_EQ(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, 0) << Slurp(dir / "err.txt");
        EXPECT_EQ(Slurp(dir / "out.txt"), c.out);
    }
    // The output of two cases, checked after the loop because they print nothing on standard
    // output.
    EXPECT_EQ(read("composed.bmp").Width(), 32);
    EXPECT_TRUE(std::filesystem::exists(dir / "parts" / "01-Open.bmp"));
}

// "--" ends the options, as POSIX utilities take it: the names after it may start with a dash.
TEST_F(Cli, TheArgumentsAfterTheEndOfTheOptionsAreNames)
{
    StripOf(2).SaveToFile(dir / "-dash.bmp");
    Icon(0).SaveToFile(dir / "-icon.bmp");
    struct Case {
        std::vector<std::string> call;
        int status;
        std::string out;
        std::string err;
    };
    // After "--", even "--help" is a file to open, and it fails as one. In the convert case
    // -dash.bmp comes before "--" and is still taken as a name. compose adds its usual note, since
    // two icons are fewer than the toolbar has.
    const Case cases[] = {
        {{"info", "--", "-dash.bmp"},
         0,
         "-dash.bmp: 64 x 32, 24 bits per pixel, uncompressed, information header, bottom-up, 2 cells\n",
         ""},
        {{"info", "--", "--help"}, 1, "", "tovrin-skin: Cannot open file \"--help\". No such file or directory\n"},
        {{"check", "--quiet", "--", "-dash.bmp"}, 0, "-dash.bmp: 0 findings\n", ""},
        {{"convert", "-dash.bmp", "--", "-o.bmp"}, 0, "", ""},
        {{"compose", "--", "-two.bmp", "-icon.bmp", "-icon.bmp"},
         0,
         "",
         "tovrin-skin: -two.bmp: note: the skin has 2 icons; the archiver's toolbar has 18\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call.front() + " " + c.call.back());
        // Run inside the folder, as a full path would not start with a dash.
        const Result result = runInDir(c.call);
        EXPECT_EQ(result.status, c.status) << result.err;
        EXPECT_EQ(result.out, c.out);
        EXPECT_EQ(result.err, c.err);
    }
    EXPECT_EQ(read("-o.bmp"), StripOf(2));
    EXPECT_EQ(read("-two.bmp").Width(), 64);
}

TEST_F(Cli, WriteErrorsNameTheirFile)
{
    StripOf(1).SaveToFile(dir / "skin.bmp");
    // Linux's /dev/full opens for writing but fails each write for want of space, so this reaches
    // the error of writing and not that of creating the file. The run below gets the same failure
    // through standard output and must name that instead.
    Result result = run({"convert", path("skin.bmp"), "/dev/full"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: /dev/full: Stream write error. No space left on device\n");
    result = run({"convert", path("skin.bmp"), "-"}, "/dev/null", "/dev/full");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "tovrin-skin: standard output: Stream write error. No space left on device\n");
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full")) << "a device is written to, never replaced";
}

TEST_F(Cli, SkinsTheArchiverDoesNotExpectAreNotedOrWithStrictRefused)
{
    Icon(0).SaveToFile(dir / "a.bmp");
    Icon(1).SaveToFile(dir / "b.bmp");
    // Two icons make a usable skin, so by default it is written, with a note and status 0.
    // --strict gives the same sentence without "note:", exits with 1 and writes nothing.
    Result result = run({"compose", path("five.bmp"), path("a.bmp"), path("b.bmp")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "tovrin-skin: " + path("five.bmp") + ": note: the skin has 2 icons; the archiver's toolbar has 18\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "five.bmp"));
    result = run({"compose", "--strict", path("strict.bmp"), path("a.bmp"), path("b.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "tovrin-skin: " + path("strict.bmp") + ": the skin has 2 icons; the archiver's toolbar has 18\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "strict.bmp"));
    // "-" where the skin is written is standard output.
    result = run({"compose", "-", path("a.bmp"), path("b.bmp")}, "/dev/null", "/dev/null");
    // The skin's bytes go to /dev/null here; what matters is that the note goes to standard error,
    // where it cannot mix with the picture, and that it says "standard output" for a name.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "tovrin-skin: standard output: note: the skin has 2 icons; the archiver's toolbar has 18\n");

    // 70 x 40 holds two whole cells: 64 columns, with 6 to spare on the right and 8 rows to spare
    // below. Each excess gets its own note.
    WriteBytes(dir / "odd.bmp", BmpBuilder {}.size(70, 40).build());
    result = run({"split", path("odd.bmp"), path("icons")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "tovrin-skin: " + path("odd.bmp") +
                  ": note: the picture is 40 pixels high; only its top 32 rows are slots\n"
                  "tovrin-skin: " +
                  path("odd.bmp") + ": note: the last 6 columns are no whole cell and are left out\n");
    EXPECT_EQ(sortedNames("icons"), (std::vector<std::string> {"00-New.bmp", "01-Open.bmp"}));
    result = run({"split", path("odd.bmp"), path("strict"), "--strict"});
    EXPECT_EQ(result.status, 1);
    // Refused before the folder is made, so not even an empty one is left.
    EXPECT_FALSE(std::filesystem::exists(dir / "strict"));

    StripOf(18).SaveToFile(dir / "full.bmp");
    // A skin of exactly 18 slots gives nothing to note, so --strict lets it through.
    result = run({"split", "--strict", path("full.bmp"), path("full")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
}

TEST_F(Cli, PlainNamesHaveNoSpaces)
{
    // Twelve slots are enough to reach slot 10, whose usual name, Virus Scan, has a space.
    StripOf(12).SaveToFile(dir / "skin.bmp");
    ASSERT_EQ(run({"split", "--plain-names", path("skin.bmp"), path("icons")}).status, 0);
    const auto names = sortedNames("icons");
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[10], "10-Virus-Scan.bmp");
    EXPECT_EQ(names[11], "11-Test.bmp");
    for (const std::string& name : names)
        EXPECT_EQ(name.find(' '), std::string::npos) << name;
}

// A 22 × 22 square at (5, 5): blue, in a one-pixel ring blended half with the key when `halo`.
TBitmap HaloIcon(int index, bool halo)
{
    // The larger square is filled first and the smaller one over it, which leaves the one-pixel
    // ring: 22² - 20² = 84 pixels, the number check reports. The blend with the key (255, 0, 255)
    // is rounded for index 1 to (132, 20, 228). Without a halo both squares have the same colour
    // and no ring is seen.
    TBitmap icon = Filled(clFuchsia, 32, 32);
    const TColor colour = RGB(std::uint8_t(index * 10), 40, 200);
    icon.SetBrushColor(halo ? RGB(std::uint8_t((index * 10 + 255) / 2), 20, 228) : colour);
    icon.FillRect({5, 5, 27, 27});
    icon.SetBrushColor(colour);
    icon.FillRect({6, 6, 26, 26});
    return icon;
}

// The skin of the story: 18 icons, 12 of them with a pink halo.
TBitmap HaloSkin()
{
    TBitmap strip;
    strip.SetSize(32 * 18, 32);
    for (int index = 0; index < 18; ++index) {
        // Every third slot from 0 on is clean, six of them, and so the haloed ones run from slot 1
        // to slot 17.
        const TBitmap icon = HaloIcon(index, index % 3 != 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                strip.SetPixel(32 * index + x, y, icon.Pixel(x, y));
    }
    return strip;
}

TEST_F(Cli, CheckFlagsTheHaloSkinAndPassesItAfterDefringe)
{
    HaloSkin().SaveToFile(dir / "halo.bmp");
    Result result = run({"check", path("halo.bmp")});
    EXPECT_EQ(result.status, 1);
    std::istringstream lines(result.out);
    std::vector<std::string> all;
    for (std::string line; std::getline(lines, line);)
        all.push_back(line);
    // One line for each haloed slot, none for the clean ones. The positions go along the ring's
    // top row, and only the first three are written out.
    ASSERT_EQ(all.size(), 12u) << result.out;
    EXPECT_EQ(all[0], path("halo.bmp") + ": slot 1 (Open): 84 fringe pixels at (5, 5), (6, 5), (7, 5), ...");
    EXPECT_EQ(all[11], path("halo.bmp") + ": slot 17 (Exit): 84 fringe pixels at (5, 5), (6, 5), (7, 5), ...");

    // --quiet gives a single count for the file and leaves the status as it was.
    result = run({"check", "--quiet", path("halo.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, path("halo.bmp") + ": 12 findings\n");

    ASSERT_EQ(run({"defringe", path("halo.bmp"), path("mended.bmp")}).status, 0);
    result = run({"check", path("mended.bmp")});
    EXPECT_EQ(result.status, 0) << result.out;
    EXPECT_EQ(result.out, "");
    // The mend is the imaging core's, slot by slot, over the default matte.
    TImageList slots(32, 32);
    // The list cuts the wide strip into its 32-pixel slots, so one call adds all 18. Each is then
    // mended in place, clean ones included, which must leave those unchanged for check to pass.
    slots.AddMasked(HaloSkin(), clFuchsia);
    for (int slot = 0; slot < 18; ++slot)
        DefringeIcon(slots, slot, RGB(240, 240, 240));
    TBitmap expected;
    ComposeStrip(&expected, &slots, clFuchsia);
    EXPECT_EQ(read("mended.bmp"), expected);
}

// What a command prints is its result: text that standard output does not take fails the command
// as a picture written to it does, and a check that failed already keeps its own status.
TEST_F(Cli, OutputThatStandardOutputDoesNotTakeFailsTheCommand)
{
    HaloSkin().SaveToFile(dir / "halo.bmp");
    StripOf(2).SaveToFile(dir / "skin.bmp");
    struct Case {
        std::vector<std::string> call;
        int status;
    };
    // `status` is what the failed output must lead to. The check with --fail-on none would
    // otherwise exit with 0; the one with a missing file would exit with 2 and must still do so,
    // not drop to 1. The convert case sends a picture where the others send text.
    const Case cases[] = {
        {{"info", path("skin.bmp")}, 1},
        {{"check", "--fail-on", "none", "--quiet", path("halo.bmp")}, 1},
        {{"check", path("halo.bmp")}, 1},
        {{"check", path("halo.bmp"), path("missing.bmp")}, 2},
        {{"--help"}, 1},
        {{"--version"}, 1},
        {{"--bash-completion"}, 1},
        {{"info", "--help"}, 1},
        {{"convert", path("skin.bmp"), "-"}, 1},
    };
    // A device with no room and a descriptor that is not open fail for different reasons, and the
    // message must give the right one.
    const std::pair<const char*, const char*> outputs[] = {
        {">/dev/full", "No space left on device"},
        {">&-", "Bad file descriptor"},
    };
    for (const auto& [output, reason] : outputs)
        for (const Case& c : cases) {
            SCOPED_TRACE(c.call.front() + std::string(" ") + output);
            const Result result = runWithOutput(c.call, output);
            EXPECT_EQ(result.status, c.status);
            const std::string said = std::string("tovrin-skin: standard output: Stream write error. ") + reason + "\n";
            // Only the end is compared, since a missing file has been reported on the same stream
            // before it.
            EXPECT_TRUE(result.err.ends_with(said)) << result.err;
        }
}

TEST_F(Cli, CheckNamesEveryKindOfFinding)
{
    // Slot 0 gets a green square with two separate holes of key colour and one pixel almost of
    // that colour. Slots 1 and 2 are left as plain key colour, so they are empty.
    TBitmap icons = Filled(clFuchsia, 96, 32);
    icons.SetBrushColor(RGB(0, 120, 0));
    icons.FillRect({4, 4, 28, 28});
    icons.SetPixel(10, 10, clFuchsia);
    icons.SetPixel(12, 10, clFuchsia);
    icons.SetPixel(20, 20, RGB(250, 5, 250));
    const std::string text = "no picture, only a line of text";
    WriteBytes(dir / "bad.bmp", std::vector<std::uint8_t>(text.begin(), text.end()));
    icons.SaveToFile(dir / "kinds.bmp");
    // The unreadable second file sets the status to 2, above the 1 that the findings alone would
    // give, and the first file is still reported in full.
    Result result = run({"check", path("kinds.bmp"), path("bad.bmp")});
    EXPECT_EQ(result.status, 2) << "a skin that cannot be read";
    // Holes are a note by default, as artwork may have them on purpose; the near-key pixel and the
    // empty slots are findings. The holes of one slot share one line.
    EXPECT_EQ(result.out,
              path("kinds.bmp") + ": slot 0 (New): 1 near-key pixel at (20, 20)\n" + path("kinds.bmp") +
                  ": slot 0 (New): note: 2 holes of 2 pixels at (10, 10), (12, 10)\n" + path("kinds.bmp") +
                  ": slot 1 (Open): empty\n" + path("kinds.bmp") + ": slot 2 (Favorites): empty\n");
    EXPECT_EQ(result.err, "tovrin-skin: " + path("bad.bmp") + ": Bitmap image is not valid\n");

    // The gate fails only on the kinds it is told; the others are notes.
    struct Case {
        std::vector<std::string> options;
        int status;
        std::string quiet;
    };
    // The file yields four reports: one near-key, one of holes and two empty. The options only
    // move them between findings and notes, so the two numbers add up to four each time, and the
    // status is 1 when any finding is left.
    const Case gates[] = {
        {{}, 1, "3 findings, 1 note"},
        {{"--fail-on", "holes"}, 1, "1 finding, 3 notes"},
        {{"--fail-on", "fringe"}, 0, "0 findings, 4 notes"},
        {{"--fail-on", "none"}, 0, "0 findings, 4 notes"},
        {{"--fail-on", "near-key,holes,empty,fringe"}, 1, "4 findings"},
    };
    for (const Case& c : gates) {
        std::vector<std::string> arguments = {"check", "--quiet", path("kinds.bmp")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        result = run(arguments);
        EXPECT_EQ(result.status, c.status) << c.quiet;
        EXPECT_EQ(result.out, path("kinds.bmp") + ": " + c.quiet + "\n");
    }
    // One unknown kind refuses the whole list, even though fringe is a good one.
    result = run({"check", path("kinds.bmp"), "--fail-on", "fringe,pink"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err.substr(0, result.err.find('\n')),
              "tovrin-skin: --fail-on wants kinds from fringe, near-key, holes, empty, cut-short and contrast, or "
              "none, not "
              "'fringe,pink'");

    // The near-key pixel becomes exactly the key colour and so transparent.
    ASSERT_EQ(run({"defringe", "--snap-near-key", path("kinds.bmp"), path("snapped.bmp")}).status, 0);
    EXPECT_EQ(read("snapped.bmp").Pixel(20, 20), clFuchsia);
    EXPECT_EQ(run({"check"}).status, 2);
}

// A skin cut short inside its pixels loads with them black, and info and check say so; check
// fails on it unless told otherwise.
TEST_F(Cli, ACutShortSkinIsSaidToBeSo)
{
    std::vector<std::uint8_t> file = PlainBytes(StripOf(18).SaveToMemory());
    // Just the 14-byte file header and the 40-byte information header, so the size is known but
    // all the pixels are missing.
    file.resize(14 + 40);
    WriteBytes(dir / "header.bmp", file);
    file = PlainBytes(StripOf(18).SaveToMemory());
    // A row takes 576 * 3 = 1728 bytes, already a multiple of four, so there is no padding. The
    // 100 bytes over are part of a row, and a part counts as missing: 32 - 10 = 22.
    file.resize(14 + 40 + 10 * 576 * 3 + 100);  // ten whole rows and part of the eleventh
    WriteBytes(dir / "part.bmp", file);
    Result result = run({"info", path("header.bmp"), path("part.bmp")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out,
              path("header.bmp") +
                  ": 576 x 32, 24 bits per pixel, uncompressed, information header, bottom-up, 18 cells, cut short: 32 "
                  "of 32 rows missing\n" +
                  path("part.bmp") +
                  ": 576 x 32, 24 bits per pixel, uncompressed, information header, bottom-up, 18 cells, cut short: 22 "
                  "of 32 rows missing\n");

    result = run({"check", path("header.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, path("header.bmp") + ": cut short: 32 of 32 rows missing\n");
    // Being cut short is then one more note, like any other kind left out of --fail-on.
    result = run({"check", "--quiet", "--fail-on", "fringe", path("header.bmp")});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, path("header.bmp") + ": 0 findings, 1 note\n");
    result = run({"check", "--fail-on", "cut-short", path("part.bmp")});
    EXPECT_EQ(result.status, 1);
    // Only the first line is compared, since the black rows may bring reports of other kinds after
    // it.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), path("part.bmp") + ": cut short: 22 of 32 rows missing");
}

TEST_F(Cli, DefringeSnapsNearKeyPixelsFirstSoThatTheArtworkAroundThemIsMendedToo)
{
    // A near-key stamp inside green artwork, in a ring of green blended with the key: the ring
    // is fringe only once the stamp is transparent.
    const TColor green = RGB(0, 120, 0);
    TBitmap icon = Filled(clFuchsia, 32, 32);
    icon.SetBrushColor(green);
    icon.FillRect({4, 4, 28, 28});
    // 0.6 of (0, 120, 0) with 0.4 of the key (255, 0, 255) is (102, 72, 102). The next fill covers
    // the inside of this 6 x 6 square, which leaves a ring one pixel wide.
    icon.SetBrushColor(RGB(102, 72, 102));  // 0.6 green
    icon.FillRect({13, 13, 19, 19});
    icon.SetBrushColor(RGB(250, 5, 250));
    icon.FillRect({14, 14, 18, 18});
    icon.SaveToFile(dir / "stamp.bmp");
    // The ring is not counted yet because it touches no transparent pixel. Mending the edges
    // before snapping would miss it, and the second check below would then find it.
    Result result = run({"check", "--quiet", path("stamp.bmp")});
    EXPECT_EQ(result.out, path("stamp.bmp") + ": 1 finding\n") << "the stamp, near the key";
    ASSERT_EQ(run({"defringe", "--snap-near-key", path("stamp.bmp"), path("mended.bmp")}).status, 0);
    result = run({"check", path("mended.bmp")});
    EXPECT_EQ(result.status, 0) << result.out;
    // 153 is 0.6 of 255. The key colour's share is replaced by the matte, and the pixel goes from
    // (102, 72, 102) to about (96, 168, 96).
    EXPECT_EQ(read("mended.bmp").Pixel(13, 13), CompositeOverMatte({0, 120, 0, 153}, RGB(240, 240, 240)));
}

TEST_F(Cli, UnflattenRecoversTheAlphaOfAHaloSkin)
{
    HaloSkin().SaveToFile(dir / "halo.bmp");
    Result result = run({"unflatten", path("halo.bmp"), path("source.png")});
    ASSERT_EQ(result.status, 0) << result.err;
    // Twelve haloed icons with 84 ring pixels each give 1008 partly transparent pixels, so just
    // the rings were given alpha and the insides stayed opaque. The text is cut before " partly",
    // which leaves out the settings that follow.
    result = run({"info", path("source.png")});
    EXPECT_EQ(result.out.substr(0, result.out.find(" partly")),
              path("source.png") + ": skin source, 576 x 32, 18 cells, " + std::to_string(12 * 84));
    // Flattened again, for the light toolbar or the dark one, no fringe is left.
    for (const char* matte : {"F0F0F0", "202020"}) {
        ASSERT_EQ(run({"flatten", path("source.png"), path("again.bmp"), "--matte", matte}).status, 0);
        // Limited to fringe, because the same blue may stand out less on one of the toolbars,
        // which is not what is tested here.
        result = run({"check", "--fail-on", "fringe", path("again.bmp")});
        EXPECT_EQ(result.status, 0) << matte << ": " << result.out;
    }
}

// A haloed icon in a picture of 40 × 48, and haloed artwork in the eight columns and sixteen rows
// beyond its one whole cell, which no mend may touch.
TBitmap HaloIconWithMore()
{
    TBitmap picture = Filled(clFuchsia, 40, 48);
    const TBitmap icon = HaloIcon(0, true);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            picture.SetPixel(x, y, icon.Pixel(x, y));
    // One rectangle lies below row 32 and the other to the right of column 32, so neither reaches
    // into the cell. Each is filled with the halo's blend and then, one pixel in, with the plain
    // colour, like the icon itself, so a mend that went too far would change it.
    for (const TRect& ring : {TRect {3, 34, 38, 47}, TRect {33, 4, 40, 28}}) {
        picture.SetBrushColor(RGB(127, 20, 228));
        picture.FillRect(ring);
        picture.SetBrushColor(RGB(0, 40, 200));
        picture.FillRect({ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1});
    }
    return picture;
}

TEST_F(Cli, TheDoctorMendsTheWholeCellsAndNotesWhatLiesBeyond)
{
    HaloIconWithMore().SaveToFile(dir / "more.bmp");
    // The same icon alone in a picture of exactly one cell, to show what the mend of the cell has
    // to be.
    HaloIcon(0, true).SaveToFile(dir / "cell.bmp");
    const std::string noted = "tovrin-skin: " + path("more.bmp") + ": note: ";
    const std::string leftOut = noted + "the picture is 48 pixels high; only its top 32 rows are slots\n" + noted +
        "the last 8 columns are no whole cell and are left out\n";

    Result result = run({"check", path("more.bmp")});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, leftOut);
    // Only the 84 pixels of the whole cell are counted, not the rings outside it.
    EXPECT_EQ(result.out, path("more.bmp") + ": slot 0 (New): 84 fringe pixels at (5, 5), (6, 5), (7, 5), ...\n");

    result = run({"defringe", path("more.bmp"), path("mended.bmp")});
    ASSERT_EQ(result.status, 0) << result.err;
    // The notes differ from those of check because defringe keeps the picture's full size and
    // copies the rest, where check leaves it out.
    EXPECT_EQ(result.err,
              noted +
                  "the picture is 48 pixels high; only its top 32 rows are slots and the rest is "
                  "written as it is\n" +
                  noted + "the last 8 columns are no whole cell and are written as they are\n");
    ASSERT_EQ(run({"defringe", path("cell.bmp"), path("cell-mended.bmp")}).status, 0);
    const TBitmap mended = read("mended.bmp");
    const TBitmap cell = read("cell-mended.bmp");
    const TBitmap given = HaloIconWithMore();
    ASSERT_EQ(mended.Width(), 40);
    ASSERT_EQ(mended.Height(), 48);
    // Inside the cell the result must equal the icon mended alone, so the artwork around it has no
    // influence; outside, it must equal the input. ASSERT stops at the first wrong pixel instead
    // of printing hundreds.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(mended.Pixel(x, y), x < 32 && y < 32 ? cell.Pixel(x, y) : given.Pixel(x, y)) << x << ", " << y;

    // A source has room only for whole slots, so unflatten drops the rest and says so, and the
    // source measures 32 x 32.
    result = run({"unflatten", path("more.bmp"), path("source.png")});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, leftOut);
    result = run({"info", path("source.png")});
    EXPECT_EQ(result.out.substr(0, result.out.find(" partly")),
              path("source.png") + ": skin source, 32 x 32, 1 cell, 84");

    // Both commands turn the notes into a refusal under --strict, although defringe could keep the
    // extra artwork.
    for (const char* command : {"defringe", "unflatten"}) {
        SCOPED_TRACE(command);
        result = run({command, "--strict", path("more.bmp"), path("strict.png")});
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(std::filesystem::exists(dir / "strict.png"));
    }
}

// Only info and check read a file cut short; whatever writes a picture from one refuses it.
TEST_F(Cli, CommandsThatWriteRefuseAFileCutShortRatherThanWriteItsMissingRows)
{
    std::vector<std::uint8_t> file = PlainBytes(HaloSkin().SaveToMemory());
    file.resize(14 + 40 + 10 * 576 * 3 + 100);  // ten whole rows and part of the eleventh
    WriteBytes(dir / "part.bmp", file);
    file = PlainBytes(Filled(RGB(0, 0, 200), 32, 32).SaveToMemory());
    // An icon's row takes 96 bytes. It ends exactly between two rows, unlike the strip, yet both
    // files lack 22 rows and so share one message below.
    file.resize(14 + 40 + 10 * 32 * 3);  // ten whole rows
    WriteBytes(dir / "icon.bmp", file);
    const struct {
        std::vector<std::string> command;
        // `written` is what must not exist afterwards, a folder in the case of split, and
        // `cutShort` is the file the message must name. For compose that is an icon and not the
        // skin.
        std::string written, cutShort;
    } cases[] = {
        {{"defringe", path("part.bmp"), path("out.bmp")}, "out.bmp", "part.bmp"},
        {{"unflatten", path("part.bmp"), path("out.png")}, "out.png", "part.bmp"},
        {{"convert", path("part.bmp"), path("out.bmp")}, "out.bmp", "part.bmp"},
        {{"split", path("part.bmp"), path("parts")}, "parts", "part.bmp"},
        {{"preview", path("part.bmp"), path("out.png")}, "out.png", "part.bmp"},
        {{"compose", path("out.bmp"), path("icon.bmp")}, "out.bmp", "icon.bmp"},
    };
    for (const auto& [command, written, cutShort] : cases) {
        SCOPED_TRACE(command[0]);
        const Result result = run(command);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, "tovrin-skin: " + path(cutShort) + ": cut short: 22 of 32 rows missing\n");
        EXPECT_FALSE(std::filesystem::exists(dir / written));
    }
}

TEST_F(Cli, ABmpWithAlphaIsToldWhatMakesASkinOfIt)
{
    // A disc of blue, transparent around it: as 32-bit pixels whose fourth byte is alpha, and with
    // the same bytes under a version 5 header's alpha mask.
    std::vector<std::uint32_t> disc(32 * 32, 0x00000000);
    // A disc of radius 10 around (16, 16). Outside it the pixels are 0 in all four bytes, so alpha
    // takes both values and cannot be a byte left unused.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if ((x - 16) * (x - 16) + (y - 16) * (y - 16) < 100)
                disc[std::size_t(y * 32 + x)] = 0xFF1E5AC8;
    WriteBytes(dir / "plain.bmp", BmpBuilder {}.size(32, 32).bitsPerPixel(32).pixels(disc).build());
    std::vector<std::uint8_t> masked = BmpBuilder {}
                                           .size(32, 32)
                                           .bitsPerPixel(32)
                                           .headerSize(124)
                                           .bitFields(0xFF0000, 0xFF00, 0xFF)
                                           .pixels(disc)
                                           .build();
    // In a version 5 header the alpha mask is at offset 52, after the red, green and blue ones. It
    // is little-endian, so setting its last byte, at 55, gives the mask its top eight bits.
    masked[14 + 55] = 0xFF;  // the alpha mask, 0xFF000000
    WriteBytes(dir / "masked.bmp", masked);
    for (const char* name : {"plain.bmp", "masked.bmp"}) {
        const std::string told = "tovrin-skin: " + path(name) +
            ": Bitmap image is not valid: it is a BMP with alpha, of which tovrin-skin flatten makes a skin\n";
        // Each would lose the alpha if it read the file as a plain skin, so each refuses it and
        // names flatten as the way.
        const std::vector<std::string> commands[] = {
            {"check", path(name)},
            {"defringe", path(name), path("d.bmp")},
            {"unflatten", path(name), path("u.png")},
            {"preview", path(name), path("p.png")},
            {"convert", path(name), path("c.png")},
            {"split", path(name), path("parts")},
            {"compose", path("s.bmp"), path(name)},
        };
        for (const std::vector<std::string>& command : commands) {
            SCOPED_TRACE(command[0] + " " + name);
            const Result result = run(command);
            EXPECT_NE(result.status, 0);
            EXPECT_EQ(result.err, told);
        }
        // The outputs of all seven commands; flat.bmp is written by the next line, so it is not
        // among them.
        for (const char* written : {"d.bmp", "u.png", "p.png", "c.png", "parts", "s.bmp"})
            EXPECT_FALSE(std::filesystem::exists(dir / written)) << written;
        EXPECT_EQ(run({"flatten", path(name), path("flat.bmp")}).status, 0) << "flatten makes a skin of it";
    }
    // 32-bit pixels whose fourth byte no writer meant as alpha, all 0, or all opaque, are a skin.
    std::vector<std::uint32_t> unused(32 * 32, 0x001E5AC8);
    // One pixel of key colour, to make the picture look like a skin. Pixel (5, 5), read below, has
    // the plain colour.
    unused[0] = 0x00FF00FF;
    std::vector<std::uint32_t> opaque(32 * 32, 0xFF1E5AC8);
    opaque[0] = 0xFFFF00FF;
    WriteBytes(dir / "unused.bmp", BmpBuilder {}.size(32, 32).bitsPerPixel(32).pixels(unused).build());
    WriteBytes(dir / "opaque.bmp", BmpBuilder {}.size(32, 32).bitsPerPixel(32).pixels(opaque).build());
    // Here the fourth byte is the same in all the pixels, so it says nothing and the colours are
    // used as they are.
    for (const char* name : {"unused.bmp", "opaque.bmp"}) {
        SCOPED_TRACE(name);
        const Result result = run({"defringe", path(name), path("d.bmp")});
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.err, "");
        EXPECT_EQ(read("d.bmp").Pixel(5, 5), RGB(0x1E, 0x5A, 0xC8));
    }
}

TEST_F(Cli, PreviewDrawsTheSkinAsAToolbarRow)
{
    StripOf(3).SaveToFile(dir / "skin.bmp");
    struct Case {
        std::vector<std::string> options;
        int scale;
        TColor corner;  // at (0, 0), the background
        TColor checker;  // at (8, 0)
    };
    // The checker's squares are 8 pixels wide, so at scale 1 the pixel at (8, 0) is in the second,
    // grey one. At scale 2 they are 16 wide and the same pixel is still in the first.
    const Case cases[] = {
        {{}, 1, RGB(240, 240, 240), RGB(240, 240, 240)},
        {{"--background", "dark"}, 1, RGB(32, 32, 32), RGB(32, 32, 32)},
        {{"--background", "checker", "--scale", "2"}, 2, RGB(255, 255, 255), RGB(255, 255, 255)},
        {{"--background", "checker"}, 1, RGB(255, 255, 255), RGB(204, 204, 204)},
        {{"--background", "102030"}, 1, RGB(0x10, 0x20, 0x30), RGB(0x10, 0x20, 0x30)},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = {"preview", path("skin.bmp"), path("row.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Result result = run(arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        const TRgbaPicture row = DecodePng(ReadBytes(dir / "row.png"));
        // Each icon sits in a field of 40 x 40 with a margin of 4 around it, and --scale
        // multiplies everything.
        ASSERT_EQ(row.Width(), 3 * 40 * c.scale);
        ASSERT_EQ(row.Height(), 40 * c.scale);
        EXPECT_EQ(row.Pixel(0, 0), OpaqueRgba(c.corner));
        EXPECT_EQ(row.Pixel(8, 0), OpaqueRgba(c.checker));
        // The icons' transparent corner shows the background; their colour is their own.
        EXPECT_EQ(row.Pixel(4 * c.scale, 4 * c.scale),
                  OpaqueRgba(c.corner == RGB(255, 255, 255) ? RGB(255, 255, 255) : c.corner));
        // The second field starts at 40. Ten pixels into it, less the margin of 4, is the icon's
        // pixel (6, 6), which has the icon's own colour and not its mark or a corner.
        EXPECT_EQ(row.Pixel((40 + 10) * c.scale, 10 * c.scale), OpaqueRgba(Icon(1).Pixel(6, 6)));
    }
    // A scale of 0 and an unknown background are wrong calls, so they give 2 and not 1.
    EXPECT_EQ(run({"preview", path("skin.bmp"), path("x.png"), "--scale", "0"}).status, 2);
    EXPECT_EQ(run({"preview", path("skin.bmp"), path("x.png"), "--background", "pink"}).status, 2);
}

}  // namespace

namespace {

// The words of lines that begin with two spaces and then `lead`, up to the first space.
std::vector<std::string> ListedWords(const std::string& text, const std::string& lead)
{
    std::vector<std::string> words;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("  " + lead, 0) == 0)
            words.push_back(line.substr(2, line.find(' ', 2) - 2));
    std::sort(words.begin(), words.end());
    // unique drops only neighbours, so the sort has to come first; an option listed twice is then
    // kept once.
    words.erase(std::unique(words.begin(), words.end()), words.end());
    return words;
}

// The completion script the program writes, against the commands and options its help lists.
TEST_F(Cli, TheCompletionOffersWhatTheProgramLists)
{
    // The script goes to standard output, from where it is kept in a file for bash to load.
    ASSERT_EQ(run({"--bash-completion"}, "/dev/null", path("completion.bash")).status, 0);
    auto complete = [&](const std::vector<std::string>& words) {
        std::string array;
        for (const std::string& word : words)
            array += " " + Quote(word);
        // Plays the part of bash when Tab is pressed. COMP_WORDS starts with the program's name,
        // so the index of the last word, the one being completed, equals the number of words
        // given. The function fills COMPREPLY, which is printed one entry to a line.
        const std::string script = "cd " + Quote(dir.path().string()) + "; source " + Quote(path("completion.bash")) +
            "; COMP_WORDS=(tovrin-skin" + array + "); COMP_CWORD=" + std::to_string(words.size()) +
            "; _tovrin_skin; printf '%s\\n' \"${COMPREPLY[@]}\"";
        WriteBytes(dir / "complete.sh", std::vector<std::uint8_t>(script.begin(), script.end()));
        // Run by bash itself, because std::system uses sh, which may know no arrays.
        EXPECT_EQ(std::system(("bash " + Quote(path("complete.sh")) + " >" + Quote(path("words.txt"))).c_str()), 0);
        std::vector<std::string> offered;
        std::istringstream lines(Slurp(dir / "words.txt"));
        // With nothing to offer, printf still prints one empty line, so empty lines are dropped.
        for (std::string line; std::getline(lines, line);)
            if (!line.empty())
                offered.push_back(line);
        std::sort(offered.begin(), offered.end());
        return offered;
    };

    // Every command the usage lists (a line of its own, a lower-case name first), and help.
    std::vector<std::string> commands;
    for (const std::string& word : ListedWords(run({"--help"}).out, ""))
        if (!word.empty() && std::islower(static_cast<unsigned char>(word[0])) && word.back() != ',')
            commands.push_back(word);
    // Guards the loop below: if the layout of the help changed and no command were recognised, the
    // loop would check nothing and pass.
    ASSERT_GE(commands.size(), 9u);
    std::vector<std::string> first = commands;
    // Offered in first place beside the commands. --bash-completion is not in the list, so the
    // script must not offer it.
    first.insert(first.end(), {"help", "--help", "--version"});
    std::sort(first.begin(), first.end());
    EXPECT_EQ(complete({""}), first);

    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        const Result help = run({command, "--help"});
        ASSERT_EQ(help.status, 0);
        std::vector<std::string> options = ListedWords(help.out, "--");
        // The script offers --help with each command, so it joins the options that the command
        // lists.
        options.push_back("--help");
        std::sort(options.begin(), options.end());
        EXPECT_EQ(complete({command, "--"}), options);
    }
    // All the kinds of finding and "none", as the value of the option before it.
    EXPECT_EQ(complete({"check", "--fail-on", ""}),
              (std::vector<std::string> {"contrast", "cut-short", "empty", "fringe", "holes", "near-key", "none"}));
    EXPECT_EQ(complete({"check", "--toolbar", ""}), (std::vector<std::string> {"dark", "light"}));
    EXPECT_TRUE(complete({"flatten", "--matte", ""}).empty()) << "a colour is no file";
    // After the end of the options, a word that starts with a dash is a name.
    WriteBytes(dir / "-dash.bmp", {1});
    EXPECT_EQ(complete({"info", "--", "-"}), (std::vector<std::string> {"-dash.bmp"}));
    // Here --fail-on is a file name and not an option, so the next word is completed with files,
    // not kinds. The helper's own files were made by earlier calls, and both sides see them.
    EXPECT_EQ(complete({"check", "--", "--fail-on", ""}), sortedNames("."));
}

}  // namespace

namespace {

// The manual page names every command and every option the program's help lists.
TEST_F(Cli, TheManualPageNamesEveryCommandAndOption)
{
    const std::string page = Slurp(TOVRIN_MANUAL_PAGE);
    ASSERT_FALSE(page.empty());
    // The page writes each hyphen of an option as \-, so --matte is looked for as \-\-matte. The
    // step of 2 passes over the backslash just put in and the hyphen after it; a smaller one would
    // find the same hyphen again for ever.
    auto roff = [](std::string text) {
        for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2)
            text.insert(at, "\\");
        return text;
    };
    for (const std::string& word : ListedWords(run({"--help"}).out, "")) {
        // The same filter as in the completion test: keeps command names and drops options, blanks
        // and words that end in a comma.
        if (word.empty() || !std::islower(static_cast<unsigned char>(word[0])) || word.back() == ',')
            continue;
        EXPECT_NE(page.find(".B tovrin-skin " + word + "\n"), std::string::npos) << word << " in the synopsis";
        for (const std::string& option : ListedWords(run({word, "--help"}).out, "--"))
            EXPECT_NE(page.find(roff(option)), std::string::npos) << word << " " << option;
    }
    // Looked for by itself, because the loop takes only words that start with a letter.
    EXPECT_NE(page.find(roff("--bash-completion")), std::string::npos);
}

}  // namespace
