/*
 * Runs artwork import from picture files made on the spot to the slots they fill. Helpers build
 * PNG and icon files in memory, and the fixture writes them to its temporary folder. A test queues
 * its answers in ScriptedDialogs before it runs a command, because the command asks for them while
 * it runs. Afterwards the test reads the recorded questions, plans and messages, and the pixels in
 * the image list. The tests at the end check the settings dialog and the file filter without an
 * import.
 */
#include "app_info.h"
#include "FormMain.h"
#include "matte.h"
#include "model/artwork_files.h"
#include "scale.h"
#include "skin_strip.h"
#include "widgets/slot_menu.h"
#include "windows/artwork_settings_dialog.h"

#include "files.h"
#include "pictures.h"
#include "png_builder.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A disc of `colour` with a soft, anti-aliased rim on transparent, as drawing programs export icons.
TRgbaPicture SoftDisc(int size, TRgba colour)
{
    TRgbaPicture picture(size, size);
    // For size 32 the centre is 16 and the radius 12.8. Along row 16 the pixel at x = 28 lies
    // about 12.51 away and gets a cover of 0.79, so alpha 201; at x = 29 the cover is already 0.
    const double centre = size / 2.0;
    const double radius = size * 0.4;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The distance is taken from the middle of the pixel, hence the 0.5, which keeps the
            // disc symmetrical.
            const double distance = std::hypot(x + 0.5 - centre, y + 0.5 - centre);
            const double cover = std::clamp(radius + 0.5 - distance, 0.0, 1.0);
            // Alpha comes from the cover alone; the alpha of the colour passed in is not used.
            picture.SetPixel(x, y, {colour.red, colour.green, colour.blue, std::uint8_t(std::lround(cover * 255))});
        }
    return picture;
}

// An icon file with one 32-bit picture for each size, each filled with its own colour.
std::vector<std::uint8_t> IconFile(const std::vector<std::pair<int, TRgba>>& sizes)
{
    // The directory entries go straight into the file, while the pictures wait in a list of their
    // own, since each entry must give the offset of a picture that comes after the last entry.
    std::vector<std::uint8_t> file;
    auto put16 = [&](std::uint16_t value) { file.insert(file.end(), {std::uint8_t(value), std::uint8_t(value >> 8)}); };
    auto put32 = [&](std::uint32_t value) {
        put16(std::uint16_t(value));
        put16(std::uint16_t(value >> 16));
    };
    put16(0);
    put16(1);  // icon
    put16(std::uint16_t(sizes.size()));
    // The first picture follows the 6-byte header and one 16-byte entry for each size. Three sizes
    // put it at 54; if it is 16 pixels wide it takes 40 + 1024 + 64 = 1128 bytes, so the second
    // starts at 1182.
    std::uint32_t offset = 6 + 16 * std::uint32_t(sizes.size());
    std::vector<std::vector<std::uint8_t>> images;
    for (const auto& [size, colour] : sizes) {
        std::vector<std::uint8_t> image;
        auto add32 = [&](std::uint32_t value) {
            for (int byte = 0; byte < 4; ++byte)
                image.push_back(std::uint8_t(value >> (8 * byte)));
        };
        // BITMAPINFOHEADER of twice the height: the colours, then the 1-bit AND mask.
        add32(40);
        add32(std::uint32_t(size));
        add32(std::uint32_t(size * 2));
        // Two 16-bit fields in one: 1 plane in the low half, 32 bits per pixel in the high half.
        add32(1 | (32u << 16));
        // These six fields and the four above make up the 40 bytes given as the header's size.
        for (int field = 0; field < 6; ++field)
            add32(0);
        // Pixels are stored blue first. Bitmap rows run from the bottom up, which makes no
        // difference to a picture of one colour.
        for (int pixel = 0; pixel < size * size; ++pixel)
            image.insert(image.end(), {colour.blue, colour.green, colour.red, colour.alpha});
        // Mask rows are padded to 4 bytes: a width of 16 or 32 takes 4 bytes, a width of 48 takes
        // 8. The mask stays zero, so it hides no pixel.
        const std::size_t maskRow = std::size_t((size + 31) / 32 * 4);
        image.resize(image.size() + maskRow * std::size_t(size), 0);
        // Width and height have one byte each, so sizes up to 255 are written as they are.
        file.insert(file.end(), {std::uint8_t(size), std::uint8_t(size), 0, 0});
        put16(1);
        put16(32);
        put32(std::uint32_t(image.size()));
        put32(offset);
        offset += std::uint32_t(image.size());
        images.push_back(std::move(image));
    }
    // The pictures must follow in the order of their entries, or the offsets already written would
    // be wrong.
    for (const auto& image : images)
        file.insert(file.end(), image.begin(), image.end());
    return file;
}

