/*
 * Drives the real main window by clicking its controls and checks what lands in the image list, on
 * disk, on the undo stack and in the dialogs. A test scripts its answers with `choose` and `reply`
 * before the click, because the click runs the whole command before it returns. It then reads what
 * the dialogs recorded: files asked for, error boxes, questions and notes. The fixture's temporary
 * folder holds the files, and the helpers reuse fixed names such as strip.bmp and icon.bmp, which
 * later checks rely on. One test takes real Qt dialogs instead, since it needs message boxes that
 * stay open beside the window.
 */
#include "form_fixture.h"

#include "artwork_icon.h"
#include "bmp_builder.h"
#include "png_builder.h"

#include "app_info.h"
#include "formats/bmp_writer.h"
#include "FormMain.h"
#include "platform/safe_file.h"
#include "skin_strip.h"
#include "widgets/menu_bar.h"

#include "files.h"
#include "pictures.h"
#include "scripted_dialogs.h"
#include "seam/qt_dialogs.h"
#include "system_reasons.h"
#include "temp_dir.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>

#ifndef _WIN32
#include <sys/stat.h>
#endif
#include <functional>

namespace {

// An icon filled with `colour`, with a transparent top-left corner.
TBitmap Icon(TColor colour, int width = 32, int height = 32)
{
    TBitmap icon = Filled(colour, width, height);
    // The key colour in one corner gives each import a pixel that must turn transparent, while the
    // rest of the icon stays one flat colour to compare against.
    icon.SetPixel(0, 0, clFuchsia);
    return icon;
}

// Overloads the fixture's two-argument version and differs from it in the corner pixel. Red is 10
// times the cell number, so cell 3 is RGB(30, 100, 200) and a misplaced icon shows by its colour.
// The red values stay distinct up to 25 cells; the tests use 20 at most.
TBitmap StripOf(int icons)
{
    TBitmap strip;
    strip.SetSize(32 * icons, 32);
    for (int icon = 0; icon < icons; ++icon) {
        strip.SetBrushColor(RGB(std::uint8_t(10 * icon), 100, 200));
        strip.FillRect({32 * icon, 0, 32 * icon + 32, 32});
        // One key-coloured pixel per cell, at the cell's own left edge rather than the strip's, so
        // that transparency is carried through every slot.
        strip.SetPixel(32 * icon, 0, clFuchsia);
    }
    return strip;
}

// Whether a slot button shows any picture at all.
bool ShowsPicture(const QAbstractButton* button)
{
    // A button without an icon gives a null image of height 0, so the loops do not run and the
    // answer is false. A fully transparent picture counts as no picture too.
    const QImage shown = button->icon().pixmap(32, 32).toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y).alpha() != 0)
                return true;
    return false;
}

// Adds short forms of the clicks to the fixture. Its importInto hides the one in FormTest. The
// base declares the folder, then the dialogs, then the form, so the form is destroyed before the
// dialogs it was constructed with.
class Commands : public FormTest {
protected:
    TBitmap read(const std::string& name)
    {
        TBitmap bitmap;
        bitmap.LoadFromFile(dir / name);
        return bitmap;
    }
    // How many slot buttons are enabled, checking that they are a prefix of the toolbar.
    int enabledSlots()
    {
        // The count alone would not notice a gap. With only slots 0 and 2 enabled the sum is 2,
        // and the second loop then fails for slot 1, which should be enabled, and for slot 2,
        // which should not.
        int enabled = 0;
        for (TToolButton* button : form.SlotButtons())
            enabled += button->isEnabled();
        for (int slot = 0; slot < kSlotCount; ++slot)
            EXPECT_EQ(form.SlotButtons()[std::size_t(slot)]->isEnabled(), slot < enabled) << "slot " << slot;
        return enabled;
    }
    // Icons here have a transparent corner.
    void importInto(TToolButton* button, TColor colour)
    {
        // The file stays in the folder as icon.bmp and the next import overwrites it. Call this in
        // Add mode: in Save mode the same button exports its slot.
        dialogs.choose(save(Icon(colour), "icon.bmp"));
        button->click();
    }
    // Writes strip.bmp afresh on each call, so a test that has damaged the file gets a whole one
    // back. The skin then counts strip.bmp as its own file, which the save tests depend on.
    void loadStrip(int icons)
    {
        dialogs.choose(save(StripOf(icons), "strip.bmp"));
        form.bnLoad->click();
    }
    void saveMode() { form.sbSave->click(); }
    void addMode() { form.sbAdd->click(); }
    // Any pixel but (0, 0) would do, since that one holds the key colour.
    TColor slotColour(int slot) { return form.ImageList.Pixel(slot, 5, 5); }
};

TEST_F(Commands, AtStartOnlyNewIsEnabled)
{
    EXPECT_EQ(enabledSlots(), 1);
    EXPECT_TRUE(form.tbNew->isEnabled());
    EXPECT_FALSE(form.bnClear->isEnabled());
    EXPECT_FALSE(form.bnSave->isEnabled());
    EXPECT_TRUE(form.sbAdd->isChecked());
    // With an empty list there is nothing to export, so Save mode disables even the first slot.
    saveMode();
    EXPECT_EQ(enabledSlots(), 0);
}

