#pragma once

#include "image_list.h"
#include "model/skin_commands.h"
#include "seam/dialogs.h"
#include "skin_strip.h"
#include "widgets/controls.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QPushButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>
#include <string>

class TKeyboard;
class TMenuBar;

// The editor's one window: the slot toolbar that previews the skin, the mode buttons and the
// commands. Every handler may raise; the commands' Run shows what it raises in the application's
// error box.
class TMainForm : public QWidget {
public:
    explicit TMainForm(TDialogs& dialogs, QWidget* parent = nullptr);
    ~TMainForm() override;

    // The components, named as the form has them.
    QWidget* Panel;
    TToolBar* ToolBar;
    TToolButton *tbNew, *tbOpen, *tbFavorites, *tbProperties, *tbPrint, *tbMail, *tbAdd, *tbExtract, *tbDelete, *tbView,
        *tbScan, *tbTest, *tbMakeExe, *tbCheckOut, *tbInstall, *tbSplit, *tbHelp, *tbExit;
    QGroupBox* GroupBox;
    TSpeedButton* sbAdd;
    TSpeedButton* sbSave;
    QPushButton* bnClear;
    QPushButton* bnLoad;
    QPushButton* bnSave;
    QPushButton* bnExit;
    TLinkLabel* lbHomePage;
    TImageList ImageList {kIconSize, kIconSize};
    TFileDialog OpenDialog {TFileDialog::TKind::Open};
    TFileDialog SaveDialog {TFileDialog::TKind::Save};

    // What the program adds to the form: the commands behind its menus, undo and the artwork
    // settings, and the menus and keys that reach them.
    TSkinCommands Commands;
    TMenuBar* MenuBar;
    TKeyboard* Keyboard;

    // The slot buttons in toolbar order.
    const std::array<TToolButton*, kSlotCount>& SlotButtons() const { return slotButtons_; }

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

    // A skin file named at start loads as Load would load it.
    void OpenAtStart(const std::string& fileName);

protected:
    // With unsaved changes, asks whether to save them first; see ConfirmClose.
    void closeEvent(QCloseEvent* event) override;

private:
    using THandler = void (TMainForm::*)(QObject*);
    // `stepName` names the undo step of what the handler changes.
    void Wire(QAbstractButton* button, THandler handler, const char* stepName = nullptr);
    void CreateToolBar();
    void CreateGroupBox(QWidget* client);
    void WireFeatures();
    // The parts of the Add-mode slot click and of Load after their file dialog.
    void ImportIcon(int slot);
    void LoadSkin();
    // Save's work after its click: whether the skin was written.
    bool SaveSkin();
    // A picture file read off the GUI thread; nothing when the user cancelled the wait. `cutShort`,
    // where given, says what a file cut short left black.
    std::optional<TBitmap> ReadPicture(const std::string& fileName, TCutShort* cutShort = nullptr);

    TDialogs& dialogs_;
    std::array<TToolButton*, kSlotCount> slotButtons_ {};
    QButtonGroup* modeGroup_;
};