// Members are built in the order they are declared, so the list and the dialogs exist when the
// commands are built from them. Each test gets a new fixture, with an empty list and empty
// records.
class ArtworkImport : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::vector<std::uint8_t>& bytes)
    {
        WriteBytes(dir / name, bytes);
        return (dir / name).string();
    }
    std::string writePng(const std::string& name, const TRgbaPicture& picture) { return write(name, RgbaPng(picture)); }
    // The default size is that of an icon, so a test that gives no size raises no question of fit.
    std::string writeSolid(const std::string& name, TRgba colour, int width = 32, int height = 32)
    {
        TRgbaPicture picture(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                picture.SetPixel(x, y, colour);
        return writePng(name, picture);
    }
    void fill(int icons)
    {
        // One wide strip becomes that many icons. White does not match the fuchsia mask colour, so
        // every pixel stays opaque and an untouched slot reads as white.
        TBitmap strip = Filled(clWhite, 32 * icons, 32);
        list.AddMasked(strip, clFuchsia);
    }
    // The middle pixel lies inside a picture whether it was scaled or centred, so it tells which
    // file a slot holds.
    TColor slotColour(int slot) { return list.Pixel(slot, 16, 16); }

    TempDir dir;
    ScriptedDialogs dialogs;
    TImageList list {kIconSize, kIconSize};
    TSkinCommands commands {list, dialogs};
};

// The same in the window, for what the form wires: its controls and the slot menu's keys.
class ArtworkImportInTheWindow : public ArtworkImport {
protected:
    // The form has its own image list and commands but shares the fixture's dialogs, which are
    // built first because they belong to the base class.
    TMainForm form {dialogs};
    // Hides the base's method of the same name, which would read the fixture's list and not the
    // form's.
    TColor slotColour(int slot) { return form.ImageList.Pixel(slot, 16, 16); }
};

TEST_F(ArtworkImport, ASoftEdgedIconIsFlattenedOverTheFaceColour)
{
    const TRgbaPicture disc = SoftDisc(32, {200, 30, 60, 255});
    dialogs.chooseFiles({writePng("disc.png", disc)});
    commands.ImportArtwork(0);

    ASSERT_EQ(dialogs.asked.size(), 1u);
    EXPECT_EQ(dialogs.asked[0].title, "Import Artwork");
    EXPECT_EQ(dialogs.asked[0].filter.rfind("Artwork|*.png;*.svg;*.svgz;*.ico;*.bmp", 0), 0u)
        << dialogs.asked[0].filter;
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(list.Count(), 1);
    // The matte starts as the archiver's face, whatever the desktop's, and the slot holds exactly
    // the matte rule's result.
    const TColor matte = clBtnFace;
    EXPECT_EQ(commands.Artwork().Settings.matte, matte);
    // The whole icon is compared, so the rim and the transparent pixels must agree as well as the
    // middle.
    EXPECT_EQ(RenderSlotIcon(list, 0), FlattenToKey(disc, matte, kDefaultAlphaThreshold));
    // No opaque pixel leans towards magenta: the rim lies between the disc's colour and the face.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            if (!list.Transparent(0, x, y)) {
                EXPECT_LE(GetBValue(list.Pixel(0, x, y)), std::max<int>(60, GetBValue(matte))) << x << "," << y;
            }
}