TEST_F(Commands, EnabledSlotsFollowTheListInBothModes)
{
    // Add mode enables the filled slots and the next empty one, up to 18. Save mode enables the
    // filled slots only. So 5 icons give 6 and 5, 18 icons give 18 and 18, and 20 icons still give
    // 18 and 18.
    struct Case {
        int icons;
        int addMode;
        int saveMode;
    };
    for (const Case& c :
         {Case {0, 1, 0}, Case {1, 2, 1}, Case {5, 6, 5}, Case {17, 18, 17}, Case {18, 18, 18}, Case {20, 18, 18}}) {
        SCOPED_TRACE(c.icons);
        // The list is changed directly, without a command, so the buttons have to follow the list
        // itself and not the Load or Import code.
        form.ImageList.Clear();
        if (c.icons > 0)
            form.ImageList.AddMasked(StripOf(c.icons), clFuchsia);
        addMode();
        EXPECT_EQ(enabledSlots(), c.addMode);
        EXPECT_EQ(form.bnClear->isEnabled(), c.icons > 0);
        EXPECT_EQ(form.bnSave->isEnabled(), c.icons > 0);
        saveMode();
        EXPECT_EQ(enabledSlots(), c.saveMode);
        saveMode();  // pressing the button that is down changes nothing
        EXPECT_TRUE(form.sbSave->isChecked());
        EXPECT_EQ(enabledSlots(), c.saveMode);
    }
}

TEST_F(Commands, ImportFillsTheFirstEmptySlot)
{
    importInto(form.tbNew, clBlue);
    // An ASSERT, because the lines below index the first entry and would read past the end if no
    // dialog had been asked for.
    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].kind, TFileDialog::TKind::Open);
    // The specified filter first, every picture this run reads second.
    EXPECT_EQ(dialogs.asked[0].filter.rfind("Bitmap Images|*.bmp|All Pictures|*.png;*.svg;*.svgz;*.ico;*.bmp", 0), 0u)
        << dialogs.asked[0].filter;
    EXPECT_EQ(dialogs.asked[0].title, "Select an Image");
    ASSERT_EQ(form.ImageList.Count(), 1);
    EXPECT_EQ(slotColour(0), clBlue);
    // The key-coloured corner of the icon has to come out masked, not as a fuchsia pixel.
    EXPECT_TRUE(form.ImageList.Transparent(0, 0, 0));
    // The slot just filled can be replaced, and the next empty one is now open to an import.
    EXPECT_EQ(enabledSlots(), 2);
    EXPECT_TRUE(form.bnClear->isEnabled());
    EXPECT_TRUE(form.bnSave->isEnabled());
    saveMode();
    EXPECT_EQ(enabledSlots(), 1);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Commands, ImportReplacesAFilledSlotInPlace)
{
    loadStrip(10);
    importInto(form.tbProperties, clWhite);
    // The count stays at 10: an import into a filled slot neither appends nor shifts. The loop
    // then shows that tbProperties is slot 3 and that its neighbours keep their colours.
    ASSERT_EQ(form.ImageList.Count(), 10);
    for (int slot = 0; slot < 10; ++slot)
        EXPECT_EQ(slotColour(slot), slot == 3 ? clWhite : RGB(std::uint8_t(10 * slot), 100, 200)) << slot;
}

TEST_F(Commands, ImportOfTheWrongSizeShowsItsOwnBoxAndChangesNothing)
{
    loadStrip(2);
    // One row short, too large both ways, one column short, and two whole cells. The last would be
    // a valid strip for Load, but a slot takes exactly one icon.
    for (const auto& [width, height] : {std::pair {32, 31}, {48, 48}, {31, 32}, {64, 32}}) {
        SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
        // The recorder keeps its entries across rounds, so it is emptied here to let each size be
        // checked for exactly one box and one question.
        dialogs.messages.clear();
        dialogs.questions.clear();
        dialogs.choose(save(Icon(clWhite, width, height), "odd.bmp"));
        dialogs.reply("No");  // to the offer to scale it, which follows the box
        form.tbOpen->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, "Image size must be 32 x 32");
        EXPECT_EQ(dialogs.messages[0].title, "Error");
        EXPECT_EQ(dialogs.messages[0].informative, "File: " + (dir / "odd.bmp").string());
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text,
                  "The picture is " + std::to_string(width) + " \u00d7 " + std::to_string(height) +
                      ". Scale it to 32 \u00d7 32?");
        EXPECT_EQ(dialogs.questions[0].buttons[dialogs.questions[0].defaultButton], "No")
            << "Return after the error box leaves the skin as it is";
        EXPECT_EQ(form.ImageList.Count(), 2);
        // tbOpen is slot 1, so its old colour, with red 10, shows that the rejected picture did
        // not get in.
        EXPECT_EQ(slotColour(1), RGB(10, 100, 200));
    }
}

