/*
 * Checks how an installed icon theme becomes a toolbar skin of 18 slots, by way of BuildThemeSkin,
 * the undoable command, the theme dialog and the command-line program. The fixture writes a few
 * small themes into a temporary folder and points the environment there, so the themes of the
 * machine do not count. BuildThemeSkin is first held against pictures flattened by hand; later
 * tests take its result as the measure for the command and the program. The last part is about
 * dark siblings, whose artwork serves the dark toolbar where it differs from the light.
 */
#include "formats/skin_source_file.h"
#include "matte.h"
#include "model/icon_theme.h"
#include "model/skin_commands.h"
#include "model/theme_siblings.h"
#include "scale.h"
#include "skin_strip.h"
#include "toolbar_skin.h"
#include "windows/theme_dialog.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "program_run.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace {

TRgbaPicture Solid(int size, TRgba colour)
{
    TRgbaPicture picture(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The rim is partly transparent, so the matte and the alpha threshold can show in the
            // flattened icon. The inside keeps its exact colour when opaque, which is why tests
            // sample the pixel at 16, 16.
            const bool rim = x == 0 || y == 0 || x == size - 1 || y == size - 1;
            picture.SetPixel(x, y, rim ? TRgba {colour.red, colour.green, colour.blue, 100} : colour);
        }
    return picture;
}

void WriteText(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement
    // and can be read right after.
    std::ofstream(file) << text;
}

void WriteIcon(const std::filesystem::path& file, const TRgbaPicture& picture)
{
    std::filesystem::create_directories(file.parent_path());
    WriteBytes(file, RgbaPng(picture));
}

// A tiny theme that inherits a parent theme, with PNG and SVG icons for some of the table's names,
// and a cursor theme that is no icon theme, all under DIR/icons as $XDG_DATA_DIRS has them.
class IconThemes : public ::testing::Test {
protected:
    // Runs before each test and leaves five slots with an icon: New, Open, Favorites, Properties
    // and Add. The counts of 13 missing slots in the tests rest on this, so another icon here can
    // change them.
    void SetUp() override
    {
        const auto icons = dir / "icons";
        WriteText(icons / "tiny" / "index.theme",
                  "[Icon Theme]\nName=Tiny Test\nInherits=parent\n"
                  "Directories=32x32/actions,48x48/actions,scalable/actions\n\n"
                  "[32x32/actions]\nSize=32\nType=Fixed\n\n[48x48/actions]\nSize=48\nType=Fixed\n\n"
                  "[scalable/actions]\nSize=32\nMinSize=8\nMaxSize=512\nType=Scalable\n");
        WriteText(icons / "parent" / "index.theme",
                  "[Icon Theme]\nName=Parent\nDirectories=32x32/actions\n\n[32x32/actions]\nSize=32\nType=Fixed\n");
        WriteText(icons / "cursors" / "index.theme", "[Icon Theme]\nName=Cursors Only\nInherits=tiny\n");
        WriteIcon(icons / "tiny" / "32x32" / "actions" / "document-new.png", newIcon);
        // A decoy: Favorites must take bookmark-new instead, although this one already has the
        // right size.
        WriteIcon(icons / "tiny" / "32x32" / "actions" / "emblem-favorite.png", Solid(32, {1, 1, 1, 255}));
        WriteIcon(icons / "tiny" / "48x48" / "actions" / "bookmark-new.png", bookmark);
        // The square covers 4 to 12 of 16 units, so drawn at 32 × 32 it covers 8 to 24. The pixel
        // at 16, 16 is then blue and the one at 2, 2 lies outside.
        WriteText(icons / "tiny" / "scalable" / "actions" / "folder-open.svg",
                  "<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16' viewBox='0 0 16 16'>"
                  "<rect x='4' y='4' width='8' height='8' fill='#1030d0'/></svg>");
        WriteIcon(icons / "parent" / "32x32" / "actions" / "document-properties.png", properties);
        // Another decoy, of the same name as the theme's own New icon but nearly black. It should
        // show only when the theme's own file cannot be read.
        WriteIcon(icons / "parent" / "32x32" / "actions" / "document-new.png", Solid(32, {9, 9, 9, 255}));
        // For the calls that take search paths. The variables set next are for code that works the
        // paths out itself; XDG_DATA_DIRS names the folder above "icons", not "icons" itself.
        paths = {QString::fromStdString(icons.string())};
        qputenv("XDG_DATA_DIRS", QByteArray::fromStdString(dir.path().string()));
        qputenv("HOME", QByteArray::fromStdString(dir.path().string()));
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_DIRS");
        qputenv("HOME", home);
    }