TEST_F(ArtworkImport, SeveralFilesFillConsecutiveSlotsInNameOrder)
{
    fill(5);
    // Chosen as c, a, b but placed as a, b, c from slot 2 on, so the order of the dialog's answer
    // does not count.
    dialogs.chooseFiles({writeSolid("c.png", {0, 0, 255, 255}), writeSolid("a.png", {255, 0, 0, 255}),
                         writeSolid("b.png", {0, 255, 0, 255})});
    commands.ImportArtwork(2);
    ASSERT_EQ(list.Count(), 5);
    EXPECT_EQ(slotColour(1), clWhite);
    EXPECT_EQ(slotColour(2), RGB(255, 0, 0));
    EXPECT_EQ(slotColour(3), RGB(0, 255, 0));
    EXPECT_EQ(slotColour(4), RGB(0, 0, 255));
}

TEST_F(ArtworkImport, StartsAtTheFirstEmptySlotAndStopsAtTheLast)
{
    fill(16);
    std::vector<std::string> files;
    // Red values of 0, 10, 20 and 30 tell the files apart. Only slots 16 and 17 are free, so the
    // last two files find no place.
    for (int i = 0; i < 4; ++i)
        files.push_back(writeSolid("icon" + std::to_string(i) + ".png", {std::uint8_t(10 * i), 1, 2, 255}));
    dialogs.chooseFiles(files);
    commands.ImportArtwork(17);  // past the end: the first empty slot is 16
    ASSERT_EQ(list.Count(), 18);
    EXPECT_EQ(slotColour(16), RGB(0, 1, 2));
    EXPECT_EQ(slotColour(17), RGB(10, 1, 2));
}

TEST_F(ArtworkImport, NumberedNamesGoToTheirSlots)
{
    fill(18);
    // A leading number is a slot counted from 0: 05 goes to slot 5 and 10 to slot 10. The slot the
    // import was started on keeps its white icon.
    dialogs.chooseFiles({writeSolid("05-E-Mail.png", {1, 2, 3, 255}), writeSolid("10-Virus Scan.png", {4, 5, 6, 255})});
    commands.ImportArtwork(0);
    EXPECT_EQ(slotColour(0), clWhite);
    EXPECT_EQ(slotColour(5), RGB(1, 2, 3));
    EXPECT_EQ(slotColour(10), RGB(4, 5, 6));
}

TEST_F(ArtworkImport, APictureOfAnotherSizeAsksOnceBeforeScaling)
{
    const TRgbaPicture big = SoftDisc(64, {0, 90, 200, 255});
    const std::string file = writePng("big.png", big);

    dialogs.chooseFiles({file});
    // The answer is queued before the command runs, since the question is asked and answered
    // inside the call.
    dialogs.reply("Cancel");
    commands.ImportArtwork(0);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "The picture is 64 \xC3\x97 64. Scale it to 32 \xC3\x97 32?");
    EXPECT_EQ(dialogs.questions[0].title, "Import Artwork");
    EXPECT_EQ(dialogs.questions[0].buttons, (std::vector<std::string> {"Scale", "Cancel"}));
    EXPECT_EQ(list.Count(), 0);

    dialogs.chooseFiles({file});
    dialogs.reply("Scale");
    commands.ImportArtwork(0);
    // The record grows over both imports, so two questions mean one for each.
    EXPECT_EQ(dialogs.questions.size(), 2u);
    ASSERT_EQ(list.Count(), 1);
    // The picture is scaled while it still has its soft alpha, and flattened after that. In the
    // other order the key colour would be mixed into the edges by the scaling.
    EXPECT_EQ(
        RenderSlotIcon(list, 0),
        FlattenToKey(ScaleToSquare(big, 32), commands.Artwork().Settings.matte, commands.Artwork().Settings.threshold));
}