#ifndef _WIN32
// A named pipe is read once: the click imports what it read and reads it no more.
TEST_F(Commands, ASlotImportFromAPipeReadsItOnce)
{
    const std::filesystem::path pipe = dir / "pipe.bmp";
    // This ASSERT has to come before the thread starts. A return from the test with an unjoined
    // std::thread would end the whole program.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::vector<std::uint8_t> icon = PlainBytes(Icon(RGB(1, 2, 3)).SaveToMemory());
    // Opening a pipe for writing blocks until someone opens it for reading. Done on this thread,
    // the write would wait forever for a click that comes after it.
    std::thread writer([&] { WriteBytes(pipe, icon); });
    dialogs.choose(pipe.string());
    form.tbNew->click();
    writer.join();
    EXPECT_EQ(form.ImageList.Count(), 1);
    EXPECT_EQ(slotColour(0), RGB(1, 2, 3));
    EXPECT_EQ(dialogs.waits.size(), 1u) << "one read";
}
#endif

TEST_F(Commands, ImportOfAnUnreadableFileShowsTheErrorBoxAndChangesNothing)
{
    loadStrip(1);
    const std::string missing = (dir / "missing.bmp").string();
    // These 18 bytes are longer than the 14-byte BMP file header, so the file is rejected for what
    // it says, its first bytes not being BM, and not for being too short.
    WriteBytes(dir / "note.bmp",
               {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!'});
    struct Case {
        std::string file;
        std::string shown;
    };
    for (const Case& c : {Case {missing, "Cannot open file \"" + missing + "\". " + ShownReason(kNoSuchFile)},
                          Case {(dir / "note.bmp").string(), "Bitmap image is not valid."}}) {
        dialogs.messages.clear();
        dialogs.choose(c.file);
        form.tbNew->click();
        ASSERT_EQ(dialogs.messages.size(), 1u);
        EXPECT_EQ(dialogs.messages[0].text, c.shown);
        EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
        EXPECT_EQ(dialogs.messages[0].informative, "File: " + c.file);
        EXPECT_EQ(form.ImageList.Count(), 1);
        EXPECT_EQ(slotColour(0), RGB(0, 100, 200));
        // One icon is still there, so Add mode offers its slot and the next one.
        EXPECT_EQ(enabledSlots(), 2);
    }
}

TEST_F(Commands, CancelledDialogsChangeNothing)
{
    loadStrip(3);
    // In Add mode these three reach the icon import, the skin load and the skin save. The slot
    // export is cancelled separately below, after the switch to Save mode.
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*> {form.tbNew, form.bnLoad, form.bnSave}) {
        dialogs.choose(std::nullopt);
        button->click();
    }
    saveMode();
    dialogs.choose(std::nullopt);
    form.tbNew->click();
    // One dialog from loadStrip, three from the loop and one from the slot export: each cancelled
    // click did get as far as asking.
    EXPECT_EQ(dialogs.asked.size(), 5u);
    EXPECT_EQ(form.ImageList.Count(), 3);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "only the strip itself";
}

TEST_F(Commands, SaveModeExportsOneSlotAsAnIcon)
{
    loadStrip(3);
    saveMode();
    // Chosen with .png on purpose: an export writes BMP and replaces the extension, so second.bmp
    // has to appear and second.png must not.
    dialogs.choose((dir / "second.png").string());
    form.tbOpen->click();
    EXPECT_EQ(dialogs.asked.back().kind, TFileDialog::TKind::Save);
    EXPECT_EQ(dialogs.asked.back().filter, "Bitmap Images|*.bmp");
    EXPECT_EQ(dialogs.asked.back().title, "Save Image");
    const TBitmap icon = read("second.bmp");
    ASSERT_EQ(icon.Width(), 32);
    ASSERT_EQ(icon.Height(), 32);
    // A masked pixel is written back in the key colour, so the exported icon can be imported again
    // with the same transparency.
    EXPECT_EQ(icon.Pixel(0, 0), clFuchsia);
    EXPECT_EQ(icon.Pixel(31, 31), RGB(10, 100, 200));
    EXPECT_FALSE(std::filesystem::exists(dir / "second.png"));
}

TEST_F(Commands, LoadEnablesOneSlotPerCell)
{
    loadStrip(18);
    EXPECT_EQ(dialogs.asked.back().filter, "Tovrin Toolbar Skins|*.bmp");
    EXPECT_EQ(dialogs.asked.back().title, "Select a Skin");
    EXPECT_EQ(form.ImageList.Count(), 18);
    EXPECT_EQ(enabledSlots(), 18);
    saveMode();
    EXPECT_EQ(enabledSlots(), 18);

    addMode();
    loadStrip(5);
    // Load replaces the skin and does not append to it: 18 icons followed by a strip of 5 leave 5,
    // not 23.
    EXPECT_EQ(form.ImageList.Count(), 5);
    EXPECT_EQ(enabledSlots(), 6);
    saveMode();
    EXPECT_EQ(enabledSlots(), 5);
}

// A skin cut short inside its pixels loads as far as it goes, and a note beside the window, which
// asks nothing, says how much is missing.
TEST_F(Commands, ACutShortSkinLoadsWithANote)
{
    std::vector<std::uint8_t> file = PlainBytes(StripOf(18).SaveToMemory());
    // Keeps the 14-byte and 40-byte headers and 10 pixel rows. A row is 18 × 32 = 576 pixels of 3
    // bytes, 1728 bytes, which divides by 4 and so needs no padding. Of 32 rows 22 are gone, the
    // number the note must give.
    file.resize(14 + 40 + 10 * 576 * 3);
    WriteBytes(dir / "short.bmp", file);
    dialogs.choose((dir / "short.bmp").string());
    form.bnLoad->click();
    EXPECT_EQ(form.ImageList.Count(), 18);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.noted.size(), 1u);
    EXPECT_EQ(dialogs.noted[0].text, "short.bmp is cut short: 22 of 32 rows missing. They are shown black.");
    EXPECT_EQ(dialogs.noted[0].title, kApplicationTitle);

    loadStrip(5);
    // Nothing clears the record here, so a count still at 1 means that the second load added none.
    EXPECT_EQ(dialogs.noted.size(), 1u) << "a whole file loads without a note";
}