    // "tiny-dark", the dark sibling of "tiny": its only icon of its own is a pale New.
    void WriteDarkSibling() const
    {
        WriteText(dir / "icons" / "tiny-dark" / "index.theme",
                  "[Icon Theme]\nName=Tiny Test Dark\nInherits=tiny\nDirectories=32x32/actions\n\n"
                  "[32x32/actions]\nSize=32\nType=Fixed\n");
        // The pale colour appears in no other picture of the fixture, so finding it proves that
        // the sibling's artwork was used. All other icons reach tiny-dark through tiny and, behind
        // it, parent.
        WriteIcon(dir / "icons" / "tiny-dark" / "32x32" / "actions" / "document-new.png", paleNew);
    }

    TempDir dir;
    // Read when the fixture is constructed, before SetUp changes the variable; TearDown puts this
    // value back.
    QByteArray home = qgetenv("HOME");
    QStringList paths;
    const TRgbaPicture newIcon = Solid(32, {200, 20, 20, 255});
    const TRgbaPicture bookmark = Solid(48, {20, 160, 20, 255});
    const TRgbaPicture properties = Solid(32, {20, 20, 160, 255});
    const TArtworkSettings settings {};
    const TRgbaPicture paleNew = Solid(32, {250, 200, 200, 255});
};

// The dialog's row of the theme `id`, or -1.
int ThemeRow(const TIconThemeDialog& dialog, const QString& id)
{
    // The row is looked up by the folder name kept as the item's data, since the order of the list
    // follows display names and shifts when a test adds a theme.
    for (int at = 0; at < dialog.Themes->count(); ++at)
        if (dialog.Themes->item(at)->data(Qt::UserRole).toString() == id)
            return at;
    return -1;
}

TEST_F(IconThemes, InstalledThemesByDisplayName)
{
    const auto themes = InstalledIconThemes(paths);
    ASSERT_EQ(themes.size(), 2u) << "a theme without icon folders is no icon theme";
    EXPECT_EQ(themes[0].name, "Parent");
    EXPECT_EQ(themes[1].name, "Tiny Test");
    EXPECT_EQ(themes[1].id, "tiny");
    // Shows that the environment set by the fixture leads to the same folder as `paths`. The
    // separators are made alike before comparing.
    EXPECT_TRUE(IconThemeSearchPaths().contains(QDir::fromNativeSeparators(paths.front())));
}

TEST_F(IconThemes, TheTableIsFollowedInOrderAndThroughInheritance)
{
    const TThemeSkin skin = BuildThemeSkin("tiny", paths, settings);
    ASSERT_EQ(skin.icons.size(), 18u);
    // New: the theme's own 32 × 32 picture, not its parent's.
    EXPECT_EQ(skin.icons[0], FlattenToKey(newIcon, settings.matte, settings.threshold));
    // Open: document-open is missing, folder-open is an SVG drawn at 32 × 32.
    EXPECT_EQ(skin.icons[1].Pixel(16, 16), RGB(0x10, 0x30, 0xD0));
    // The key colour, clFuchsia, marks what is transparent in a flattened icon.
    EXPECT_EQ(skin.icons[1].Pixel(2, 2), clFuchsia);
    // Favorites: bookmark-new comes before emblem-favorite, and is scaled down by the artwork rule.
    EXPECT_EQ(skin.icons[2], FlattenToKey(ScaleToSquare(bookmark, 32), settings.matte, settings.threshold));
    // Properties: only the parent has it.
    EXPECT_EQ(skin.icons[3], FlattenToKey(properties, settings.matte, settings.threshold));
    // Add falls back to its third name, document-new.
    EXPECT_EQ(skin.icons[6], skin.icons[0]);
    // Of the 18 slots, 0 to 3 and 6 are filled, which leaves these 13. They stand in slot order,
    // and the captions shown to the user follow it.
    const std::vector<int> missing = {4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
    EXPECT_EQ(skin.missing, missing);
    EXPECT_EQ(skin.icons[4].Pixel(16, 16), RGB(220, 220, 220)) << "a plain placeholder";
    EXPECT_EQ(SlotCaptions({7, 10}), "Extract, Virus Scan");

    EXPECT_EQ(BuildThemeSkin("Tiny Test", paths, settings).icons[0], skin.icons[0]) << "by display name too";
    try {
        BuildThemeSkin("Nope", paths, settings);
        // Reached only if the call returns without throwing, so that a theme accepted by mistake
        // fails the test.
        ADD_FAILURE() << "built";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Icon theme \"Nope\" is not installed");
    }
    // A theme whose index is too big to read is there, and the message says why it is no theme.
    std::filesystem::create_directories(dir / "icons" / "huge");
    // The index begins as a proper one and is then filled up to over 2 MiB, so its size alone is
    // what can make it unreadable.
    std::ofstream(dir / "icons" / "huge" / "index.theme") << "[Icon Theme]\nName=Huge\nDirectories=32x32/actions\n"
                                                          << std::string(2 << 20, '#') << "\n";
    try {
        BuildThemeSkin("huge", paths, settings);
        ADD_FAILURE() << "built";
    } catch (const std::exception& error) {
        EXPECT_STREQ(error.what(), "Icon theme \"huge\" cannot be read: its index.theme is larger than 1 MiB");
    }
}

