/*
 * Carries out the editor's actions on the skin by passing them to the skin, the artwork import,
 * the document and the source files. A command that changes the skin goes through Run, where the
 * document compares slots and settings before and after and pushes an undo step only if they
 * differ. Slot edits and mends use the artwork of the toolbar in view, so the same command changes
 * the light or the dark artwork. Preview background and toolbar are state of the window and make
 * no undo step themselves. Views learn of changes through the signals.
 */
#include "model/skin_commands.h"

#include "app_info.h"
#include "model/file_names.h"
#include "model/icon_theme.h"
#include "model/overwrite_question.h"
#include "model/step_names.h"
#include "model/window_saves.h"
#include "seam/clipboard.h"
#include "seam/error_box.h"
#include "seam/qt_conversions.h"
#include "skin_source.h"
#include "skin_strip.h"
#include "toolbar_skin.h"

#include <algorithm>
#include <string_view>

// Joins the captions as a sentence would: three slots A, B and C give "A, B and C already have",
// while a single one takes the singular wording. The numbers index kSlots unchecked, so they must
// be valid slots, and the caller asks only when the list is not empty.
std::string RecoverAllQuestion(const std::vector<int>& softSlots)
{
    std::string names;
    for (std::size_t at = 0; at < softSlots.size(); ++at) {
        const std::string_view caption = kSlots[std::size_t(softSlots[at])].caption;
        names += (at == 0 ? "" : at + 1 == softSlots.size() ? " and " : ", ") + std::string(caption);
    }
    return names +
        (softSlots.size() == 1 ? " already has soft edges of its own. Recover it as well?"
                               : " already have soft edges of their own. Recover them as well?");
}

// The order of the members matters: the later ones are built on skin_ and artwork_.Settings. The
// document keeps a reference to those settings, so commands assign to them in place, and Undo
// restores them together with the slots.
TSkinCommands::TSkinCommands(TImageList& imageList, TDialogs& dialogs)
    : imageList_(imageList), dialogs_(dialogs), skin_(imageList), artwork_(skin_, dialogs),
      document_(skin_, artwork_.Settings), sourceFiles_(skin_, artwork_.Settings, document_, dialogs)
{
    skin_.Subscribe([this](const TSkin::TChange& change) { emit skinChanged(change); });
    // Undo and Redo move the stack without passing through Run, so reaching or leaving the saved
    // state has to be announced from here.
    connect(&document_.Stack(), &QUndoStack::cleanChanged, this, &TSkinCommands::documentChanged);
}

void TSkinCommands::Run(const std::function<void()>& command, const QString& name)
{
    try {
        // When the command throws, Track still closes the step before passing the exception on.
        // What was changed up to then stays in the skin and can be undone.
        document_.Track(command, name);
    } catch (const std::exception& error) {
        ShowException(dialogs_, error);
    } catch (...) {
        ShowUnknownException(dialogs_);
    }
    // Sent after a failure and after a command that changed nothing too, since listeners read the
    // state anew.
    emit documentChanged();
}

// Needs a matching EndStep. The document counts the depth, so a Run in between only goes one level
// down and back, and its own name is dropped in favour of the one given to the outermost EndStep.
void TSkinCommands::BeginStep()
{
    document_.BeginStep();
}

void TSkinCommands::EndStep(const QString& name)
{
    document_.EndStep(name);
    emit documentChanged();
}

void TSkinCommands::EditSlot(int slot, const std::function<void(TRgbaPicture&)>& edit, const QString& name)
{
    if (!MayPutInto(slot))
        return;
    Run([&] { EditSource(slot, edit); }, name);
}

// Opens no undo step itself, so callers wrap it in Run. Passing toolbar_ is what directs the edit
// to the light or the dark artwork.
void TSkinCommands::EditSource(int slot, const std::function<void(TRgbaPicture&)>& edit)
{
    skin_.EditSource(slot, edit, artwork_.Settings, toolbar_);
}

void TSkinCommands::CopySlot(int slot)
{
    // Stricter than MayPutInto: the next free slot may take a picture but has none to copy.
    if (slot >= 0 && slot < skin_.Count())
        PutPictureOnClipboard(ShownSource(slot));
}

void TSkinCommands::CutSlot(int slot)
{
    // Checked here because EditSlot would also accept the free slot at Count().
    if (slot < 0 || slot >= skin_.Count())
        return;
    CopySlot(slot);
    EditSlot(
        slot, [](TRgbaPicture& source) { source = TRgbaPicture(source.Width(), source.Height()); }, StepName::Cut);
}