// The note beside the window is about the skin cut short: work on that skin leaves it open, and
// whatever puts another skin in its place closes it.
TEST(CutShortNote, ClosesWhenAnotherSkinTakesThePlaceOfTheOneItIsAbout)
{
    TempDir dir;
    std::vector<std::uint8_t> cut = PlainBytes(StripOf(18).SaveToMemory());
    cut.resize(14 + 40 + 10 * 576 * 3);
    WriteBytes(dir / "cut.bmp", cut);
    StripOf(5).SaveToFile(dir / "whole.bmp");
    // Two cells wide, so opening it as a source leaves two slots, a count that no other case ends
    // with.
    WriteBytes(dir / "whole.png", RgbaPng(TRgbaPicture(64, 32)));
    struct Case {
        const char* name;
        std::function<void(TMainForm&)> replace;
        int slotsAfter;
    };
    const Case cases[] = {
        {"Load", [&](TMainForm& form) { form.OpenAtStart((dir / "whole.bmp").string()); }, 5},
        {"Clear", [](TMainForm& form) { form.bnClear->click(); }, 0},
        {"Open Source", [&](TMainForm& form) { form.Commands.OpenSourceFile((dir / "whole.png").string()); }, 2},
        {"Undo of the Load", [](TMainForm& form) { form.Commands.Document().Stack().undo(); }, 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // Real dialogs, declared before the form so that they outlive it. Each round builds both
        // anew, so a note left from one case cannot count in the next.
        TQtDialogs dialogs;
        TMainForm form(dialogs);
        // The notes are looked up below as children of the form, so the form has to be set as
        // their owner before the first one appears.
        dialogs.SetOwner(&form);
        form.show();
        const auto notesShown = [&] {
            // Only visible boxes count, as a closed box can remain a child of the form until Qt
            // deletes it.
            const QList<QMessageBox*> boxes = form.findChildren<QMessageBox*>();
            return std::count_if(boxes.begin(), boxes.end(), [](const QMessageBox* box) { return box->isVisible(); });
        };
        // Loads by path. A click on Load would open a real file dialog, which nobody is there to
        // answer.
        form.OpenAtStart((dir / "cut.bmp").string());
        ASSERT_EQ(notesShown(), 1);
        form.Commands.FlattenForDarkToolbar();
        EXPECT_EQ(notesShown(), 1) << "the same skin, over another matte";
        // Besides checking the note, this leaves the Load as the last step done, so that the undo
        // in the final case takes back the Load and empties the list.
        form.Commands.Document().Stack().undo();
        EXPECT_EQ(notesShown(), 1) << "the flatten undone";
        row.replace(form);
        EXPECT_EQ(form.ImageList.Count(), row.slotsAfter);
        // A box may be closed by an event still in the queue. qWaitFor runs the event loop until
        // the count is 0 and gives up after 5 seconds.
        EXPECT_TRUE(QTest::qWaitFor([&] { return notesShown() == 0; }, 5000));
    }
}

// Load reads BMP skins only; for a skin source the box says what reads it.
TEST_F(Commands, LoadingASkinSourceSaysThatOpenSourceReadsIt)
{
    // The picture has the size of one cell, so it is turned down for its format and not for its
    // size.
    WriteBytes(dir / "skin.png", RgbaPng(TRgbaPicture(32, 32)));
    dialogs.choose((dir / "skin.png").string());
    form.bnLoad->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Bitmap image is not valid.");
    EXPECT_EQ(dialogs.messages[0].informative,
              "File: " + (dir / "skin.png").string() +
                  "\nA PNG is a skin source: File \u2192 Open Source\u2026 reads it.");
}

// Edit → Undo says what it undoes, whichever road the command came by.
TEST_F(Commands, UndoSaysWhatItUndoes)
{
    const std::string art = (dir / "art.png").string();
    WriteBytes(art, RgbaPng(TRgbaPicture(32, 32)));
    // The cases run in this order on one window, each on the skin that the one before left. Clear
    // comes last, since it empties the list the others work on, and its button is enabled only
    // while there are icons.
    const struct {
        const char* step;
        std::function<void()> run;
    } cases[] = {
        {"Load", [&] { loadStrip(3); }},
        {"Import Icon", [&] { importInto(form.tbOpen, clWhite); }},
        {"Import Artwork", [&] { form.Commands.ImportArtworkFiles(1, {art}); }},
        {"Flatten for a Dark Toolbar", [&] { form.Commands.FlattenForDarkToolbar(); }},
        {"Clear", [&] { form.bnClear->click(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        const int step = stack().index();
        c.run();
        // Each command must add exactly one step to the stack, so that one Undo takes all of it
        // back.
        ASSERT_EQ(stack().index(), step + 1);
        EXPECT_EQ(stack().undoText().toStdString(), c.step);
        EXPECT_EQ(form.MenuBar->Undo->text().toStdString(), std::string("&Undo ") + c.step);
    }
}

TEST_F(Commands, SaveWritesTheWholeStrip)
{
    loadStrip(18);
    // The extension is chosen in capitals, yet the file is expected under .bmp in small letters.
    dialogs.choose((dir / "out.BMP").string());
    form.bnSave->click();
    EXPECT_TRUE(read("out.bmp") == StripOf(18));
    if (std::filesystem::exists(dir / "out.BMP")) {  // a file system that ignores case holds one file
        EXPECT_TRUE(std::filesystem::equivalent(dir / "out.BMP", dir / "out.bmp"));
    }

    // Saving again over the same name overwrites it without a question.
    importInto(form.tbNew, clWhite);
    // Without an extension the name still becomes out.bmp, which the first save made the skin's
    // own file.
    dialogs.choose((dir / "out").string());
    form.bnSave->click();
    EXPECT_EQ(read("out.bmp").Pixel(5, 5), clWhite);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Commands, SaveDialogKeepsTheSlotExportsSettingsAndOffersTheSkinsOwnFile)
{
    loadStrip(2);
    dialogs.choose((dir / "strip-copy").string());
    form.bnSave->click();
    // The save dialog has no filter or title until a slot export sets them. Both then stay for
    // later saves of the whole skin, as the checks further down show.
    EXPECT_EQ(dialogs.asked.back().filter, "");
    EXPECT_EQ(dialogs.asked.back().title, "");
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "strip.bmp").string()) << "the skin's own file";

    saveMode();
    dialogs.choose((dir / "icon-copy").string());
    form.tbNew->click();
    // A slot export offers the name as it was typed, without .bmp, while a save of the skin offers
    // the full name of the skin's file.
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "strip-copy").string()) << "the last name chosen";

    dialogs.choose((dir / "strip-copy").string());
    form.bnSave->click();
    EXPECT_EQ(dialogs.asked.back().filter, "Bitmap Images|*.bmp");
    EXPECT_EQ(dialogs.asked.back().title, "Save Image");
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "strip-copy.bmp").string()) << "not the icon's name";
    EXPECT_TRUE(dialogs.questions.empty()) << "saving a skin to its own file asks nothing";
}