TEST_F(IconThemes, MissingSlotsTakeTheThemesImageMissing)
{
    WriteIcon(dir / "icons" / "parent" / "32x32" / "actions" / "image-missing.png", Solid(32, {250, 200, 0, 255}));
    const TThemeSkin skin = BuildThemeSkin("tiny", paths, settings);
    // The count stays at 13: a slot showing the theme's image-missing picture is still reported as
    // missing. The picture lies only in the parent, so it too is found through inheritance.
    EXPECT_EQ(skin.missing.size(), 13u);
    EXPECT_EQ(skin.icons[4].Pixel(16, 16), RGB(250, 200, 0));
}

TEST_F(IconThemes, AFileThatDoesNotReadGivesWayToTheSameNameInTheParent)
{
    // Replaces the good PNG by text under the same name, so the lookup finds the file and only
    // reading it fails.
    WriteText(dir / "icons" / "tiny" / "32x32" / "actions" / "document-new.png", "no picture");
    const TThemeSkin skin = BuildThemeSkin("tiny", paths, settings);
    EXPECT_EQ(skin.icons[0], FlattenToKey(Solid(32, {9, 9, 9, 255}), settings.matte, settings.threshold))
        << "the parent's document-new, not the slot's next name";
    ASSERT_FALSE(skin.unreadable.empty());
    // A search backwards from position 0 can match only at the start, so this checks that the
    // message begins with the slot's caption.
    EXPECT_EQ(skin.unreadable.front().rfind("New: ", 0), 0u) << skin.unreadable.front();
    EXPECT_NE(skin.unreadable.front().find("document-new.png"), std::string::npos) << skin.unreadable.front();
}

TEST_F(IconThemes, ANewSkinFromAThemeIsOneUndoStep)
{
    ScriptedDialogs dialogs;
    TImageList list(kIconSize, kIconSize);
    TSkinCommands commands(list, dialogs);
    TBitmap old = Filled(RGB(7, 7, 7), 64, 32);
    list.AddMasked(old, clFuchsia);
    // Taken after the old icons are in, so that undo has something to bring back; an empty list
    // would not tell undo from clearing.
    const auto before = list.Contents();
    dialogs.note("old.bmp is cut short: 1 of 32 rows missing. It is shown black.", "Title");
    // One answer is queued, for the first call. The second call finds none left, which stands for
    // a cancelled dialog.
    dialogs.themes.push_back("tiny");
    commands.NewSkinFromTheme();
    EXPECT_EQ(dialogs.themesShown, 1);
    EXPECT_EQ(dialogs.notesClosed, 1u) << "the note about the skin before goes with it";
    ASSERT_EQ(list.Count(), 18);
    EXPECT_TRUE(commands.Document().Modified());
    EXPECT_EQ(list.Pixel(0, 16, 16), RGB(200, 20, 20));
    commands.Document().Stack().undo();
    EXPECT_EQ(list.Contents(), before);

    commands.NewSkinFromTheme();  // cancelled: nothing changes
    EXPECT_EQ(list.Contents(), before);
}

