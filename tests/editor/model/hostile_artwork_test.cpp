// Files made to crash, freeze or exhaust a reader, through Import Artwork and through icon themes:
// each ends within seconds with a named error or a skin, and the window and its skin live on.

#include "form_fixture.h"

#include "files.h"
#include "model/icon_theme.h"
#include "picture_limits.h"
#include "program_run.h"
#include "windows/theme_dialog.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QTest>

#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>

namespace {

// Makes the missing parent folders first, so a whole theme tree can be written file by file.
// Binary mode keeps line ends and zero bytes as they are given.
void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// Leaves the svg element open: Svg() closes it, while cut.svg uses it unclosed.
const char* const kSvgHead = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                             "width='32' height='32'>";

std::string Svg(const std::string& body)
{
    return std::string(kSvgHead) + body + "</svg>";
}

// `size` bytes of spaces, gzip-compressed: a small file that unpacks to a huge one.
std::vector<std::uint8_t> GzipOfSpaces(std::size_t size)
{
    // Zeroed before the init call, because zlib reads the allocator fields there and takes null as
    // its default allocators.
    z_stream stream {};
    // 16 + 15: a gzip wrapper around the largest window.
    EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, 16 + 15, 9, Z_DEFAULT_STRATEGY), Z_OK);
    // One block of 1 MiB is fed again for each pass, so the unpacked size never sits in memory.
    // The total is therefore rounded up to whole blocks: 400 MiB takes 400 passes.
    std::vector<std::uint8_t> spaces(std::size_t(1) << 20, ' ');
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> chunk(std::size_t(1) << 16);
    for (std::size_t done = 0; done < size; done += spaces.size()) {
        // Z_FINISH goes with the last block only, since it ends the stream and writes the gzip
        // trailer; no input may follow it.
        const bool last = done + spaces.size() >= size;
        stream.next_in = spaces.data();
        stream.avail_in = uInt(spaces.size());
        // A chunk filled to the brim may mean that more output is waiting, so deflate runs again
        // on the same input until it leaves room. Moving on earlier would lose input or cut off
        // the end of the stream.
        do {
            stream.next_out = chunk.data();
            stream.avail_out = uInt(chunk.size());
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            // Only the part of the chunk that deflate filled is kept.
            out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    return out;
}

class HostileArtwork : public FormTest { };

TEST_F(HostileArtwork, ImportArtworkEndsWithANamedErrorAndKeepsTheSkin)
{
    // Endless references of three kinds: a drawing that embeds itself, two files that embed each
    // other, and two groups within one file that use each other.
    WriteText(dir / "self.svg", Svg("<image xlink:href='self.svg' width='32' height='32'/>"));
    WriteText(dir / "ping.svg", Svg("<image xlink:href='pong.svg' width='32' height='32'/>"));
    WriteText(dir / "pong.svg", Svg("<image xlink:href='ping.svg' width='32' height='32'/>"));
    WriteText(dir / "use.svg", Svg("<g id='a'><use xlink:href='#b'/></g><g id='b'><use xlink:href='#a'/></g>"));
    // Each entity holds ten references to the one before, so &a9; stands for 10^9 copies of a
    // five-letter word: some 5 GB of text from a file of less than a kilobyte.
    std::string entities = "<?xml version='1.0'?><!DOCTYPE svg [<!ENTITY a0 'laugh'>";
    for (int level = 1; level < 10; ++level)
        entities += "<!ENTITY a" + std::to_string(level) + " '" +
            [&] {
                std::string ten;
                for (int i = 0; i < 10; ++i)
                    ten += "&a" + std::to_string(level - 1) + ";";
                return ten;
            }() +
            "'>";
    WriteText(dir / "entities.svg", entities + "]>" + Svg("<text>&a9;</text>"));
    WriteText(dir / "empty.svg", "");
    // Ends in the middle of an attribute's name, with neither element closed.
    WriteText(dir / "cut.svg", std::string(kSvgHead) + "<rect x='1' y='1' wid");
    // The length is given because the bytes include zeros; without it the string would end at the
    // first one and the file would be empty.
    WriteText(dir / "cut.ico", std::string("\0\0\1\0\1\0\x20\x20\0\0\1\0\x20\0", 14));
    WriteBytes(dir / "spaces.svgz", GzipOfSpaces(std::size_t(400) << 20));
    // A folder under a drawing's name: the path exists, but it cannot be read as a file.
    std::filesystem::create_directories(dir / "folder.svg");

    load(StripOf(4, 7));
    // Taken before the first import, both to compare with after an error and to restore after a
    // drawing that reads.
    const auto skin = contents();
    const struct {
        const char* file;
        const char* error;  // the message starts so; nullptr: a skin, no error
    } cases[] = {
        {"self.svg", "SVG image "},
        {"ping.svg", "SVG image "},
        {"use.svg", nullptr},
        {"entities.svg", nullptr},
        {"empty.svg", "SVG image is not valid."},
        {"cut.svg", "SVG image "},
        {"cut.ico", "ICO image "},
        {"spaces.svgz", "SVG image "},
        {"folder.svg", "Cannot open file "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dialogs.messages.clear();
        QElapsedTimer clock;
        clock.start();
        form.Commands.ImportArtworkFiles(0, {(dir / c.file).string()});
        // The reader's own time limit plus five seconds of slack, in milliseconds as elapsed()
        // counts them.
        EXPECT_LT(clock.elapsed(), qint64(kReaderWallSeconds + 5) * 1000) << "it took too long";
        if (dialogs.messages.empty()) {
            // A drawing that reads replaces slot 0 as any artwork would; put the skin back.
            EXPECT_EQ(c.error, nullptr) << "no error";
            EXPECT_EQ(form.ImageList.Count(), 4);
            form.ImageList.SetContents(skin);
            continue;
        }
        ASSERT_EQ(dialogs.messages.size(), 1u);
        const std::string& text = dialogs.messages[0].text;
        // A nullptr case may also be refused, but then the message still has to name the SVG
        // image. Searching with rfind from position 0 finds a match only at the start, so 0 means
        // that the text begins with it.
        if (c.error)
            EXPECT_EQ(text.rfind(c.error, 0), 0u) << text;
        else
            EXPECT_EQ(text.rfind("SVG image ", 0), 0u) << text;
        EXPECT_EQ(contents(), skin) << "the skin is as it was";
    }
}

// The stamp of a theme folder: its index.theme, and one drawing for New.
void WriteTheme(const std::filesystem::path& icons, const std::string& id, const std::string& index,
                const std::string& svg)
{
    WriteText(icons / id / "index.theme", index);
    // An empty `svg` writes no drawing, which leaves a theme with nothing but what it inherits.
    if (!svg.empty())
        WriteText(icons / id / "scalable" / "actions" / "document-new.svg", svg);
}

TEST_F(HostileArtwork, ThemesEndWithASkinAndSayWhatTheyCouldNotRead)
{
    const auto icons = dir / "icons";
    // Starts within the [Icon Theme] section and ends within the folder's own, so the callers put
    // Name and Inherits before it and the Size line after it.
    const std::string scalable =
        "Directories=scalable/actions\n\n[scalable/actions]\nType=Scalable\nMinSize=8\nMaxSize=512\n";
    const std::string square = Svg("<rect x='0' y='0' width='32' height='32' fill='#2040c0'/>");
    // A chain of 20,000 themes, each inheriting the next.
    for (int link = 0; link < 20000; ++link)
        WriteText(icons / ("chain" + std::to_string(link)) / "index.theme",
                  "[Icon Theme]\nName=Chain " + std::to_string(link) + "\nInherits=chain" + std::to_string(link + 1) +
                      "\nDirectories=none\n");
    // Ten thousand parents in one line, none of which exists.
    std::string many = "[Icon Theme]\nName=Many\nDirectories=none\nInherits=";
    for (int name = 0; name < 10000; ++name)
        many += (name ? "," : "") + std::string("missing") + std::to_string(name);
    WriteTheme(icons, "many", many + "\n", "");
    // The next two declare sizes far above and far below 32, while the range from 8 to 512 takes
    // 32 in.
    WriteTheme(icons, "huge", "[Icon Theme]\nName=Huge\n" + scalable + "Size=16000\n", square);
    WriteTheme(icons, "small", "[Icon Theme]\nName=Small\n" + scalable + "Size=16\n", square);
    WriteTheme(icons, "self", "[Icon Theme]\nName=Self\nInherits=self\n" + scalable + "Size=32\n", square);
    // This one has no drawing and has to find it in yang, which inherits back: the search must
    // follow the ring far enough to reach the drawing and still come to an end.
    WriteTheme(icons, "ying", "[Icon Theme]\nName=Ying\nInherits=yang\n" + scalable + "Size=32\n", "");
    WriteTheme(icons, "yang", "[Icon Theme]\nName=Yang\nInherits=ying\n" + scalable + "Size=32\n", square);
    // The drawing embeds itself, so the theme is found but its picture cannot be read.
    WriteTheme(icons, "crash", "[Icon Theme]\nName=Crash\n" + scalable + "Size=32\n",
               Svg("<image xlink:href='document-new.svg' width='32' height='32'/>"));
    const QStringList paths {QString::fromStdString(icons.string())};

    const struct {
        const char* theme;
        bool drawsNew;  // New comes from the theme's drawing, sharp at 32 × 32
    } cases[] = {
        {"chain0", false}, {"many", false}, {"huge", true}, {"small", true}, {"self", true}, {"ying", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.theme);
        QElapsedTimer clock;
        clock.start();
        const TThemeSkin skin = BuildThemeSkin(c.theme, paths, TArtworkSettings {});
        EXPECT_LT(clock.elapsed(), qint64(kThemeReadingSeconds) * 1000) << "it took too long";
        // A skin has all 18 icons even when the theme supplied none of them.
        ASSERT_EQ(skin.icons.size(), 18u);
        // The missing list holds slot indices, and New is slot 0.
        const bool newMissing = std::find(skin.missing.begin(), skin.missing.end(), 0) != skin.missing.end();
        std::string unreadable;
        for (const std::string& why : skin.unreadable)
            unreadable += why + "\n";
        EXPECT_EQ(newMissing, !c.drawsNew) << unreadable;
        if (c.drawsNew) {
            // Drawn at 32 × 32 whatever size the folder declares: sharp to its edges.
            EXPECT_EQ(skin.icons[0].Pixel(0, 0), RGB(0x20, 0x40, 0xC0));
            // The square covers the whole drawing, so the far corner has the plain fill #2040c0
            // too; a picture set smaller within the icon would show another colour here.
            EXPECT_EQ(skin.icons[0].Pixel(31, 31), RGB(0x20, 0x40, 0xC0));
        }
    }
    // New and Add both name document-new; each says which file failed and why.
    const TThemeSkin crashed = BuildThemeSkin("crash", paths, TArtworkSettings {});
    // Stops the test before the two entries are indexed below.
    ASSERT_EQ(crashed.unreadable.size(), 2u);
    const std::string file = (icons / "crash" / "scalable" / "actions" / "document-new.svg").string();
    EXPECT_EQ(crashed.unreadable[0].rfind("New: " + file + ": SVG image ", 0), 0u) << crashed.unreadable[0];
    EXPECT_EQ(crashed.unreadable[1].rfind("Add: " + file + ": SVG image ", 0), 0u) << crashed.unreadable[1];

    // The window's --save says it too, and still writes the skin.
    const TProgramRun run = RunProgram(
        TOVRIN_SKIN_BUILDER, {"--from-theme", "crash", "--save", QString::fromStdString((dir / "crash.bmp").string())},
        dir.path());
    // Artwork that cannot be read is a note on the error output, not a failure, so the status
    // stays 0.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("note: New: "), std::string::npos) << run.err;
    EXPECT_TRUE(std::filesystem::exists(dir / "crash.bmp"));
}

TEST_F(HostileArtwork, TheThemeDialogSurvivesAThemeThatCrashesTheReader)
{
    // Sorted first, so the dialog reads it at once.
    const auto icons = dir / "icons";
    WriteTheme(icons, "crash",
               "[Icon Theme]\nName=A Crash\nDirectories=scalable/actions\n\n[scalable/actions]\nSize=32\n"
               "Type=Scalable\nMinSize=8\nMaxSize=512\n",
               Svg("<image xlink:href='document-new.svg' width='32' height='32'/>"));
    TIconThemeDialog dialog({QString::fromStdString(icons.string())}, TArtworkSettings {});
    ASSERT_EQ(dialog.Theme(), "crash");
    // The wait runs the event loop, so the dialog can finish its reading and then hide the
    // progress display; both must have happened within 60 seconds before the labels are checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsReading() && dialog.Reading->isHidden(); }, 60000));
    EXPECT_TRUE(dialog.Missing->text().contains("New: ")) << dialog.Missing->text().toStdString();
    EXPECT_TRUE(dialog.Missing->text().contains("SVG image ")) << dialog.Missing->text().toStdString();
    // 18 icons at 40 pixels each make 720: the icon that failed keeps its place in the preview.
    EXPECT_EQ(dialog.Preview->pixmap().width(), 18 * 40);
}

}  // namespace