TEST_F(Commands, ReplacingAnotherFileAsksFirst)
{
    // Five cells, 160 pixels wide, against the loaded skin's 64, so the width alone tells later
    // whether the file was replaced.
    const std::vector<std::uint8_t> other = ReadBytes(save(StripOf(5), "other.bmp"));
    loadStrip(2);
    struct Case {
        const char* name;
        std::function<void()> save;
        const char* answer;
        const char* title;
    };
    // The order matters. The first save asks under the program's title because the dialog has none
    // yet; the first slot export sets "Save Image", and the last case, again a save of the skin,
    // keeps it. The third case shows that one icon written over the skin's own file is asked
    // about, though saving the skin there is not.
    const Case cases[] = {
        {"Save, No", [&] { form.bnSave->click(); }, "No", kApplicationTitle},
        {"a slot export, No",
         [&] {
             saveMode();
             form.tbOpen->click();
             addMode();
         },
         "No", "Save Image"},
        {"a slot export over the skin's own file",
         [&] {
             saveMode();
             form.tbOpen->click();
             addMode();
         },
         "No", "Save Image"},
        {"Save, Yes", [&] { form.bnSave->click(); }, "Yes", "Save Image"},
    };
    // Runs parallel to the cases: the file each one tries to replace.
    const std::string names[] = {"other", "other", "strip", "other"};
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        SCOPED_TRACE(c.name);
        dialogs.questions.clear();
        dialogs.choose((dir / names[index]).string());
        dialogs.reply(c.answer);
        c.save();
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text, names[index] + ".bmp already exists. Do you want to replace it?");
        EXPECT_EQ(dialogs.questions[0].title, c.title);
        EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Yes", "No"}));
        EXPECT_EQ(dialogs.questions[0].buttons[dialogs.questions[0].defaultButton], "Yes");
    }
    // A slot export would have left a width of 32, so 64 shows that the whole skin went in.
    EXPECT_EQ(read("other.bmp").Width(), 64) << "Yes replaced it with the skin";
    EXPECT_EQ(read("strip.bmp").Width(), 64) << "No kept the skin's file";
    EXPECT_NE(ReadBytes(dir / "other.bmp"), other);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Commands, AnIconExportOverTheSkinsOwnFileLeavesTheSkinUnsaved)
{
    struct Case {
        const char* exportAs;
        bool skinLost;
    };
    // "./strip" is the same file spelled differently, so the program has to recognise the file and
    // not just compare the text of the paths.
    const Case cases[] = {{"icon", false}, {"strip", true}, {"./strip", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exportAs);
        // Restores the two-cell strip.bmp that the previous round may have overwritten, and brings
        // the document back to unmodified.
        loadStrip(2);
        ASSERT_FALSE(form.Commands.Document().Modified());
        saveMode();
        dialogs.choose((dir / c.exportAs).string());
        if (c.skinLost)
            dialogs.reply("Yes");
        form.tbNew->click();
        addMode();
        EXPECT_EQ(read("strip.bmp").Width(), c.skinLost ? 32 : 64);
        EXPECT_EQ(form.Commands.Document().Modified(), c.skinLost);
        EXPECT_EQ(form.isWindowModified(), c.skinLost);
        // Close asks about the skin whose file now holds one icon.
        dialogs.questions.clear();
        if (c.skinLost)
            dialogs.reply("Cancel");
        // A round without a question really closes the window, so it has to be shown again before
        // the next close can be tested.
        form.show();
        form.close();
        EXPECT_EQ(dialogs.questions.size(), c.skinLost ? 1u : 0u);
        EXPECT_EQ(form.isVisible(), c.skinLost);
    }
}