TEST_F(ArtworkImport, SeveralFilesShowThePlanWithEachPicturesFit)
{
    // With no change queued for the plan, the scripted dialog accepts it as proposed.
    dialogs.chooseFiles({writeSolid("a.png", {1, 1, 1, 255}, 48, 48), writeSolid("b.png", {2, 2, 2, 255}, 16, 8),
                         writeSolid("c.png", {3, 3, 3, 255}), writeSolid("d.png", {4, 4, 4, 255}, 24, 22)});
    commands.ImportArtwork(0);
    EXPECT_TRUE(dialogs.questions.empty()) << "the plan asks it all";
    ASSERT_EQ(dialogs.plans.size(), 1u);
    const TImportPlan& plan = dialogs.plans[0];
    ASSERT_EQ(plan.files.size(), 4u);
    struct Row {
        int slot;
        bool needsFit;
        TFit fit;
    };
    // What is proposed depends on the size: 48 x 48 is too big and 16 x 8 much too small, so both
    // are scaled, while 24 x 22 is near enough to be centred.
    const Row rows[] = {
        {0, true, TFit::Scale}, {1, true, TFit::Scale}, {2, false, TFit::Scale}, {3, true, TFit::Centre}};
    for (std::size_t at = 0; at < 4; ++at) {
        SCOPED_TRACE(at);
        EXPECT_EQ(plan.files[at].slot, rows[at].slot);
        EXPECT_EQ(plan.files[at].NeedsFit(), rows[at].needsFit);
        // An icon-sized picture has nothing to fit, so its fit value is not checked.
        if (rows[at].needsFit) {
            EXPECT_EQ(plan.files[at].fit, rows[at].fit);
        }
    }
    EXPECT_EQ(plan.Note(), "");
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(slotColour(1), RGB(2, 2, 2));
    // Doubled to 32 x 16, the picture fills rows 8 to 23. Row 0 is therefore empty and row 16 is
    // covered from its first column.
    EXPECT_TRUE(list.Transparent(1, 16, 0)) << "16 x 8 is scaled up, centred on transparent";
    EXPECT_FALSE(list.Transparent(1, 0, 16));
    // The margins are (32 - 24) / 2 = 4 columns and (32 - 22) / 2 = 5 rows, so the first opaque
    // pixel is at 4,5 and its neighbours above and to the left are transparent.
    EXPECT_TRUE(list.Transparent(3, 3, 16)) << "24 x 22 is centred at its own size";
    EXPECT_FALSE(list.Transparent(3, 4, 5));
    EXPECT_TRUE(list.Transparent(3, 4, 4));
}

TEST_F(ArtworkImport, ThePlanPlacesNamedFilesLeavesGapsEmptyAndTakesTheUsersChanges)
{
    const std::vector<std::string> files = {writeSolid("open-22.png", {10, 0, 0, 255}, 22, 22),
                                            writeSolid("bookmark-64.png", {20, 0, 0, 255}, 64, 64),
                                            writeSolid("properties-24.png", {30, 0, 0, 255}, 24, 24)};
    // Cancelled: nothing changes, and nothing is one step.
    dialogs.chooseFiles(files);
    // Returning false cancels the plan; returning true, as further down, accepts it with the
    // changes made.
    dialogs.planChanges.push_back([](TImportPlan&) { return false; });
    commands.ImportArtwork(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(commands.Document().Stack().count(), 0);
    ASSERT_EQ(dialogs.plans.size(), 1u);
    // The plan lists these files as they were chosen, not by name, so index 0 is open-22.png.
    EXPECT_EQ(dialogs.plans[0].files[0].slot, 1) << "Open, by its name";
    EXPECT_EQ(dialogs.plans[0].files[1].slot, 0) << "no name: the first slot free";
    EXPECT_EQ(dialogs.plans[0].files[2].slot, 3) << "Properties, by its name";
    EXPECT_EQ(dialogs.plans[0].Note(), "Slot 2 stays empty, so that properties-24.png reaches Properties.");

    // The bookmark to Favorites and the open icon scaled: New stays an empty cell.
    dialogs.chooseFiles(files);
    dialogs.planChanges.push_back([](TImportPlan& plan) {
        // No file has slot 2, so the bookmark just moves there and its old slot 0 is left empty.
        plan.Assign(1, 2);
        // At 22 x 22 this file would otherwise be centred and leave the corner transparent, which
        // the check of pixel 0,0 below would show.
        plan.files[0].fit = TFit::Scale;
        return true;
    });
    commands.ImportArtwork(0);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.Transparent(0, 16, 16)) << "an empty cell";
    EXPECT_EQ(slotColour(1), RGB(10, 0, 0));
    EXPECT_FALSE(list.Transparent(1, 0, 0)) << "scaled to fill the icon";
    EXPECT_EQ(slotColour(2), RGB(20, 0, 0));
    EXPECT_EQ(slotColour(3), RGB(30, 0, 0));
    EXPECT_TRUE(list.Transparent(3, 3, 3)) << "centred at its own size";
    // The cancelled import added nothing to the stack, so this one step covers all three files and
    // the empty cell.
    EXPECT_EQ(commands.Document().Stack().count(), 1) << "one step";

    // Swapping: a slot another file has goes to it the other way round.
    TImportPlan plan = dialogs.plans[1];
    // The recorded plan is the one first proposed, without the changes made above: the bookmark is
    // still in slot 0. Open moves from 1 to 3, and Properties gets the 1 in exchange.
    plan.Assign(0, plan.files[2].slot);
    EXPECT_EQ(plan.files[0].slot, 3);
    EXPECT_EQ(plan.files[2].slot, 1);
    plan.Assign(2, kNoSlot);
    // With the bookmark in 0 and Open in 3, slots 1 and 2 are the gap. The note has one line for
    // the gap and one for the file without a slot.
    EXPECT_EQ(plan.Note(),
              "Slots 1 and 2 stay empty, so that open-22.png reaches Properties.\n"
              "properties-24.png is not imported: no slot is left for it.");
}

