#pragma once

#include "doctor/key_colour_doctor.h"
#include "formats/recovery_file.h"
#include "image_list.h"
#include "model/artwork_import.h"
#include "model/skin_document.h"
#include "model/skin_source_files.h"
#include "preview.h"
#include "seam/dialogs.h"
#include "skin.h"

#include <QObject>

#include <functional>
#include <string>
#include <vector>

// The title of the question of Recover Transparency on All Slots.
inline constexpr const char* kRecoverTransparencyTitle = "Recover Transparency";
// "Open and Print already have soft edges of their own. Recover them as well?", by captions.
std::string RecoverAllQuestion(const std::vector<int>& softSlots);

// The commands behind the menus, the slot menu, drops and the doctor's window that are not the
// form's own handlers, with the state they share: the skin as a document (undo), the artwork
// settings and the preview background. No widget: the windows call these and follow the signals.
class TSkinCommands final : public QObject {
    Q_OBJECT

public:
    TSkinCommands(TImageList& imageList, TDialogs& dialogs);

    // The slots: each icon with its source.
    const TSkin& Skin() const { return skin_; }
    TSkinDocument& Document() { return document_; }
    TArtworkImport& Artwork() { return artwork_; }
    // What the windows that the commands open ask of the user through.
    TDialogs& Dialogs() { return dialogs_; }

    // Runs `command` as one undo step, named `name` in the Edit menu ("Undo Pencil"); what it
    // raises goes to the application's error box.
    void Run(const std::function<void()>& command, const QString& name = {});

    // A step of many changes, as a stroke of the pencil from press to release: every command run
    // between the two is part of one undo step named `name`.
    void BeginStep();
    void EndStep(const QString& name);

    // Whether a slot may take a picture, by the Add-mode rule: a filled slot, or the next free one.
    bool MayPutInto(int slot) const { return slot >= 0 && slot <= skin_.Count(); }
    // A change of `slot`'s artwork as one undo step named `name` (within a step under way, part of
    // it); the icon follows by the artwork rule, as TSkin::EditSource makes it.
    void EditSlot(int slot, const std::function<void(TRgbaPicture&)>& edit, const QString& name);
    // The slot's artwork to the desktop's clipboard, with its alpha; Cut then clears the slot's
    // icon, and Paste puts the clipboard's picture into a slot through the artwork rule, scaled
    // to the icon where it is another size. Each change is one undo step.
    void CopySlot(int slot);
    void CutSlot(int slot);
    void PasteIntoSlot(int slot);
    // The filled slot trades its icon with its neighbour's, `step` being -1 (left) or 1 (right),
    // as one undo step. Returns whether it did.
    bool SwapWithNeighbour(int slot, int step);

    // Artwork through the artwork rule: asked for, or files named (a drop), from `slot` on.
    void ImportArtwork(int slot);
    void ImportArtworkFiles(int slot, const std::vector<std::string>& files);
    void EditArtworkSettings();
    // Every slot flattened anew from its source over the toolbar's face, as one undo step: the
    // light face (clBtnFace), the dark one, or a colour asked for.
    void FlattenForLightToolbar();
    void FlattenForDarkToolbar();
    void FlattenOverColour();
    // The doctor's mends on one slot's artwork (MendSource): defringe, snap near-key pixels, and
    // recover transparency, as an old skin exported onto the key colour needs. Each is one undo
    // step, and no other slot changes.
    void DefringeSlot(int slot);
    void SnapNearKeySlot(int slot);
    void RecoverTransparencySlot(int slot);
    // Every slot's transparency recovered, as one undo step; slots whose artwork has soft edges
    // of its own are recovered only when the user says so (RecoverAllQuestion).
    void RecoverTransparencyAllSlots();
    // The skin source file, asked for or named (a drop); Save returns whether it was written.
    void OpenSource();
    void OpenSourceFile(const std::string& fileName);
    bool SaveSource();
    bool SaveSourceAs();
    // A whole skin from an installed icon theme, as one undo step: asked for, or named by its
    // folder name as --from-theme does. Returns the slots the theme had no icon for.
    void NewSkinFromTheme();
    std::vector<int> LoadThemeSkin(const std::string& theme);
    void ShowAbout();
    // The skin as a recovery file kept it, marked as not saved, as one undo step.
    void Recover(const TRecoveredSkin& skin);

    // The toolbar the window shows the skin as (View → Dark Toolbar), for this run: on the dark
    // one the toolbar, the preview and the inspector show the dark skin (toolbar_skin.h), and
    // imports, pastes and pixel edits change each slot's dark artwork, its source staying.
    TToolbar Toolbar() const { return toolbar_; }
    // The icons as the window shows them: the slot list, or on the dark toolbar the dark skin;
    // and the artwork a slot shows, which an edit starts from.
    TImageList ShownIcons() const;
    const TRgbaPicture& ShownSource(int slot) const
    {
        return toolbar_ == TToolbar::Dark ? skin_.DarkSource(slot) : skin_.Source(slot);
    }
    void SetToolbar(TToolbar toolbar);
    // The slot shows its source on the dark toolbar again, as one undo step.
    void UseLightArtwork(int slot);
    // A key-colour icon as the slot's dark artwork, as a BMP slot click on the dark toolbar puts it.
    void PutDarkIcon(int slot, const TBitmap& icon);
    // The dark skin, as Save writes the light one: asked where, the name made a ".bmp" one, an
    // existing other file replaced only when the user says so.
    TFileDialog SaveDarkDialog {TFileDialog::TKind::Save};
    void SaveDarkSkin();

    // What the slot toolbar and the inspector show the skin on, for this run.
    const TPreviewBackground& PreviewBackground() const { return previewBackground_; }
    void SetPreviewBackground(const TPreviewBackground& background);
    void ChoosePreviewColour();

signals:
    // The slots changed, by whatever road (a command, a form's handler, an undo or a redo); every
    // view of the skin repaints from this, the enabled states follow.
    void skinChanged(const TSkin::TChange& change);
    // A command ran: the skin's file or its saved state may be new.
    void documentChanged();
    void previewBackgroundChanged(const TPreviewBackground& background);
    void toolbarChanged(TToolbar toolbar);

private:
    // The one place where the editor's edits of a slot's artwork meet the skin.
    void EditSource(int slot, const std::function<void(TRgbaPicture&)>& edit);
    void MendSlot(int slot, TSourceMend mend);
    // Every slot flattened over `matte` as one step, the preview on `face` with it.
    void FlattenShownOn(TColor matte, const TPreviewBackground& face, const char* stepName);
    // With `darkTheme`, each slot's dark artwork is that theme's where it is not the light one.
    void PutThemeSkin(const std::string& theme, std::vector<int>& missing, const std::string& darkTheme = {});

    TImageList& imageList_;
    TDialogs& dialogs_;
    TSkin skin_;
    TArtworkImport artwork_;
    TSkinDocument document_;
    TSkinSourceFiles sourceFiles_;
    TPreviewBackground previewBackground_ = TPreviewBackground::Light();
    TToolbar toolbar_ = TToolbar::Light;
};
