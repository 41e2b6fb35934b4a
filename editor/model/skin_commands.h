#pragma once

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

    // Runs `command` as one undo step; what it raises goes to the application's error box.
    void Run(const std::function<void()>& command);

    // Artwork through the artwork rule: asked for, or files named (a drop), from `slot` on.
    void ImportArtwork(int slot);
    void ImportArtworkFiles(int slot, const std::vector<std::string>& files);
    void EditArtworkSettings();
    // Every slot flattened anew from its source over the toolbar's face, as one undo step: the
    // light face (clBtnFace), the dark one, or a colour asked for.
    void FlattenForLightToolbar();
    void FlattenForDarkToolbar();
    void FlattenOverColour();
    // Every slot's artwork recovered from its key-colour icon (UnflattenIcon), as an old skin
    // exported onto the key colour needs, then flattened with the settings: one undo step.
    void RecoverTransparency();
    // The skin source file, asked for or named (a drop); Save returns whether it was written.
    void OpenSource();
    void OpenSourceFile(const std::string& fileName);
    bool SaveSource();
    // The key-colour doctor's mends on one slot, each one undo step.
    void DefringeSlot(int slot);
    void SnapNearKeySlot(int slot);
    // A whole skin from an installed icon theme, as one undo step: asked for, or named by its
    // folder name as --from-theme does. Returns the slots the theme had no icon for.
    void NewSkinFromTheme();
    std::vector<int> LoadThemeSkin(const std::string& theme);
    void ShowAbout();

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

private:
    void PutThemeSkin(const std::string& theme, std::vector<int>& missing);

    TImageList& imageList_;
    TDialogs& dialogs_;
    TSkin skin_;
    TArtworkImport artwork_;
    TSkinDocument document_;
    TSkinSourceFiles sourceFiles_;
    TPreviewBackground previewBackground_ = TPreviewBackground::Light();
};