// One file imported into a chosen slot goes there, whatever slot its name names; names place
// files only in the plan of several.
TEST_F(ArtworkImport, AChosenSlotWinsOverAFilesName)
{
    fill(2);
    dialogs.chooseFiles({writeSolid("document-new.png", {40, 50, 60, 255})});
    commands.ImportArtwork(1);
    EXPECT_TRUE(dialogs.plans.empty());
    EXPECT_EQ(slotColour(0), clWhite) << "New is left alone";
    EXPECT_EQ(slotColour(1), RGB(40, 50, 60));

    dialogs.chooseFiles({writeSolid("17-exit.png", {70, 80, 90, 255})});
    commands.ImportArtwork(0);
    EXPECT_TRUE(dialogs.plans.empty());
    EXPECT_EQ(list.Count(), 2) << "no gap is made for the name's slot";
    EXPECT_EQ(slotColour(0), RGB(70, 80, 90));

    // The files are passed in directly, without the file dialog. Both names carry a number, so the
    // starting slot 1 decides nothing.
    commands.ImportArtworkFiles(1,
                                {writeSolid("01-open.png", {1, 2, 3, 255}), writeSolid("00-new.png", {4, 5, 6, 255})});
    ASSERT_EQ(dialogs.plans.size(), 1u) << "among several, names place the files";
    EXPECT_EQ(slotColour(0), RGB(4, 5, 6));
    EXPECT_EQ(slotColour(1), RGB(1, 2, 3));
}

TEST_F(ArtworkImport, OneSmallPictureAsksWhetherToCentreOrScale)
{
    struct Case {
        int size;
        const char* answer;
        std::vector<std::string> buttons;
        bool centred;
    };
    // The first button is the fit proposed for that size: Centre for 24, Scale for 16. The answers
    // take both buttons, so the result must follow the answer and not the proposal.
    const Case cases[] = {
        {24, "Centre", {"Centre", "Scale", "Cancel"}, true},
        {24, "Scale", {"Centre", "Scale", "Cancel"}, false},
        {16, "Centre", {"Scale", "Centre", "Cancel"}, true},
        {16, "Cancel", {"Scale", "Centre", "Cancel"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.size) + " " + c.answer);
        // The cases share one fixture, so the list and the recorded questions are emptied for the
        // counts below to hold in each round.
        list.Clear();
        dialogs.questions.clear();
        dialogs.chooseFiles({writeSolid("small.png", {9, 8, 7, 255}, c.size, c.size)});
        dialogs.reply(c.answer);
        commands.ImportArtwork(0);
        ASSERT_EQ(dialogs.questions.size(), 1u);
        EXPECT_EQ(dialogs.questions[0].text,
                  "The picture is " + std::to_string(c.size) + " \xC3\x97 " + std::to_string(c.size) +
                      ". Centre it at its own size, or scale it to 32 \xC3\x97 32?");
        EXPECT_EQ(dialogs.questions[0].buttons, c.buttons);
        if (std::string(c.answer) == "Cancel") {
            EXPECT_EQ(list.Count(), 0);
            continue;
        }
        ASSERT_EQ(list.Count(), 1);
        // Centred, a 24-pixel picture starts at 4 and a 16-pixel one at 8, so pixel 2,2 is
        // transparent; scaled, the picture covers it.
        EXPECT_EQ(list.Transparent(0, 2, 2), c.centred);
    }
}

