#pragma once

#include "seam/dialogs.h"

#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <map>
#include <string>
#include <vector>

class QWidget;

// The real dialogs: Qt's file dialogs and message box, and the desktop's web browser.
class TQtDialogs final : public TDialogs {
public:
    void SetOwner(QWidget* owner) { owner_ = owner; }

    bool execute(TFileDialog& dialog) override;
    void messageBox(const std::string& text, const std::string& title, const std::string& informative = {}) override;
    void inform(const std::string& text, const std::string& title) override;
    void note(const std::string& text, const std::string& title) override;
    void closeNotes() override;
    void showLastingNote(const std::string& topic, const std::string& text, const std::string& title) override;
    void closeLastingNote(const std::string& topic) override;
    int ask(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
            std::size_t defaultButton = 0) override;
    bool editArtworkSettings(TArtworkSettings& settings) override;
    bool chooseColor(TColor& color, const std::string& title) override;
    bool chooseRgba(TRgba& colour, const std::string& title) override;
    bool chooseIconTheme(std::string& theme, TArtworkSettings& settings, std::string& darkTheme) override;
    bool confirmImportPlan(TImportPlan& plan, const TArtworkSettings& settings) override;
    void openUrl(const std::string& address) override;
    bool waitFor(const std::string& text, const std::function<bool()>& done,
                 const std::function<void()>& cancel) override;

private:
    QWidget* owner_ = nullptr;
    // Every dialog opens in the folder of the last file chosen in any of them, showing the name it
    // last gave back; a name a command put in it since (the skin's own file, a drop) is shown as it is.
    QString lastFolder_;
    std::map<const TFileDialog*, std::string> givenBack_;
    // The notes shown, of which those the user closed are gone.
    std::vector<QPointer<QMessageBox>> notes_;
    std::map<std::string, QPointer<QMessageBox>> lastingNotes_;
};

// "Bitmap Images|*.bmp" as Qt writes a filter: "Bitmap Images (*.bmp)".
QStringList QtNameFilters(const std::string& filter);
