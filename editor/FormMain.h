#pragma once

#include "artwork_import.h"
#include "controls.h"
#include "dialogs.h"
#include "image_list.h"
#include "preview.h"
#include "skin_document.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

class QMimeData;
class TInspector;
class TKeyboard;
class TMenuBar;

#include <array>
#include <optional>
#include <vector>
#include <functional>

// The editor's one window: the slot toolbar that previews the skin, the mode buttons and the
// commands. Every handler may raise; Dispatch shows what it raises in the application's error box.
class TMainForm : public QWidget {
public:
    explicit TMainForm(TDialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The components, named as the form has them.
    QWidget* Panel;
    TToolBar* ToolBar;
    TToolButton *tbNew, *tbOpen, *tbFavorites, *tbProperties, *tbPrint, *tbMail, *tbAdd, *tbExtract, *tbDelete,
        *tbView, *tbScan, *tbTest, *tbMakeExe, *tbCheckOut, *tbInstall, *tbSplit, *tbHelp, *tbExit;
    QGroupBox* GroupBox;
    TSpeedButton* sbAdd;
    TSpeedButton* sbSave;
    QPushButton* bnClear;
    QPushButton* bnLoad;
    QPushButton* bnSave;
    QPushButton* bnExit;
    TLinkLabel* lbHomePage;
    TImageList ImageList{32, 32};
    TFileDialog OpenDialog{TFileDialog::TKind::Open};
    TFileDialog SaveDialog{TFileDialog::TKind::Save};
    // Artwork with soft edges, through the matte rule; its matte starts as the preview's face.
    TArtworkImport Artwork;
    // Undo and redo of every change of the slot list, and whether the skin is saved.
    TSkinDocument Document;
    TMenuBar* MenuBar = nullptr;
    TKeyboard* Keyboard = nullptr;
    // The key-colour doctor's window, once opened.
    TInspector* Inspector = nullptr;

    // The slot buttons in toolbar order.
    const std::array<TToolButton*, 18>& SlotButtons() const { return slotButtons_; }

    void FormCreate(QObject* Sender);
    void tbNewClick(QObject* Sender);
    void sbSaveClick(QObject* Sender);
    void bnLoadClick(QObject* Sender);
    void bnSaveClick(QObject* Sender);
    void bnClearClick(QObject* Sender);
    void bnExitClick(QObject* Sender);
    void lbHomePageClick(QObject* Sender);

    // Enables exactly the controls that may be used with the slot list as it is.
    void UpdateControls();

    // The artwork commands of a slot's context menu; they report errors as the buttons do.
    void ImportArtwork(int slot);
    void EditArtworkSettings();
    void ShowAbout();
    // The key-colour doctor: its window on a slot, and its mends as single undo steps.
    void InspectSlot(int slot);
    void DefringeSlot(int slot);
    void SnapNearKeySlot(int slot);
    // What the slot toolbar and the inspector show the skin on, for this run; light is the face
    // colour, the toolbar's own look.
    TPreviewBackground PreviewBackground() const;
    void SetPreviewBackground(const TPreviewBackground& background);
    void ChoosePreviewColour();
    // A whole skin from an installed icon theme, as one undo step; the theme is asked for, or
    // named (by its folder name, as --from-theme does). Returns the slots the theme had no icon
    // for.
    void NewSkinFromTheme();
    std::vector<int> LoadThemeSkin(const std::string& theme);
    // A skin file named at start loads as Load would load it.
    void OpenAtStart(const std::string& fileName);

protected:
    // With unsaved changes, asks whether to save them first; see ConfirmClose.
    void closeEvent(QCloseEvent* event) override;
    // One .bmp file dropped on a slot button enabled in Add mode imports it there; dropped anywhere
    // else off the slot buttons it loads as a skin. Every other drop is refused.
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    enum class TDropAction { Refuse, Import, ImportArtwork, Load };
    struct TDropTarget {
        TDropAction action = TDropAction::Refuse;
        TToolButton* slot = nullptr;
        QString fileName;
    };
    TDropTarget DropTargetAt(const QMimeData* mime, QPoint position) const;
    // The parts of the Add-mode slot click and of Load after their file dialog.
    void ImportIcon(int slot);
    void LoadSkin();

    using THandler = void (TMainForm::*)(QObject*);
    // Runs a command; what it raises goes to the application's error box.
    void Dispatch(const std::function<void()>& command);
    void Wire(QAbstractButton* button, THandler handler);
    void CreateToolBar();
    void CreateGroupBox();
    void ShowSlotIcons();
    void ShowSlotMenu(QPoint position);
    void ShowTitle();
    void AddMenuBar();

    TDialogs& dialogs_;
    std::optional<TPreviewBackground> previewBackground_;
    std::array<TToolButton*, 18> slotButtons_{};
    QButtonGroup* modeGroup_;
    int imageListToken_;
};
