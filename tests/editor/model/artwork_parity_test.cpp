// The same artwork through every road into a skin gives the same pixels: tovrin-skin's flatten
// and compose, the window's import, the theme skin in the window and --from-theme --save, on a
// light and on a dark desktop.

#include "form_fixture.h"

#include "artwork_icon.h"
#include "files.h"
#include "png_builder.h"
#include "program_run.h"

#include <QApplication>
#include <QImage>
#include <QImageWriter>
#include <QPalette>

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

namespace {

// Makes the parent folder first, so a theme's index.theme can be written before its folder exists.
void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is in the
    // file before the next step or another program reads it.
    std::ofstream(file) << text;
}

// Runs a program that must succeed, and says what it said when it did not.
int Succeeds(const QString& program, const QStringList& arguments, const std::filesystem::path& dataDir)
{
    const TProgramRun run = RunProgram(program, arguments, dataDir);
    // ADD_FAILURE records the program's own words but does not leave the function. The status goes
    // back so that the caller's ASSERT_EQ can stop the test before it loads a file that was not
    // written.
    if (run.status != 0)
        ADD_FAILURE() << program.toStdString() << ": " << run.err;
    return run.status;
}

// Cuts one 32 × 32 icon out of a skin whose icons stand side by side: cell 1 takes columns 32 to
// 63. The strip must be at least 32 * (cell + 1) pixels wide.
TBitmap Cell(const TBitmap& strip, int cell)
{
    TBitmap icon;
    icon.SetSize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon.SetPixel(x, y, strip.Pixel(32 * cell + x, y));
    return icon;
}

// 40 × 40 artwork whose colour runs across and whose alpha falls off either side of the middle.
QImage SoftBand()
{
    // A QImage made by size starts with undefined pixels, so the loop has to set each one. Green
    // runs from 0 to 234; alpha is 255 at column 20, 75 at column 0 and 84 at column 39, so the
    // edges are half clear and none is fully clear.
    QImage soft(40, 40, QImage::Format_ARGB32);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            soft.setPixelColor(x, y, QColor(200, 6 * x, 40, std::clamp(255 - 9 * std::abs(x - 20), 0, 255)));
    return soft;
}

QPalette DarkDesktop()
{
    QPalette palette;
    // Dark faces here and light text below; roles not named in the two loops stay as the default
    // palette has them.
    for (const QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        palette.setColor(role, QColor(35, 35, 38));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        palette.setColor(role, QColor(230, 230, 230));
    return palette;
}

// Gives each test a fresh folder with the same two pictures in two forms: as the New and Open
// icons of a theme called parity, and as loose files for flatten, compose and import. The
// environment and the palette belong to the whole process, so they are set per test and dealt with
// again in TearDown.
class ArtworkParity : public ::testing::Test {
protected:
    void SetUp() override
    {
        // New is drawn only at 48 × 48, so every road scales it; Open is 32 × 32 already.
        const auto theme = dir / "icons" / "parity";
        WriteText(theme / "index.theme",
                  "[Icon Theme]\nName=Parity\nDirectories=32x32/actions,48x48/actions\n\n"
                  "[32x32/actions]\nSize=32\nType=Fixed\n\n[48x48/actions]\nSize=48\nType=Fixed\n");
        // WriteText made only the theme's own folder, not the two size folders that index.theme
        // lists.
        std::filesystem::create_directories(theme / "48x48" / "actions");
        std::filesystem::create_directories(theme / "32x32" / "actions");
        WriteBytes(theme / "48x48" / "actions" / "document-new.png", RgbaPng(artwork[0]));
        WriteBytes(theme / "32x32" / "actions" / "document-open.png", RgbaPng(artwork[1]));
        for (int index = 0; index < 2; ++index) {
            // Written from the same artwork as the theme's icons, as 00-art.png and 01-art.png, so
            // a difference between roads cannot come from their input.
            files[index] = dir / ("0" + std::to_string(index) + "-art.png");
            WriteBytes(files[index], RgbaPng(artwork[index]));
        }
        // Both variables point into the temporary folder, so a search that follows them finds
        // icons/parity there and not the themes of the machine.
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir.path().string()));
        qputenv("HOME", QByteArray::fromStdString(dir.path().string()));
    }
    // Runs even when an ASSERT has left the test body early, so a dark palette does not carry over
    // into the next test.
    void TearDown() override
    {
        qunsetenv("XDG_DATA_DIRS");
        qputenv("HOME", home);
        QApplication::setPalette(QPalette());
    }
    QString path(const std::string& name) const { return QString::fromStdString((dir / name).string()); }

    TempDir dir;
    // Read while the fixture is constructed, which is before SetUp replaces HOME; TearDown puts
    // this value back.
    QByteArray home = qgetenv("HOME");
    // One picture that has to be scaled to 32 × 32 and one that already fits.
    const TRgbaPicture artwork[2] = {SoftArtwork(48, {220, 0, 40, 255}), SoftArtwork(32, {20, 0, 200, 255})};
    std::filesystem::path files[2];
};

