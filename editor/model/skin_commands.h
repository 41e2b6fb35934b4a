#pragma once

#include "image_list.h"
#include "model/artwork_import.h"
#include "model/skin_document.h"
#include "preview.h"
#include "seam/dialogs.h"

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

    TImageList& Skin() { return imageList_; }
    TSkinDocument& Document() { return document_; }
    TArtworkImport& Artwork() { return artwork_; }

    // Runs `command` as one undo step; what it raises goes to the application's error box.
    void Run(const std::function<void()>& command);

    // Artwork through the artwork rule: asked for, or files named (a drop), from `slot` on.
    void ImportArtwork(int slot);
    void ImportArtworkFiles(int slot, const std::vector<std::string>& files);
    void EditArtworkSettings();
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
    // One of these commands, an undo or a redo changed the slot list; the enabled states follow.
    void slotListChanged();
    // A command ran: the skin's file or its saved state may be new.
    void documentChanged();
    void previewBackgroundChanged(const TPreviewBackground& background);

private:
    // Runs `change`, which says whether it changed the slot list.
    void RunChange(const std::function<bool()>& change);

    TImageList& imageList_;
    TDialogs& dialogs_;
    TSkinDocument document_;
    TArtworkImport artwork_;
    TPreviewBackground previewBackground_ = TPreviewBackground::Light();
};