void TSkinCommands::PasteIntoSlot(int slot)
{
    if (!MayPutInto(slot))
        return;
    Run(
        [&] {
            // The clipboard is read inside the step so that an exception from it reaches the error
            // box. With no picture there, the state stays equal and no undo step appears.
            if (const std::optional<TRgbaPicture> pasted = PictureOnClipboard())
                EditSource(slot, [&](TRgbaPicture& source) { source = ArtworkAtIconSize(*pasted); });
        },
        StepName::Paste);
}

bool TSkinCommands::SwapWithNeighbour(int slot, int step)
{
    // Both ends are checked: slot 0 with step -1 gives neighbour -1, and slot 4 of 5 with step 1
    // gives 5, and both are refused.
    const int neighbour = slot + step;
    if (slot < 0 || neighbour < 0 || slot >= skin_.Count() || neighbour >= skin_.Count())
        return false;
    Run([&] { skin_.SwapSlots(slot, neighbour); }, step < 0 ? StepName::MoveIconLeft : StepName::MoveIconRight);
    return true;
}

void TSkinCommands::ImportArtwork(int slot)
{
    Run([&] { artwork_.Run(slot); }, StepName::ImportArtwork);
}

void TSkinCommands::ImportArtworkFiles(int slot, const std::vector<std::string>& files)
{
    // As if chosen in the artwork dialog, which shows the first the next time.
    if (!files.empty())
        artwork_.Dialog.FileName = files.front();
    Run([&] { artwork_.ImportFiles(slot, files); }, StepName::ImportArtwork);
}

void TSkinCommands::EditArtworkSettings()
{
    // The settings are part of the document's state, so changing them alone is enough to make an
    // undo step.
    Run([this] { artwork_.EditSettings(); }, StepName::ArtworkSettings);
}

void TSkinCommands::FlattenForLightToolbar()
{
    FlattenShownOn(clBtnFace, TPreviewBackground::Light(), StepName::FlattenLight);
}

void TSkinCommands::FlattenForDarkToolbar()
{
    FlattenShownOn(kDarkToolbarFace, TPreviewBackground::Dark(), StepName::FlattenDark);
}

void TSkinCommands::FlattenOverColour()
{
    TColor matte = artwork_.Settings.matte;
    // Asked before Run, so a cancelled dialog opens no step.
    if (!dialogs_.chooseColor(matte, "Flatten over Another Colour"))
        return;
    FlattenShownOn(matte, TPreviewBackground::Solid(matte), StepName::FlattenOther);
}

void TSkinCommands::FlattenShownOn(TColor matte, const TPreviewBackground& face, const char* stepName)
{
    Run(
        [&] {
            artwork_.FlattenOver(matte);
            // The preview then shows the skin on the face it was flattened for, and the step's Undo
            // the one before, unless the user has chosen another since.
            const TPreviewBackground before = previewBackground_;
            SetPreviewBackground(face);
            // Accompany takes effect only inside an open step, hence the call within Run. The two
            // functions outlive this call in the undo stack, so they hold copies of both
            // backgrounds. Flattened for light while the preview was dark, Undo brings dark back
            // only if light is still showing; a colour picked since then is left alone.
            document_.Accompany(
                [this, before, face] {
                    if (previewBackground_ == face)
                        SetPreviewBackground(before);
                },
                [this, before, face] {
                    if (previewBackground_ == before)
                        SetPreviewBackground(face);
                });
        },
        stepName);
}

void TSkinCommands::RecoverTransparencySlot(int slot)
{
    MendSlot(slot, TSourceMend::RecoverTransparency);
}