TEST_F(ArtworkImport, SvgIsDrawnAtIconSizeWithoutAQuestion)
{
    // The drawing claims 640 x 640, which would raise the scaling question for a pixel picture.
    // Its rectangle covers 16 to 48 of 64 units, so pixels 8 to 23 of the icon: 16,16 is inside
    // and 2,2 is outside.
    const std::string svg = write("drawing.svg", [] {
        const std::string text = "<svg xmlns='http://www.w3.org/2000/svg' width='640' height='640' viewBox='0 0 64 64'>"
                                 "<rect x='16' y='16' width='32' height='32' fill='#2040c0'/></svg>";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    dialogs.chooseFiles({svg});
    commands.ImportArtwork(0);
    EXPECT_TRUE(dialogs.questions.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(slotColour(0), RGB(0x20, 0x40, 0xC0));
    EXPECT_TRUE(list.Transparent(0, 2, 2));
}

TEST_F(ArtworkImport, AnIconFileGivesItsIconSizedPictureElseItsLargest)
{
    // Each size has its own colour, so the slot's colour shows which picture was taken: green is
    // the 32-pixel one, though a larger one is there.
    dialogs.chooseFiles(
        {write("three.ico", IconFile({{16, {255, 0, 0, 255}}, {32, {0, 255, 0, 255}}, {48, {0, 0, 255, 255}}}))});
    commands.ImportArtwork(0);
    EXPECT_TRUE(dialogs.questions.empty());
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(slotColour(0), RGB(0, 255, 0));

    // Without a 32-pixel picture the blue 48-pixel one is taken, not the red 16-pixel one, and
    // then scaled like any picture of the wrong size.
    dialogs.chooseFiles({write("two.ico", IconFile({{16, {255, 0, 0, 255}}, {48, {0, 0, 255, 255}}}))});
    dialogs.reply("Scale");
    commands.ImportArtwork(1);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].text, "The picture is 48 \xC3\x97 48. Scale it to 32 \xC3\x97 32?");
    EXPECT_EQ(slotColour(1), RGB(0, 0, 255));
}

// Among several files one that cannot be read is shown refused, with its reason, and the rest
// import; alone, it goes to the error box, which names it, and changes nothing.
TEST_F(ArtworkImport, ABadFileIsRefusedAndNamed)
{
    fill(2);
    std::vector<std::uint8_t> bad = RgbaPng(SoftDisc(32, {1, 2, 3, 255}));
    // The last chunk of a PNG takes 12 bytes, so losing 30 also cuts into the chunk before it.
    bad.resize(bad.size() - 30);
    const std::string badFile = write("b.png", bad);
    dialogs.chooseFiles({writeSolid("a.png", {9, 9, 9, 255}), badFile});
    commands.ImportArtwork(0);
    EXPECT_TRUE(dialogs.messages.empty());
    ASSERT_EQ(dialogs.plans.size(), 1u);
    const TPlannedFile& refused = dialogs.plans[0].files[1];
    EXPECT_EQ(refused.refused, "PNG image is not valid: the file is cut short");
    // A refused file holds no slot, so the second icon is left as it was.
    EXPECT_EQ(refused.slot, kNoSlot);
    EXPECT_EQ(dialogs.plans[0].Note(), "b.png is not imported: PNG image is not valid: the file is cut short.");
    EXPECT_EQ(list.Count(), 2);
    EXPECT_EQ(slotColour(0), RGB(9, 9, 9)) << "the good file is imported";

    dialogs.chooseFiles({badFile});
    commands.ImportArtwork(1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, kApplicationTitle);
    EXPECT_EQ(dialogs.messages[0].text, "PNG image is not valid.");
    // The plan shows the reason as one sentence with a colon; the error box splits it there into
    // its main text and the line under the file's path.
    EXPECT_EQ(dialogs.messages[0].informative, "File: " + badFile + "\nThe file is cut short.");
    EXPECT_EQ(slotColour(1), clWhite);
}

TEST_F(ArtworkImport, CancellingTheDialogChangesNothing)
{
    dialogs.choose(std::nullopt);
    commands.ImportArtwork(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(ArtworkImport, TheChosenMatteAndThresholdAreUsed)
{
    // Takes the place of the user's answer in the settings dialog; nullopt, further down, stands
    // for Cancel.
    dialogs.settle(TArtworkSettings {RGB(32, 32, 32), 200});
    commands.EditArtworkSettings();
    EXPECT_EQ(commands.Artwork().Settings.matte, RGB(32, 32, 32));
    EXPECT_EQ(commands.Artwork().Settings.threshold, 200);
    dialogs.settle(std::nullopt);  // cancelled: unchanged
    commands.EditArtworkSettings();
    EXPECT_EQ(commands.Artwork().Settings.threshold, 200);

    dialogs.chooseFiles({writeSolid("half.png", {255, 255, 255, 128}), writeSolid("most.png", {255, 255, 255, 220})});
    commands.ImportArtwork(0);
    // A picture wholly below the threshold still takes its slot, as an icon with no opaque pixel.
    ASSERT_EQ(list.Count(), 2);
    EXPECT_TRUE(list.Transparent(0, 16, 16)) << "alpha 128 is below the threshold of 200";
    // round((255·220 + 32·35) / 255) = 224
    EXPECT_EQ(slotColour(1), RGB(224, 224, 224));
}

TEST_F(ArtworkImport, TheSlotMenuImportsIntoItsSlot)
{
    fill(3);
    QWidget window;
    std::unique_ptr<QMenu> menu(CreateSlotMenu(window, commands, 1));
    QAction* import = menu->findChild<QAction*>("importArtwork");
    ASSERT_NE(import, nullptr);
    dialogs.chooseFiles({writeSolid("a.png", {7, 8, 9, 255})});
    import->trigger();
    // The command waits until the menu's handler has returned.
    EXPECT_TRUE(dialogs.asked.empty());
    // Waiting runs the event loop, which gives the postponed command its turn.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.asked.empty(); }));
    EXPECT_EQ(slotColour(1), RGB(7, 8, 9));

    // A slot past the first empty one imports into the first empty one.
    std::unique_ptr<QMenu> later(CreateSlotMenu(window, commands, 12));
    dialogs.chooseFiles({writeSolid("b.png", {1, 8, 9, 255})});
    later->findChild<QAction*>("importArtwork")->trigger();
    // The first import is already on record, so a look at the dialogs would end this wait at once;
    // the count changes only when the second import is done.
    ASSERT_TRUE(QTest::qWaitFor([&] { return list.Count() == 4; }));
    EXPECT_EQ(slotColour(3), RGB(1, 8, 9));

    std::unique_ptr<QMenu> settingsMenu(CreateSlotMenu(window, commands, 0));
    dialogs.settle(std::nullopt);
    settingsMenu->findChild<QAction*>("artworkSettings")->trigger();
    // The settings command is postponed in the same way: not yet shown on return from the trigger,
    // shown once the event loop has run.
    EXPECT_EQ(dialogs.settingsShown, 0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.settingsShown == 1; }));
}

// A native file dialog runs an event loop of its own, in which the closed menu deletes itself;
// the menu's handler must be done by then. Twice, as the fault showed by the second import.
TEST_F(ArtworkImportInTheWindow, AMenuDeletedWhileItsDialogIsShownImportsSafely)
{
    // Two white icons, in slots 0 and 1. The list is changed behind the form's back, so its
    // controls must be updated before the button is used.
    form.ImageList.AddMasked(Filled(clWhite, 64, 32), clFuchsia);
    form.UpdateControls();
    // Each round has its own colour, so the second cannot pass on what the first left in the slot.
    for (const TRgba colour : {TRgba {7, 8, 9, 255}, TRgba {9, 8, 7, 255}}) {
        form.tbOpen->setFocus(Qt::TabFocusReason);
        QTest::keyClick(form.tbOpen, Qt::Key_Menu);
        // This pointer becomes null when the menu is deleted, which the handler below and the
        // final check rely on.
        QPointer<QMenu> menu;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            // A closed menu may still be among the form's children, so the visible one is picked.
            for (QMenu* shown : form.findChildren<QMenu*>("slotMenu"))
                if (shown->isVisible())
                    menu = shown;
            return !menu.isNull();
        }));
        // Makes the import entry the current one, so that the Return key below triggers it as a
        // user would.
        menu->setActiveAction(menu->findChild<QAction*>("importArtwork"));
        dialogs.chooseFiles({writeSolid("a.png", colour)});
        const std::size_t askedBefore = dialogs.asked.size();
        dialogs.whileShown = [&] {
            if (menu)
                menu->close();
            // Carries out pending deferred deletions right here, while the import is still waiting
            // for its dialog.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        QTest::keyClick(menu, Qt::Key_Return);
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.asked.size() == askedBefore + 1; }));
        EXPECT_TRUE(menu.isNull());
        EXPECT_EQ(slotColour(1), RGB(colour.red, colour.green, colour.blue));
        // The handler refers to variables of this round, so it must be removed before they go out
        // of scope.
        dialogs.whileShown = nullptr;
    }
}