TEST_F(Commands, AnIconExportAfterALoadOffersNoName)
{
    loadStrip(2);
    saveMode();
    dialogs.choose(std::nullopt);
    form.tbNew->click();
    EXPECT_EQ(dialogs.asked.back().title, "Save Image");
    // The open and the save dialog each remember their own last name, so a file chosen for loading
    // does not turn up as the name of an icon.
    EXPECT_EQ(dialogs.asked.back().fileNameShown, "") << "the skin's file was chosen in the open dialog";
}

TEST_F(Commands, SaveIntoAMissingFolderShowsTheErrorBox)
{
    loadStrip(1);
    // The expected name carries .bmp although the chosen one does not: the extension is added
    // before the file is created, and the error gives the full name.
    const std::string target = (dir / "gone" / "skin.bmp").string();
    dialogs.choose((dir / "gone" / "skin").string());
    form.bnSave->click();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Cannot create file \"" + target + "\". " + ShownReason(kNoSuchFolder));
    EXPECT_EQ(form.ImageList.Count(), 1);
}

// Has the signature of fwrite and reports that no element was written, as a full disk would.
std::size_t WriteNothing(const void*, std::size_t, std::size_t, std::FILE*)
{
    return 0;
}

TEST_F(Commands, ASaveThatFailsPartWayKeepsTheOldFileAndTheSkin)
{
    loadStrip(3);
    const std::vector<std::uint8_t> old = ReadBytes(dir / "strip.bmp");
    // Set only after the strip is written and loaded, and taken back with nullptr before the first
    // ASSERT. A failed ASSERT leaves the test at once and would otherwise leave the failing
    // function in place for the tests that follow.
    SetFileWriteFunction(WriteNothing);
    dialogs.choose((dir / "strip.bmp").string());
    form.bnSave->click();
    saveMode();
    dialogs.choose((dir / "strip").string());
    // The slot export over the skin's own file asks first. It needs a Yes to reach the write that
    // fails; the save of the skin above needs none.
    dialogs.reply("Yes");
    form.tbOpen->click();
    SetFileWriteFunction(nullptr);

    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Stream write error.");
    EXPECT_EQ(dialogs.messages[1].text, "Stream write error.");
    EXPECT_EQ(ReadBytes(dir / "strip.bmp"), old);
    EXPECT_EQ(form.ImageList.Count(), 3);
    // Both failed writes must have cleaned up after themselves, leaving strip.bmp as the folder's
    // only entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1) << "no temporary file is left";

    dialogs.choose((dir / "strip.bmp").string());
    form.bnSave->click();
    EXPECT_TRUE(read("strip.bmp") == StripOf(3)) << "the program goes on working";
}

TEST_F(Commands, ClearEmptiesTheSkin)
{
    loadStrip(6);
    saveMode();
    // Clear is clicked in Save mode here, so it works in that mode too, and the slots have to
    // follow: none now, one after the switch to Add mode.
    form.bnClear->click();
    EXPECT_EQ(form.ImageList.Count(), 0);
    EXPECT_FALSE(form.bnClear->isEnabled());
    EXPECT_FALSE(form.bnSave->isEnabled());
    EXPECT_EQ(enabledSlots(), 0);
    addMode();
    EXPECT_EQ(enabledSlots(), 1);
    for (TToolButton* button : form.SlotButtons())
        EXPECT_FALSE(ShowsPicture(button)) << button->text().toStdString();
}