TEST_F(IconThemes, ASkinForADarkToolbarIsMattedOnItsFace)
{
    ScriptedDialogs dialogs;
    TImageList list(kIconSize, kIconSize);
    TSkinCommands commands(list, dialogs);
    dialogs.themes.push_back("tiny");
    // The toolbar face chosen in the dialog becomes the matte of the new artwork settings, while
    // the alpha threshold keeps its default.
    dialogs.themeToolbars.push_back(kDarkToolbarFace);
    commands.NewSkinFromTheme();
    const TArtworkSettings dark {kDarkToolbarFace, kDefaultAlphaThreshold};
    EXPECT_EQ(commands.Artwork().Settings, dark);
    const TThemeSkin skin = BuildThemeSkin("tiny", paths, dark);
    ASSERT_EQ(list.Count(), 18);
    for (int slot = 0; slot < 18; ++slot) {
        EXPECT_EQ(Pixels(RenderSlotIcon(list, slot)), Pixels(skin.icons[std::size_t(slot)])) << slot;
        // The sources are compared as well as the icons, since the document keeps the pictures
        // before flattening and could otherwise hold the wrong ones behind the right icons.
        EXPECT_EQ(commands.Skin().Source(slot), skin.sources[std::size_t(slot)]) << slot;
    }
    commands.Document().Stack().undo();
    EXPECT_EQ(commands.Artwork().Settings, TArtworkSettings {}) << "the toolbar chosen is part of the step";
}

// Where no theme is installed, as on Windows, the dialog says where to put one.
TEST_F(IconThemes, WithoutAThemeTheDialogSaysWhereOneGoes)
{
    // A path that is never created, so the search meets a folder that does not exist rather than
    // an empty one. The message must still name it.
    const QString empty = QString::fromStdString((dir / "no-themes").string());
    TIconThemeDialog dialog({empty}, settings);
    EXPECT_EQ(dialog.Themes->count(), 0);
    EXPECT_EQ(dialog.Missing->text(),
              "No icon theme is installed. Put one (a folder holding its index.theme) in " +
                  QDir::toNativeSeparators(empty) + ".");
}

TEST_F(IconThemes, TheDialogPreviewsTheChosenTheme)
{
    TIconThemeDialog dialog(paths, settings);
    ASSERT_EQ(dialog.Themes->count(), 2);
    // Row 0 is Parent and row 1 is Tiny Test, in the order of their display names.
    dialog.Themes->setCurrentRow(1);
    EXPECT_EQ(dialog.Theme(), "tiny");
    // The row is read off the window's thread; the window goes on meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.IsReading() && dialog.Reading->isHidden(); }, 30000));
    // Each of the 18 slots takes 40 pixels of the row, which makes it 720 wide. The corner pixel
    // is outside the icons and so shows the toolbar's face.
    EXPECT_EQ(dialog.Preview->pixmap().width(), 18 * 40);
    EXPECT_TRUE(dialog.LightToolbar->isChecked());
    EXPECT_EQ(dialog.Preview->pixmap().toImage().pixelColor(0, 0), QColor(240, 240, 240));
    // Another toolbar flattens the row read anew, on that toolbar's face.
    dialog.DarkToolbar->click();
    // Checked straight after the click: a change of toolbar flattens the pictures already read and
    // must not start reading the theme again.
    EXPECT_FALSE(dialog.IsReading());
    EXPECT_EQ(dialog.Preview->pixmap().toImage().pixelColor(0, 0), QColor(32, 32, 32));
    EXPECT_EQ(dialog.Settings().matte, kDarkToolbarFace);
    // The two captions stand side by side because slot 6, Add, has an icon: E-Mail is slot 5 and
    // Extract slot 7.
    EXPECT_TRUE(dialog.Missing->text().contains("E-Mail, Extract")) << dialog.Missing->text().toStdString();
}