TEST_F(ArtworkImportInTheWindow, TheControlsFollowAnImport)
{
    dialogs.chooseFiles({writeSolid("a.png", {7, 8, 9, 255})});
    // No call to update the controls follows, as the form has to notice the import by itself.
    form.Commands.ImportArtwork(0);
    EXPECT_TRUE(form.tbOpen->isEnabled());
    EXPECT_TRUE(form.bnSave->isEnabled());
}

TEST(ArtworkSettingsDialog, EditsACopyOfTheSettings)
{
    // The dialog is never shown; its widgets are set directly and the result is read back through
    // Settings.
    TArtworkSettingsDialog dialog(TArtworkSettings {RGB(240, 240, 240), 128});
    EXPECT_EQ(dialog.MatteButton()->text(), "#F0F0F0");
    EXPECT_EQ(dialog.ThresholdBox()->value(), 128);
    dialog.ThresholdBox()->setValue(40);
    dialog.SetMatte(RGB(0x10, 0x20, 0x30));
    // The button writes the matte as red, green, blue in hexadecimal, so the bytes 10, 20 and 30
    // appear in that order.
    EXPECT_EQ(dialog.MatteButton()->text(), "#102030");
    EXPECT_EQ(dialog.Settings().matte, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(dialog.Settings().threshold, 40);
}

TEST(ArtworkFiles, FilterAndNamesListTheSameKinds)
{
    const std::string filter = ArtworkFilter();
    for (const char* name :
         {"icon.png", "ICON.PNG", "art.svg", "art.svgz", "a.ico", "a.bmp", "a.gif", "a.jpg", "a.jpeg"}) {
        EXPECT_TRUE(IsArtworkFileName(name)) << name;
        // The filter lists its patterns in lower case, so ICON.PNG is looked up as png, while the
        // name check must accept the capitals as they are.
        const std::string suffix = QFileInfo(name).suffix().toLower().toStdString();
        EXPECT_NE(filter.find("*." + suffix), std::string::npos) << name;
    }
    // The name without a suffix must be refused as well as those with a foreign one.
    for (const char* name : {"notes.txt", "skin", "archive.zip"})
        EXPECT_FALSE(IsArtworkFileName(name)) << name;
}

}  // namespace