TEST_F(Commands, AFailedLoadChangesNothing)
{
    const std::string text = "a note, not a skin, with the extension .bmp";
    WriteBytes(dir / "note.bmp", std::vector<std::uint8_t>(text.begin(), text.end()));
    std::vector<std::uint8_t> cut = PlainBytes(EncodeBmp(StripOf(18)));
    // Forty bytes hold the 14-byte file header and 26 of the 40 bytes of the information header. A
    // file cut inside its headers fails, unlike one cut inside its pixels, which loads with a
    // note.
    cut.resize(40);
    WriteBytes(dir / "cut.bmp", cut);
    const struct {
        const char* name;
        std::string file;
        const char* error;
    } cases[] = {
        {"narrower than a cell", save(Icon(clWhite, 16, 32), "narrow.bmp"), "Invalid image size."},
        {"lower than a cell", save(Icon(clWhite, 576, 31), "low.bmp"), "Invalid image size."},
        {"not a BMP", (dir / "note.bmp").string(), "Bitmap image is not valid."},
        {"cut short", (dir / "cut.bmp").string(), "Stream read error."},
    };
    // Add mode has to come first. The second round starts in the mode the first one left, and its
    // import below needs Add mode to be an import and not an export.
    for (const bool inSaveMode : {false, true}) {
        loadStrip(4);
        // Leaves the skin modified and a second step on the undo stack, so that a failed load
        // which reset either of them would be noticed.
        importInto(form.tbOpen, clWhite);
        inSaveMode ? saveMode() : addMode();
        // From here to the count of enabled slots, the state is recorded once per mode. All four
        // failing loads are compared with it, so damage from one of them shows in the rounds after
        // it as well.
        const auto skin = contents();
        const int step = stack().index();
        const QString title = form.windowTitle();
        const bool modified = form.Commands.Document().Modified();
        const int enabled = enabledSlots();
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (inSaveMode ? " in Save mode" : " in Add mode"));
            dialogs.messages.clear();
            dialogs.choose(c.file);
            form.bnLoad->click();
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0].text, c.error);
            EXPECT_EQ(dialogs.messages[0].informative, "File: " + c.file) << "the box names the file";
            EXPECT_EQ(contents(), skin);
            EXPECT_EQ(stack().index(), step);
            EXPECT_EQ(form.windowTitle(), title);
            EXPECT_EQ(form.Commands.Document().Modified(), modified);
            EXPECT_EQ(enabledSlots(), enabled);
            EXPECT_TRUE(form.bnSave->isEnabled());
        }
    }
}

TEST_F(Commands, OpenDialogShowsTheNameChosenLast)
{
    importInto(form.tbNew, clBlue);
    dialogs.choose(std::nullopt);
    form.bnLoad->click();
    // The icon import and Load share one open dialog, so the icon's name is what Load offers next.
    EXPECT_EQ(dialogs.asked.back().fileNameShown, (dir / "icon.bmp").string());
}

TEST_F(Commands, ToolbarPreviewsTheSkin)
{
    importInto(form.tbNew, clBlue);
    // Exactly one button may show a picture: an empty slot stays blank even when it is enabled, as
    // the second one is here.
    for (TToolButton* button : form.SlotButtons())
        EXPECT_EQ(ShowsPicture(button), button == form.tbNew) << button->text().toStdString();
    const QImage shown = form.tbNew->icon().pixmap(32, 32).toImage();
    EXPECT_EQ(shown.pixelColor(0, 0).alpha(), 0) << "key colour is transparent";
    EXPECT_EQ(shown.pixelColor(5, 5), QColor(0, 0, 255));

    loadStrip(18);
    for (TToolButton* button : form.SlotButtons())
        EXPECT_TRUE(ShowsPicture(button)) << button->text().toStdString();
}

TEST_F(Commands, HomePageOpensInTheBrowser)
{
    QTest::mouseClick(form.lbHomePage, Qt::LeftButton);
    ASSERT_EQ(dialogs.urls.size(), 1u);
    EXPECT_EQ(dialogs.urls[0], kHomePage);
    // A search that may only match at position 0 is a test for a prefix.
    EXPECT_EQ(dialogs.urls[0].rfind("https://", 0), 0u);
}

// The link takes the palette's link colour, so that a dark desktop's light blue can be read on it.
TEST_F(Commands, TheLinkTakesThePalettesLinkColour)
{
    QPalette dark = form.lbHomePage->palette();
    dark.setColor(QPalette::Window, QColor(32, 32, 32));
    dark.setColor(QPalette::Link, QColor(0x8a, 0xb4, 0xf8));
    form.lbHomePage->setPalette(dark);
    // The colour stands in the label's own rich text, so a new palette shows only if the text is
    // rebuilt. #0000ff, the usual link blue, must be gone from it.
    EXPECT_NE(form.lbHomePage->text().indexOf("color: #8ab4f8"), -1) << form.lbHomePage->text().toStdString();
    EXPECT_EQ(form.lbHomePage->text().indexOf("#0000ff"), -1);
}

TEST_F(Commands, CloseEndsTheWindowWithoutAQuestion)
{
    loadStrip(3);
    // Shown first, as a window that was never visible would pass the check after the click
    // whatever the button did.
    form.show();
    ASSERT_TRUE(form.isVisible());
    form.bnExit->click();
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(dialogs.messages.empty());
    // The one dialog is the Load at the start. The skin is unchanged since then, so closing has
    // nothing to ask.
    EXPECT_TRUE(dialogs.asked.size() == 1u);
}