TEST_F(ArtworkParity, EveryRoadGivesTheSamePixelsOnEveryDesktop)
{
    // The reference is made in this process with default settings. Each road then adds its name
    // and two icons to the list, and the comparison waits until the end, so one run names each
    // road that differs.
    const TBitmap expected[2] = {IconFromArtwork(artwork[0], TArtworkSettings {}),
                                 IconFromArtwork(artwork[1], TArtworkSettings {})};

    // The command line and the headless theme skin do not depend on the desktop.
    std::vector<std::pair<std::string, std::array<TBitmap, 2>>> roads;
    std::array<TBitmap, 2> flattened;
    for (int index = 0; index < 2; ++index) {
        const QString out = path("flat" + std::to_string(index) + ".bmp");
        ASSERT_EQ(Succeeds(TOVRIN_SKIN, {"flatten", QString::fromStdString(files[index].string()), out, "--scale"},
                           dir.path()),
                  0);
        flattened[std::size_t(index)].LoadFromFile(out.toStdString());
    }
    roads.emplace_back("tovrin-skin flatten", flattened);
    // The order of the files is the order of the cells: files[0] becomes cell 0 and files[1] cell
    // 1.
    ASSERT_EQ(Succeeds(TOVRIN_SKIN,
                       {"compose", path("composed.bmp"), QString::fromStdString(files[0].string()),
                        QString::fromStdString(files[1].string()), "--scale"},
                       dir.path()),
              0);
    TBitmap composed;
    composed.LoadFromFile(dir / "composed.bmp");
    roads.emplace_back("tovrin-skin compose", std::array<TBitmap, 2> {Cell(composed, 0), Cell(composed, 1)});
    ASSERT_EQ(Succeeds(TOVRIN_SKIN_BUILDER, {"--from-theme", "parity", "--save", path("theme.bmp")}, dir.path()), 0);
    TBitmap headless;
    headless.LoadFromFile(dir / "theme.bmp");
    roads.emplace_back("--from-theme --save", std::array<TBitmap, 2> {Cell(headless, 0), Cell(headless, 1)});

    for (const auto& [desktop, palette] :
         {std::pair {"light desktop", QPalette()}, std::pair {"dark desktop", DarkDesktop()}}) {
        // Set before the forms below are built, so that they come up under this palette from the
        // start.
        QApplication::setPalette(palette);
        {
            // Declared before the form, so it is destroyed after it; the form is never left with
            // dialogs that are gone.
            ScriptedDialogs dialogs;
            TMainForm form(dialogs);
            // The answer has to be queued before the import asks. It is the window's counterpart
            // of --scale, and one is enough because only the 48 × 48 picture needs scaling.
            dialogs.reply("Scale");
            form.Commands.ImportArtworkFiles(0, {files[0].string(), files[1].string()});
            ASSERT_EQ(form.ImageList.Count(), 2) << desktop;
            roads.emplace_back(
                std::string("the window's import, ") + desktop,
                std::array<TBitmap, 2> {RenderSlotIcon(form.ImageList, 0), RenderSlotIcon(form.ImageList, 1)});
        }
        {
            ScriptedDialogs dialogs;
            TMainForm form(dialogs);
            form.Commands.LoadThemeSkin("parity");
            // The skin has 18 slots although the theme draws only two icons; New and Open are
            // slots 0 and 1, the ones compared.
            ASSERT_EQ(form.ImageList.Count(), 18) << desktop;
            roads.emplace_back(
                std::string("the theme skin in the window, ") + desktop,
                std::array<TBitmap, 2> {RenderSlotIcon(form.ImageList, 0), RenderSlotIcon(form.ImageList, 1)});
        }
    }

    for (const auto& [road, icons] : roads)
        for (int index = 0; index < 2; ++index) {
            // Counting first gives one failure per icon, with a number from 1 to 1024, instead of
            // one failure per pixel.
            int differing = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differing += icons[std::size_t(index)].Pixel(x, y) != expected[index].Pixel(x, y);
            EXPECT_EQ(differing, 0) << road << ", artwork " << index << " (" << artwork[index].Width()
                                    << " pixels wide)";
        }
}

}  // namespace