TEST_F(IconThemes, FromThemeSaveWritesTheSkinWithoutAWindow)
{
    const QString out = QString::fromStdString((dir / "skin.bmp").string());
    const TProgramRun run = RunProgram(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save", out}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    TBitmap written;
    written.LoadFromFile(dir / "skin.bmp");
    // The skin is one strip with the slots side by side, 18 × 32 = 576 pixels wide, so pixel x of
    // a slot is at slot * 32 + x.
    ASSERT_EQ(written.Width(), 18 * 32);
    const TThemeSkin skin = BuildThemeSkin("tiny", paths, settings);
    for (int slot = 0; slot < 18; ++slot)
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                ASSERT_EQ(written.Pixel(slot * 32 + x, y), skin.icons[std::size_t(slot)].Pixel(x, y)) << slot;
    // Missing icons are a note and no failure: the status above is 0 and the file is written. A
    // theme that is not installed gives 1.
    EXPECT_NE(run.err.find("note: no icon in the theme for Print, E-Mail"), std::string::npos) << run.err;

    EXPECT_EQ(RunProgram(TOVRIN_SKIN_BUILDER, {"--from-theme", "Nope", "--save", out}, dir.path()).status, 1);
}

// As tovrin-skin does: the name's suffix says the format, and one that says another is refused.
TEST_F(IconThemes, FromThemeSaveWritesTheFormatTheNameSays)
{
    const QString png = QString::fromStdString((dir / "skin.png").string());
    TProgramRun run = RunProgram(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save", png}, dir.path());
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::uint8_t> written = ReadBytes(dir / "skin.png");
    // The next lines read bytes 1 and 2, so a shorter file has to stop the test here. A PNG file
    // starts with a byte of 0x89 and then the letters PNG.
    ASSERT_GE(written.size(), 4u);
    EXPECT_EQ(written[1], 'P');
    EXPECT_EQ(written[2], 'N');

    const QString jpeg = QString::fromStdString((dir / "skin.jpg").string());
    run = RunProgram(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save", jpeg}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(jpeg.toStdString() + ": a picture is written as BMP or PNG"), std::string::npos) << run.err;
    // A refused name must not leave an empty or partial file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "skin.jpg"));
    const QString source = QString::fromStdString((dir / "source.bmp").string());
    run = RunProgram(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save-source", source}, dir.path());
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(source.toStdString() + ": a skin source is a PNG file"), std::string::npos) << run.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "source.bmp"));
}

TEST(DarkSiblings, ANameWithADarkSuffixCaseAsideIsTheSibling)
{
    struct Case {
        const char* name;
        const char* candidate;
        bool sibling;
    };
    // The suffix is a space, a hyphen or an underscore and then "dark" in either case, and nothing
    // may follow it. So "darker", "Dark Blue" and the joined "BreezeDark" are no siblings, and an
    // empty name has none.
    const Case cases[] = {
        {"Breeze", "Breeze Dark", true},
        {"breeze", "breeze-dark", true},
        {"Papirus", "Papirus-Dark", true},
        {"elementary-xfce", "elementary-xfce-dark", true},
        {"Adwaita", "adwaita_dark", true},
        {"Tango", "TANGO DARK", true},
        {"elementary-xfce", "elementary-xfce-darker", false},
        {"Breeze", "Breeze", false},
        {"Breeze", "BreezeDark", false},
        {"Breeze", "Breeze Dark Blue", false},
        {"Breeze Dark", "Breeze", false},
        {"Papirus", "Papirus-Light", false},
        {"", "-dark", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDarkSiblingName(c.name, c.candidate), c.sibling) << c.name << " / " << c.candidate;
}

TEST(DarkSiblings, TheSiblingIsFoundByFolderThenByDisplayName)
{
    // The list holds traps: a "-darker" theme next to the "-dark" one, and night-sea, whose folder
    // name says nothing while its display name pairs it with Ocean.
    const std::vector<TIconThemeInfo> installed = {
        {"breeze", "Breeze"},
        {"breeze-dark", "Breeze Dark"},
        {"Papirus", "Papirus"},
        {"Papirus-Dark", "Papirus-Dark"},
        {"elementary-xfce", "elementary Xfce"},
        {"elementary-xfce-dark", "elementary Xfce dark"},
        {"elementary-xfce-darker", "elementary Xfce darker"},
        {"ocean", "Ocean"},
        {"night-sea", "Ocean Dark"},
        {"Adwaita", "Adwaita"},
    };
    struct Case {
        const char* theme;
        const char* sibling;  // nullptr for none
    };
    const Case cases[] = {
        {"breeze", "breeze-dark"},   {"Breeze", "breeze-dark"},  // named by its display name
        {"Papirus", "Papirus-Dark"}, {"elementary-xfce", "elementary-xfce-dark"},
        {"ocean", "night-sea"},  // by Name= alone
        {"Adwaita", nullptr},        {"breeze-dark", nullptr},
        {"not-installed", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        const std::optional<TIconThemeInfo> sibling = DarkSibling(c.theme, installed);
        // Stops the test on a mismatch, so the sibling's id is compared only when one was both
        // expected and found.
        ASSERT_EQ(sibling.has_value(), c.sibling != nullptr);
        if (sibling) {
            EXPECT_EQ(sibling->id.toStdString(), c.sibling);
        }
    }
}

// A theme with a dark sibling: the dark skin is the sibling's over the dark face, byte for byte,
// and the source keeps the sibling's artwork where it differs; without one, the theme's own.
TEST_F(IconThemes, FromThemeSaveDarkTakesTheDarkSiblingsArtwork)
{
    WriteDarkSibling();
    const auto file = [&](const char* name) { return QString::fromStdString((dir / name).string()); };
    // Uses EXPECT because a lambda that returns a value cannot hold an ASSERT, which returns
    // nothing. A failed run is still reported with the program's own error text.
    auto run = [&](const QStringList& arguments) {
        const TProgramRun result = RunProgram(TOVRIN_SKIN_BUILDER, arguments, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
        return result;
    };
    run({"--from-theme", "tiny", "--save", file("light.bmp"), "--save-dark", file("dark.bmp"), "--save-source",
         file("source.png")});
    // 202020 is 32, 32, 32, the face of the dark toolbar. The sibling built alone on that matte is
    // the measure for the dark skin written along with the light one.
    run({"--from-theme", "tiny-dark", "--save", file("sibling.bmp"), "--matte", "202020"});
    run({"--from-theme", "tiny", "--save", file("alone.bmp")});
    EXPECT_EQ(ReadBytes(dir / "dark.bmp"), ReadBytes(dir / "sibling.bmp"));
    // Asking for a dark skin and a source in the same run must not change the light skin.
    EXPECT_EQ(ReadBytes(dir / "light.bmp"), ReadBytes(dir / "alone.bmp"));
    const TSkinSourceFile source = ReadSkinSource(dir / "source.png");
    ASSERT_EQ(source.darkSources.size(), 18u);
    // New and Add (document-new its last name) are the sibling's own; the rest it inherits.
    for (std::size_t slot = 0; slot < 18; ++slot)
        if (slot == 0 || slot == 6)
            EXPECT_EQ(source.darkSources[slot], paleNew) << slot;
        else
            EXPECT_FALSE(source.darkSources[slot]) << slot << " is inherited: the light artwork";

    // --dark-theme names another; --matte is the dark skin's.
    run({"--from-theme", "tiny-dark", "--save-dark", file("named.bmp"), "--dark-theme", "tiny", "--matte", "000000"});
    // With no dark output in this run, --matte goes to the one skin written. In the run before, it
    // went to the dark skin, so both files hold tiny's artwork over black.
    run({"--from-theme", "tiny", "--save", file("black.bmp"), "--matte", "000000"});
    EXPECT_EQ(ReadBytes(dir / "named.bmp"), ReadBytes(dir / "black.bmp"));
    // Without a sibling the dark skin is the theme's own artwork over the dark face.
    run({"--from-theme", "parent", "--save-dark", file("parent-dark.bmp")});
    // parent has no theme named as its dark sibling, so its own icons over the dark face are the
    // measure.
    run({"--from-theme", "parent", "--save", file("parent-matte.bmp"), "--matte", "202020"});
    EXPECT_EQ(ReadBytes(dir / "parent-dark.bmp"), ReadBytes(dir / "parent-matte.bmp"));
}

// A source alone keeps the sibling's artwork too, so that it flattens to the dark skin; the theme
// itself named for the dark artwork keeps it without.
TEST_F(IconThemes, FromThemeSaveSourceKeepsTheDarkSiblingsArtwork)
{
    WriteDarkSibling();
    const auto file = [&](const char* name) { return QString::fromStdString((dir / name).string()); };
    auto run = [&](const QString& program, const QStringList& arguments) {
        const TProgramRun result = RunProgram(program, arguments, dir.path());
        EXPECT_EQ(result.status, 0) << result.err;
    };
    run(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save-source", file("source.png")});
    run(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save-dark", file("dark.bmp")});
    EXPECT_EQ(ReadSkinSource(dir / "source.png").darkSources[0], paleNew);
    // A second program flattens the source here, so this checks that the file carries all that is
    // needed to make the dark skin again, down to the byte.
    run(TOVRIN_SKIN, {"flatten", file("source.png"), file("flat.bmp"), "--toolbar", "dark"});
    EXPECT_EQ(ReadBytes(dir / "flat.bmp"), ReadBytes(dir / "dark.bmp"));
    run(TOVRIN_SKIN_BUILDER, {"--from-theme", "tiny", "--save-source", file("light.png"), "--dark-theme", "tiny"});
    // One row is a source with light artwork alone: naming the theme itself as the dark one turns
    // off the sibling that would otherwise be found.
    EXPECT_EQ(ReadSkinSource(dir / "light.png").rows, 1);
}

// A write with no theme to make the skin from says what it wants, as a usage error.
TEST_F(IconThemes, AWriteWithoutAThemeSaysWhatItWants)
{
    const std::string file = (dir / "out.bmp").string();
    for (const char* option : {"--save", "--save-dark", "--save-source"}) {
        SCOPED_TRACE(option);
        const TProgramRun result =
            RunProgram(TOVRIN_SKIN_BUILDER, QStringList {option, QString::fromStdString(file)}, dir.path());
        // Status 2 is for a command line that cannot be used; a theme that is not installed or a
        // format that is refused gives 1.
        EXPECT_EQ(result.status, 2);
        // Cut at the first carriage return or line feed, so that either style of line end passes.
        EXPECT_EQ(result.err.substr(0, result.err.find_first_of("\r\n")),
                  "tovrin-skin-builder: " + std::string(option) +
                      " wants --from-theme NAME, the icon theme whose skin it writes");
        EXPECT_FALSE(std::filesystem::exists(file));
    }
}

// Two outputs of one name are refused before any work, as a usage error.
TEST_F(IconThemes, FromThemeRefusesTwoOutputsOfOneFile)
{
    const auto file = [&](const char* name) { return QString::fromStdString((dir / name).string()); };
    // The second case spells one file in two ways, with and without "./", so comparing the names
    // as text would miss it. The three cases cover every pair of the three outputs.
    const QStringList cases[] = {
        {"--save", file("same.bmp"), "--save-dark", file("same.bmp")},
        {"--save-dark", file("same.png"), "--save-source", file("./same.png")},
        {"--save", file("same.png"), "--save-source", file("same.png")},
    };
    for (const QStringList& outputs : cases) {
        SCOPED_TRACE(outputs.join(' ').toStdString());
        const TProgramRun result =
            RunProgram(TOVRIN_SKIN_BUILDER, QStringList {"--from-theme", "tiny"} + outputs, dir.path());
        // The two checks on the files further down show that the refusal comes before either
        // output is written.
        EXPECT_EQ(result.status, 2);
        // One line, whatever line end the system's console writes.
        EXPECT_EQ(result.err.substr(0, result.err.find_first_of("\r\n")),
                  "tovrin-skin-builder: " + outputs[0].toStdString() + " and " + outputs[2].toStdString() +
                      " name the same file, " + outputs[3].toStdString());
        // The first and the last line feed are the same one, so nothing follows the message, such
        // as a usage text.
        EXPECT_EQ(result.err.find('\n'), result.err.find_last_of('\n')) << result.err;
        EXPECT_FALSE(std::filesystem::exists(dir / "same.bmp"));
        EXPECT_FALSE(std::filesystem::exists(dir / "same.png"));
    }
}

// The dialog offers the chosen theme's dark sibling for the dark artwork, and the new skin takes it.
TEST_F(IconThemes, TheDialogOffersTheDarkSiblingForTheDarkArtwork)
{
    WriteDarkSibling();
    {
        TIconThemeDialog dialog(paths, settings);
        // The added sibling makes three themes, so the row is found by id and not by a fixed
        // number.
        dialog.Themes->setCurrentRow(ThemeRow(dialog, "tiny"));
        EXPECT_EQ(dialog.DarkTheme(), "tiny-dark");
        EXPECT_FALSE(dialog.DarkArtwork->isHidden());
        EXPECT_TRUE(dialog.DarkArtwork->text().contains("Tiny Test Dark")) << dialog.DarkArtwork->text().toStdString();
        dialog.DarkArtwork->setChecked(false);
        EXPECT_EQ(dialog.DarkTheme(), "");
        // Checked again before the theme changes, so that the empty name below comes from parent
        // having no sibling and not from the box left unchecked.
        dialog.DarkArtwork->setChecked(true);
        dialog.Themes->setCurrentRow(ThemeRow(dialog, "parent"));
        EXPECT_TRUE(dialog.DarkArtwork->isHidden()) << "no sibling, nothing offered";
        EXPECT_EQ(dialog.DarkTheme(), "");
        // The row is read on another thread, so the test waits for it before the dialog goes away
        // at the end of this block.
        QTRY_VERIFY(!dialog.IsReading());
    }

    ScriptedDialogs dialogs;
    TImageList list(kIconSize, kIconSize);
    TSkinCommands commands(list, dialogs);
    dialogs.themes.push_back("tiny");
    // The chosen theme and the theme for the dark artwork are two separate answers of the scripted
    // dialog; here both are given.
    dialogs.darkThemes.push_back("tiny-dark");
    commands.NewSkinFromTheme();
    ASSERT_EQ(list.Count(), 18);
    EXPECT_EQ(commands.Skin().DarkSource(0), paleNew);
    // Open comes to tiny-dark from tiny by inheritance, so storing it as dark artwork would only
    // repeat the light picture.
    EXPECT_FALSE(commands.Skin().HasDarkArtwork(1)) << "inherited: the light artwork";
    EXPECT_EQ(list.Pixel(0, 16, 16), RGB(200, 20, 20)) << "the light icon is the theme's";
}

// For the dark toolbar with the sibling's artwork taken, the dialog previews the sibling's artwork
// there, and the new skin is a project of two toolbars with the window on the dark one.
TEST_F(IconThemes, TheDarkToolbarWithTheSiblingsArtworkPreviewsAndMakesTheDarkSkin)
{
    WriteDarkSibling();
    {
        TIconThemeDialog dialog(paths, settings);
        dialog.Themes->setCurrentRow(ThemeRow(dialog, "tiny"));
        // The row is shown once the reading's end reaches the dialog, which says what it found.
        QTRY_VERIFY(!dialog.IsReading() && !dialog.Missing->text().startsWith("Reading"));
        // Looks through the whole row for the exact inner colour of the pale New icon. The picture
        // is fetched anew on each call, so the same test serves before and after a switch of
        // toolbar.
        auto showsPaleNew = [&] {
            const QImage image = dialog.Preview->pixmap().toImage();
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (image.pixel(x, y) == qRgb(250, 200, 200))
                        return true;
            return false;
        };
        EXPECT_FALSE(showsPaleNew()) << "the light toolbar shows the light artwork";
        dialog.DarkToolbar->setChecked(true);
        EXPECT_TRUE(showsPaleNew()) << "the dark toolbar shows the sibling's";
        dialog.DarkArtwork->setChecked(false);
        // The toolbar is still the dark one here, so this separates the choice of artwork from the
        // choice of face.
        EXPECT_FALSE(showsPaleNew()) << "not taken: the light artwork on the dark face";
    }

    struct Case {
        const char* name;
        std::deque<std::string> darkThemes;
        TToolbar shown;
        // The matte expected for the light artwork. With a sibling taken the light skin keeps the
        // button face and the dark one is kept beside it; without one, the single skin is itself
        // matted on the dark face and counts as the light toolbar's.
        TColor lightMatte;
    };
    const Case cases[] = {
        {"with the sibling's artwork", {"tiny-dark"}, TToolbar::Dark, clBtnFace},
        {"without: the light artwork over the dark matte", {}, TToolbar::Light, kDarkToolbarFace},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        TImageList list(kIconSize, kIconSize);
        TSkinCommands commands(list, dialogs);
        dialogs.themes.push_back("tiny");
        dialogs.darkThemes = c.darkThemes;
        dialogs.themeToolbars.push_back(kDarkToolbarFace);
        commands.NewSkinFromTheme();
        ASSERT_EQ(list.Count(), 18);
        EXPECT_EQ(commands.Toolbar(), c.shown);
        const TArtworkSettings light {c.lightMatte, kDefaultAlphaThreshold};
        EXPECT_EQ(commands.Artwork().Settings, light);
        const TThemeSkin lightSkin = BuildThemeSkin("tiny", paths, light);
        // The list holds the light icons in both cases, even when the window is on the dark
        // toolbar.
        for (int slot = 0; slot < 18; ++slot)
            EXPECT_EQ(Pixels(RenderSlotIcon(list, slot)), Pixels(lightSkin.icons[std::size_t(slot)])) << slot;
        if (c.shown == TToolbar::Dark) {
            // The dark skin is what --save-dark writes: the sibling's skin over the dark face.
            const TThemeSkin darkSkin = BuildThemeSkin("tiny-dark", paths, {kDarkToolbarFace, kDefaultAlphaThreshold});
            // The dark icons are worked out from the skin's dark artwork, with the light one
            // standing in where a slot has none. They must equal a skin built from tiny-dark
            // directly, inherited icons included.
            const TImageList dark = ToolbarIcons(commands.Skin(), TToolbar::Dark, commands.Artwork().Settings);
            for (int slot = 0; slot < 18; ++slot)
                EXPECT_EQ(Pixels(RenderSlotIcon(dark, slot)), Pixels(darkSkin.icons[std::size_t(slot)])) << slot;
        }
    }
}

}  // namespace