TEST_F(Commands, TheSlotClickOffersTheArtworkRoadAfterItsOwnAnswer)
{
    // A soft-edged disc: as PNG, as a 48 × 48 BMP, and as a 32-bit BMP with alpha.
    TRgbaPicture disc(32, 32), big(48, 48);
    for (TRgbaPicture* picture : {&disc, &big})
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) {
                const double centre = (picture->Width() - 1) / 2.0;
                // Alpha falls evenly from the centre to 0 at the edge. For 32 pixels the centre is
                // 15.5: pixel (15, 15) is 0.71 away and gets 243, while a corner is 21.9 away,
                // comes out negative and is clamped to 0.
                const double alpha = std::clamp(1.0 - std::hypot(x - centre, y - centre) / centre, 0.0, 1.0);
                // The colour is the same even where alpha is 0. The plain import, which ignores
                // alpha, therefore turns the corners into solid RGB(200, 30, 60), as checked at
                // the end.
                picture->SetPixel(x, y, {200, 30, 60, std::uint8_t(std::lround(alpha * 255))});
            }
    WriteBytes(dir / "disc.png", RgbaPng(disc));
    std::vector<std::uint32_t> words;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const TRgba pixel = disc.Pixel(x, y);
            // Alpha is in the top byte, then red, green and blue, so a corner becomes 0x00C81E3C.
            // The disc is symmetric from top to bottom, so the order of the rows in the file makes
            // no difference to the result.
            words.push_back(std::uint32_t(pixel.alpha) << 24 | std::uint32_t(pixel.red) << 16 |
                            std::uint32_t(pixel.green) << 8 | pixel.blue);
        }
    WriteBytes(dir / "alpha.bmp", BmpBuilder {}.size(32, 32).bitsPerPixel(32).pixels(words).build());
    TBitmap opaqueBig;
    opaqueBig.SetSize(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            opaqueBig.SetPixel(x, y, RGB(std::uint8_t(x * 5), std::uint8_t(y * 5), 90));
    opaqueBig.SaveToFile(dir / "big.bmp");
    // The same pixels as big.bmp, each fully opaque: the artwork that scaling the BMP is expected
    // to start from.
    TRgbaPicture opaqueBigArtwork(48, 48);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            opaqueBigArtwork.SetPixel(x, y, OpaqueRgba(opaqueBig.Pixel(x, y)));

    const struct {
        const char* file;
        const char* box;  // the click's own answer, nullptr for none
        const char* question;  // what it then offers
        TBitmap artwork;  // the slot after Yes
    } cases[] = {
        {"disc.png", "Bitmap image is not valid.", "This is a PNG picture. Import it as artwork?",
         IconFromArtwork(disc, {})},
        {"big.bmp", "Image size must be 32 x 32", "The picture is 48 \u00d7 48. Scale it to 32 \u00d7 32?",
         IconFromArtwork(opaqueBigArtwork, {})},
        {"alpha.bmp", nullptr,
         "The picture has transparency, which the icon lost. Import it as artwork to keep its soft edges?",
         IconFromArtwork(disc, {})},
    };
    for (const auto& c : cases)
        for (const char* answer : {"No", "Yes"}) {
            SCOPED_TRACE(std::string(c.file) + ", " + answer);
            // Every round starts from the same three icons, so an import kept by the round before
            // cannot affect this one.
            loadStrip(3);
            const auto before = contents();
            const int step = stack().index();
            dialogs.messages.clear();
            dialogs.questions.clear();
            dialogs.choose((dir / c.file).string());
            dialogs.reply(answer);
            form.tbOpen->click();
            ASSERT_EQ(dialogs.messages.size(), c.box ? 1u : 0u);
            if (c.box) {
                EXPECT_EQ(dialogs.messages[0].text, c.box);
            }
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_EQ(dialogs.questions[0].text, c.question);
            // After an error box, Return leaves the skin as the error left it.
            EXPECT_EQ(dialogs.questions[0].buttons[dialogs.questions[0].defaultButton], c.box ? "No" : "Yes");
            EXPECT_EQ(form.ImageList.Count(), 3);
            if (std::string(answer) == "Yes") {
                // tbOpen is slot 1. The slot is compared with the icon made straight from the
                // artwork, so the offer has to lead to the same result as an artwork import.
                EXPECT_EQ(RenderSlotIcon(form.ImageList, 1), c.artwork);
                // For alpha.bmp the click has already imported the flat icon when the question
                // comes. The artwork then has to join that step, since a single undo must bring
                // back the skin from before the click.
                EXPECT_EQ(stack().index(), step + 1) << "one undo step";
                stack().undo();
                EXPECT_EQ(contents(), before);
            } else if (c.box) {
                EXPECT_EQ(contents(), before) << "as the click left it";
            } else {
                // The click's own import stays: its corners opaque, as the click takes every pixel.
                EXPECT_FALSE(form.ImageList.Transparent(1, 0, 0));
                EXPECT_EQ(form.ImageList.Pixel(1, 0, 0), RGB(200, 30, 60));
            }
        }
}

}  // namespace