void TSkinCommands::RecoverTransparencyAllSlots()
{
    Run(
        [this] {
            // Results are gathered first and put into the skin in one call at the end, so Cancel
            // leaves every slot as it was. The light sources are read here, whichever toolbar is
            // shown.
            std::vector<std::pair<int, TRgbaPicture>> mended;
            std::vector<int> soft;
            for (int slot = 0; slot < skin_.Count(); ++slot) {
                const TRgbaPicture& source = skin_.Source(slot);
                TRgbaPicture recovered = MendSource(source, artwork_.Settings, TSourceMend::RecoverTransparency);
                if (recovered == source)
                    continue;
                // Judged on the artwork before the mend, and only for slots the mend would change,
                // so the question names no slot that would stay the same anyway.
                if (PartlyTransparentPixels(source) > 0)
                    soft.push_back(slot);
                mended.emplace_back(slot, std::move(recovered));
            }
            if (!soft.empty()) {
                const int answer = dialogs_.ask(RecoverAllQuestion(soft), kRecoverTransparencyTitle,
                                                {"Recover All", "Skip Them", "Cancel"});
                // Answers are positions in the button list above: 0 recovers all, 1 skips the soft
                // slots, 2 cancels.
                if (answer == 2)
                    return;
                // With slots 0, 2 and 5 mended and 2 soft, this leaves 0 and 5.
                if (answer == 1)
                    std::erase_if(mended, [&](const auto& one) {
                        return std::find(soft.begin(), soft.end(), one.first) != soft.end();
                    });
            }
            if (!mended.empty())
                skin_.PutArtwork(mended, artwork_.Settings);
        },
        StepName::RecoverTransparencyAll);
}

void TSkinCommands::OpenSource()
{
    Run([this] { sourceFiles_.Open(); }, StepName::OpenSource);
}

void TSkinCommands::OpenSourceFile(const std::string& fileName)
{
    Run([&] { sourceFiles_.OpenFile(fileName); }, StepName::OpenSource);
}

bool TSkinCommands::SaveSource()
{
    // Run returns nothing and keeps exceptions to itself, so the result comes out through this
    // variable, which stays false if the save throws.
    bool saved = false;
    Run([&] { saved = sourceFiles_.Save(); });
    return saved;
}

bool TSkinCommands::SaveSourceAs()
{
    bool saved = false;
    Run([&] { saved = sourceFiles_.SaveAs(); });
    return saved;
}

void TSkinCommands::DefringeSlot(int slot)
{
    MendSlot(slot, TSourceMend::Defringe);
}

void TSkinCommands::SnapNearKeySlot(int slot)
{
    MendSlot(slot, TSourceMend::SnapNearKey);
}

void TSkinCommands::MendSlot(int slot, TSourceMend mend)
{
    const char* const name = mend == TSourceMend::Defringe ? StepName::Defringe
        : mend == TSourceMend::SnapNearKey                 ? StepName::SnapNearKey
                                                           : StepName::RecoverTransparency;
    Run(
        [&] {
            // A slot out of range changes nothing, so the step ends without an entry in the undo
            // stack.
            if (slot < 0 || slot >= skin_.Count())
                return;
            // On the dark toolbar the mend is of what the inspector shows there: the dark artwork.
            const TArtworkSettings shownWith =
                toolbar_ == TToolbar::Dark ? DarkToolbarSettings(artwork_.Settings) : artwork_.Settings;
            TRgbaPicture mended = MendSource(ShownSource(slot), shownWith, mend);
            // Only the mend uses the dark settings; the skin is given the light ones along with
            // the toolbar.
            if (mended != ShownSource(slot))
                skin_.PutArtwork({{slot, std::move(mended)}}, artwork_.Settings, toolbar_);
        },
        name);
}

void TSkinCommands::NewSkinFromTheme()
{
    std::string theme;
    std::string darkTheme;
    // The dialog asks which toolbar the skin is for, and previews it so.
    TArtworkSettings settings = artwork_.Settings;
    if (!dialogs_.chooseIconTheme(theme, settings, darkTheme))
        return;
    // For the dark toolbar with dark artwork of its own, the skin is a project of two toolbars: the
    // light artwork over the light face, and the window shows the dark one.
    const bool darkToolbar = settings.matte == kDarkToolbarFace && !darkTheme.empty();
    if (darkToolbar)
        settings.matte = clBtnFace;
    std::vector<int> missing;
    bool made = false;
    Run(
        [&] {
            // Assigned inside the step so that Undo gives the old settings back, and before
            // PutThemeSkin, which builds the icons with them.
            artwork_.Settings = settings;
            PutThemeSkin(theme, missing, darkTheme);
            made = true;
        },
        StepName::IconTheme);
    // Skipped when the step threw, as made is set last. The switch lies outside the step, so Undo
    // does not turn the toolbar back.
    if (darkToolbar && made)
        SetToolbar(TToolbar::Dark);
}

std::vector<int> TSkinCommands::LoadThemeSkin(const std::string& theme)
{
    std::vector<int> missing;
    Run([&] { PutThemeSkin(theme, missing); }, StepName::IconTheme);
    return missing;
}