namespace {

// A source flattened with the same settings gives the same skin file on every road: the window's
// re-flatten and Save, tovrin-skin flatten of the window's source and of the headless theme's, and
// --from-theme --save with those settings.
TEST_F(ArtworkParity, ASourceFlattensToTheSameSkinFileOnEveryRoad)
{
    // Each entry pairs a name with the command-line form of the window's settings. The name also
    // picks the window's command below and starts the output file names, so the second round
    // cannot read the first round's files.
    const std::pair<const char*, QStringList> settings[] = {
        {"dark", {"--matte", "202020"}},
        {"custom", {"--matte", "00805A", "--threshold", "60"}},
    };
    for (const auto& [name, options] : settings) {
        SCOPED_TRACE(name);
        const std::string tag(name);
        std::vector<std::pair<std::string, std::vector<std::uint8_t>>> skins;
        {
            ScriptedDialogs dialogs;
            TMainForm form(dialogs);
            form.Commands.LoadThemeSkin("parity");
            // The same values as the custom options: 0, 0x80, 0x5A is the matte 00805A, and 60 the
            // threshold.
            dialogs.settle(TArtworkSettings {RGB(0, 0x80, 0x5A), 60});
            if (tag == "dark")
                form.Commands.FlattenForDarkToolbar();
            else
                form.Commands.EditArtworkSettings();
            // Each save takes the file name queued just before it: first the skin, then the source
            // that flatten reads below.
            dialogs.choose((dir / (tag + "-window.bmp")).string());
            form.bnSave->click();
            dialogs.choose((dir / (tag + "-window.png")).string());
            ASSERT_TRUE(form.Commands.SaveSource());
            // The text after << is evaluated only when the assertion fails, so messages[0] is not
            // touched while the list is empty.
            ASSERT_TRUE(dialogs.messages.empty()) << dialogs.messages[0].text;
            skins.emplace_back("the window", ReadBytes(dir / (tag + "-window.bmp")));
        }
        // No matte or threshold is passed, so the result can match only if the settings come from
        // the saved source itself.
        ASSERT_EQ(Succeeds(TOVRIN_SKIN, {"flatten", path(tag + "-window.png"), path(tag + "-kept.bmp")}, dir.path()),
                  0);
        skins.emplace_back("flatten of the window's source, its kept settings", ReadBytes(dir / (tag + "-kept.bmp")));

        ASSERT_EQ(Succeeds(TOVRIN_SKIN_BUILDER,
                           QStringList {"--from-theme", "parity", "--save", path(tag + "-headless.bmp")} + options,
                           dir.path()),
                  0);
        skins.emplace_back("--from-theme --save", ReadBytes(dir / (tag + "-headless.bmp")));
        // The source is saved without the options; they are given to the flatten that follows.
        ASSERT_EQ(Succeeds(TOVRIN_SKIN_BUILDER, {"--from-theme", "parity", "--save-source", path(tag + "-theme.png")},
                           dir.path()),
                  0);
        ASSERT_EQ(Succeeds(TOVRIN_SKIN,
                           QStringList {"flatten", path(tag + "-theme.png"), path(tag + "-theme.bmp")} + options,
                           dir.path()),
                  0);
        skins.emplace_back("flatten of --save-source", ReadBytes(dir / (tag + "-theme.bmp")));

        // Without this, roads that all gave empty files would compare as equal.
        ASSERT_FALSE(skins.front().second.empty());
        for (const auto& [road, bytes] : skins)
            EXPECT_EQ(bytes, skins.front().second) << road;
    }
}

}  // namespace

namespace {

// tovrin-skin reads every kind the window reads, through the same reader, to the same pixels.
TEST_F(ArtworkParity, TheCommandLineReadsEveryKindTheWindowReads)
{
    const QImage soft = SoftBand();
    const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64' viewBox='0 0 64 64'>"
                            "<circle cx='32' cy='32' r='25' fill='#c04020' fill-opacity='0.7'/></svg>";
    WriteBytes(dir / "art.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    std::vector<std::string> kinds = {"art.svg"};
    // Formats this Qt cannot write are left out. What JPEG loses in colour and alpha does not
    // matter, since both sides read the same file.
    for (const char* format : {"ico", "gif", "jpg", "webp"})
        if (QImageWriter::supportedImageFormats().contains(format) &&
            soft.save(path(std::string("art.") + format), format))
            kinds.push_back(std::string("art.") + format);
    // Three of the four picture formats must have been written, so the test cannot pass on the SVG
    // alone.
    ASSERT_GE(kinds.size(), 4u) << "SVG, ICO, GIF and JPEG at least";
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(Succeeds(TOVRIN_SKIN, {"flatten", path(kind), path("cli.bmp"), "--scale"}, dir.path()), 0);
        TBitmap cli;
        cli.LoadFromFile(dir / "cli.bmp");
        ScriptedDialogs dialogs;
        TMainForm form(dialogs);
        // The 40 × 40 pictures do not fit a slot and need the answer; the SVG is a drawing that
        // can be rendered at 32 × 32, so none is queued for it.
        if (kind != "art.svg")
            dialogs.reply("Scale");
        form.Commands.ImportArtworkFiles(0, {(dir / kind).string()});
        ASSERT_EQ(form.ImageList.Count(), 1);
        EXPECT_EQ(Pixels(cli), Pixels(RenderSlotIcon(form.ImageList, 0)));
    }
}

}  // namespace