// Must run inside a step. Both themes are built before the skin is touched, so an exception while
// building leaves the slots as they were.
void TSkinCommands::PutThemeSkin(const std::string& theme, std::vector<int>& missing, const std::string& darkTheme)
{
    const QStringList searchPaths = IconThemeSearchPaths();
    TThemeSkin skin = BuildThemeSkin(ToQString(theme), searchPaths, artwork_.Settings);
    TDarkSources dark;
    if (!darkTheme.empty())
        dark = DarkSourcesWhereTheyDiffer(
            skin.sources,
            BuildThemeSkin(ToQString(darkTheme), searchPaths, DarkToolbarSettings(artwork_.Settings)).sources);
    skin_.SetSources(std::move(skin.sources), artwork_.Settings, std::move(dark));
    dialogs_.closeNotes();
    missing = skin.missing;
}

void TSkinCommands::Recover(const TRecoveredSkin& skin)
{
    Run(
        [&] {
            // Settings first, then slots, the same order in which the document shows a state on
            // Undo.
            artwork_.Settings = skin.settings;
            skin_.Restore(SlotStates(skin.icons, skin.sources, skin.darkSources));
            // Also clears the document's record of saved sources, so a recovered skin with any
            // slots counts as having an unsaved source.
            document_.Recovered(skin.fileName, skin.sourceFileName);
        },
        StepName::Recover);
}

void TSkinCommands::ShowAbout()
{
    dialogs_.inform(std::string(kApplicationTitle) + "\nVersion " + kApplicationVersion +
                        "\n\nBuilds toolbar icon skins for the Tovrin archiver.",
                    "About Tovrin Skin Builder");
}

void TSkinCommands::SetPreviewBackground(const TPreviewBackground& background)
{
    previewBackground_ = background;
    emit previewBackgroundChanged(background);
}

TImageList TSkinCommands::ShownIcons() const
{
    return ToolbarIcons(skin_, toolbar_, artwork_.Settings);
}

void TSkinCommands::SetToolbar(TToolbar toolbar)
{
    // Choosing the current toolbar again must not reset a preview colour the user picked, which
    // the last line would do.
    if (toolbar == toolbar_)
        return;
    toolbar_ = toolbar;
    // The import keeps its own copy of the toolbar, which has to change together with toolbar_
    // before anyone is told.
    artwork_.Toolbar = toolbar;
    emit toolbarChanged(toolbar);
    SetPreviewBackground(toolbar == TToolbar::Dark ? TPreviewBackground::Dark() : TPreviewBackground::Light());
}

void TSkinCommands::UseLightArtwork(int slot)
{
    if (slot >= 0 && slot < skin_.Count() && skin_.HasDarkArtwork(slot))
        Run([&] { skin_.DropDarkArtwork(slot); }, StepName::UseLightArtwork);
}

// Puts dark artwork whichever toolbar is shown. It opens no step and catches nothing, so both are
// up to the caller.
void TSkinCommands::PutDarkIcon(int slot, const TBitmap& icon)
{
    skin_.PutArtwork({{slot, SourceFromKeyPicture(icon)}}, artwork_.Settings, TToolbar::Dark);
}

void TSkinCommands::SaveDarkSkin()
{
    SaveDarkDialog.Filter = "Bitmap Images|*.bmp";
    SaveDarkDialog.Title = "Save Dark Skin";
    if (!dialogs_.execute(SaveDarkDialog))
        return;
    Run([this] {
        // The extension is settled before the question, so that the user is asked about the very
        // file that will be written.
        const std::string fileName = ChangeFileExtToBmp(SaveDarkDialog.FileName);
        if (!MayOverwrite(dialogs_, fileName, {}, SaveDarkDialog.Title))
            return;
        TImageList icons = ToolbarIcons(skin_, TToolbar::Dark, artwork_.Settings);
        TBitmap strip;
        ComposeStrip(&strip, &icons, clFuchsia);
        strip.SaveToFile(PathFromUtf8(fileName), kWindowPipeWithoutReader);
        // Reported as overwritten, not saved: the dark strip does not become the document's file.
        // If it replaced that file, the skin no longer counts as saved. This follows the write
        // because the document reads the file's identity anew.
        document_.Overwritten(fileName);
    });
}

void TSkinCommands::ChoosePreviewColour()
{
    // The dialog starts from the colour in use, and cancelling keeps the present background.
    TColor color = previewBackground_.color;
    if (dialogs_.chooseColor(color, "Preview Background"))
        SetPreviewBackground(TPreviewBackground::Solid(color));
}