namespace {

// A file whose name says another kind than its bytes is read as its bytes say, to the same pixels
// on every road: tovrin-skin, the window's import and a theme skin.
TEST_F(ArtworkParity, AMisnamedFileIsReadAsItsBytesSayOnEveryRoad)
{
    ASSERT_TRUE(SoftBand().save(path("art.jpg"), "jpeg"));
    WriteBytes(dir / "art.png", RgbaPng(SoftArtwork(40, {10, 160, 30, 255})));
    // Opens with an XML declaration, so the first bytes are not the svg tag itself.
    const std::string svg = "<?xml version='1.0'?>\n<svg xmlns='http://www.w3.org/2000/svg' width='64' height='64'>"
                            "<circle cx='32' cy='32' r='25' fill='#c04020' fill-opacity='0.7'/></svg>";
    WriteBytes(dir / "art.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
    const std::pair<const char*, const char*> misnamed[] = {
        {"art.jpg", "jpeg-named.png"}, {"art.png", "png-named.bmp"}, {"art.svg", "svg-named.png"}};

    // A theme whose New is the JPEG and whose Open is the SVG, both named as PNG.
    const auto theme = dir / "icons" / "misnamed";
    WriteText(theme / "index.theme",
              "[Icon Theme]\nName=Misnamed\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n");
    std::filesystem::create_directories(theme / "32x32" / "actions");
    std::filesystem::copy_file(dir / "art.jpg", theme / "32x32" / "actions" / "document-new.png");
    std::filesystem::copy_file(dir / "art.svg", theme / "32x32" / "actions" / "document-open.png");
    // Run once before the loop: cell 0 of this skin serves the JPEG round and cell 1 the SVG
    // round.
    ASSERT_EQ(Succeeds(TOVRIN_SKIN_BUILDER, {"--from-theme", "misnamed", "--save", path("theme.bmp")}, dir.path()), 0);
    TBitmap themeSkin;
    themeSkin.LoadFromFile(dir / "theme.bmp");

    for (const auto& [named, misnamedCopy] : misnamed) {
        SCOPED_TRACE(misnamedCopy);
        // copy_file throws if the target exists; the three names differ and the folder is new for
        // each test.
        std::filesystem::copy_file(dir / named, dir / misnamedCopy);
        // The correctly named file gives the reference that the command line, the window and the
        // theme are held to.
        ASSERT_EQ(Succeeds(TOVRIN_SKIN, {"flatten", path(named), path("right.bmp"), "--scale"}, dir.path()), 0);
        ASSERT_EQ(Succeeds(TOVRIN_SKIN, {"flatten", path(misnamedCopy), path("cli.bmp"), "--scale"}, dir.path()), 0);
        TBitmap right;
        right.LoadFromFile(dir / "right.bmp");
        TBitmap cli;
        cli.LoadFromFile(dir / "cli.bmp");
        EXPECT_EQ(Pixels(cli), Pixels(right)) << "tovrin-skin";

        ScriptedDialogs dialogs;
        TMainForm form(dialogs);
        if (std::string(named) != "art.svg")
            dialogs.reply("Scale");
        form.Commands.ImportArtworkFiles(0, {(dir / misnamedCopy).string()});
        ASSERT_EQ(form.ImageList.Count(), 1) << (dialogs.messages.empty() ? "" : dialogs.messages[0].text);
        EXPECT_EQ(Pixels(RenderSlotIcon(form.ImageList, 0)), Pixels(right)) << "the window's import";
        // The PNG is not in the theme, so it has no cell to compare.
        if (std::string(named) != "art.png") {
            EXPECT_EQ(Pixels(Cell(themeSkin, std::string(named) == "art.jpg" ? 0 : 1)), Pixels(right)) << "a theme";
        }
    }
}

}  // namespace
