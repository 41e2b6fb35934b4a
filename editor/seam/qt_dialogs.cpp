/*
 * Asks and tells the user things for the program's commands, with UTF-8 strings turned into Qt's
 * on the way in and back on the way out. Most calls are modal: they run an event loop of their own
 * and return once the user has answered, and those that edit a value through a reference write to
 * it only on acceptance. Notes return at once, and their windows delete themselves when closed, so
 * they are held through QPointer, which then turns null. The file dialog carries its folder and
 * names over from one call to the next.
 */
#include "seam/qt_dialogs.h"

#include "seam/qt_conversions.h"

#include "model/icon_theme.h"
#include "windows/artwork_settings_dialog.h"
#include "windows/import_plan_dialog.h"
#include "windows/theme_dialog.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <utility>

QStringList QtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // The parts are read in pairs, a name and its patterns: "A|*.bmp|B|*.png;*.gif" gives "A
    // (*.bmp)" and "B (*.png *.gif)". A last part without a partner is dropped, so an empty filter
    // gives an empty list.
    for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
        QString patterns = parts[at + 1];
        patterns.replace(';', ' ');
        // Both values go into one arg() call, so a "%2" inside a name is not taken for a place to
        // fill.
        filters << QString("%1 (%2)").arg(parts[at], patterns);
    }
    return filters;
}

bool TQtDialogs::execute(TFileDialog& dialog)
{
    QFileDialog box(owner_);
    if (!dialog.Title.empty())
        box.setWindowTitle(QString::fromStdString(dialog.Title));
    const bool save = dialog.Kind == TFileDialog::TKind::Save;
    box.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name of a file that does not exist is accepted, and an existing one is overwritten
    // without a question; loading or saving reports what goes wrong.
    box.setFileMode(dialog.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(dialog.Filter);
    if (!filters.isEmpty())
        box.setNameFilters(filters);
    // The native dialog of Windows opens in the current folder unless told one.
    const QString offered = QString::fromStdString(dialog.FileName);
    const auto given = givenBack_.find(&dialog);
    // True while FileName is still what this method stored in it; a command that has put another
    // name there since makes it false.
    const bool ownChoice = given != givenBack_.end() && given->second == dialog.FileName;
    // An absolute name opens its own folder, unless it is this dialog's own earlier choice: then
    // the last folder used wins and only the bare name is kept. If this dialog gave back /a/x.bmp
    // and another one then chose a file in /b, the box opens in /b showing x.bmp.
    if (!offered.isEmpty() && QFileInfo(offered).isAbsolute() && !(ownChoice && !lastFolder_.isEmpty())) {
        box.setDirectory(QFileInfo(offered).absolutePath());
        box.selectFile(offered);
    } else {
        if (!lastFolder_.isEmpty())
            box.setDirectory(lastFolder_);
        if (!offered.isEmpty())
            box.selectFile(QFileInfo(offered).fileName());
    }
    // On a cancel the dialog's names and the remembered folder stay as they were.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.Files.clear();
    for (const QString& file : box.selectedFiles())
        dialog.Files.push_back(FileNameFromQt(file));
    dialog.FileName = dialog.Files.front();
    // Kept in the converted form, exactly as FileName has it, since the next call compares the two
    // as strings.
    givenBack_[&dialog] = dialog.FileName;
    lastFolder_ = QFileInfo(box.selectedFiles().front()).absolutePath();
    return true;
}

void TQtDialogs::messageBox(const std::string& text, const std::string& title, const std::string& informative)
{
    QMessageBox box(QMessageBox::Critical, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok,
                    owner_);
    box.setInformativeText(QString::fromStdString(informative));
    box.exec();
}

bool TQtDialogs::waitFor(const std::string& text, const std::function<bool()>& done,
                         const std::function<void()>& cancel)
{
    if (done())
        return true;
    // At first the window takes no input, so that no other command runs inside this one; then the
    // progress window, modal, keeps it from the window and takes its own.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(10);
    // The timer outlives the first run of the loop and goes on polling during the second, so this
    // one connection ends either.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start();
    // Ends the first run even when the work is not done, which is why done() is asked again after
    // it.
    QTimer::singleShot(kProgressDelayMs, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (done())
        return true;
    // A range of 0 to 0 shows a busy bar, as the amount of work is not known.
    QProgressDialog progress(QString::fromStdString(text), "Cancel", 0, 0, owner_);
    // Titled by what it waits for, so that it is never taken for one of the program's messages.
    progress.setWindowTitle(QString::fromStdString(text));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    bool cancelled = false;
    // One cancel may arrive through both signals below; setting the flag and quitting a second
    // time changes nothing.
    auto giveUp = [&] {
        cancelled = true;
        loop.quit();
    };
    // The Cancel button, and Escape, which rejects the dialog without a word to the button.
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, giveUp);
    QObject::connect(&progress, &QDialog::rejected, &loop, giveUp);
    progress.show();
    loop.exec();
    // The poll ends the loop without setting the flag. A cancel sets it, and wins even if the work
    // was finished in the meantime.
    if (!cancelled)
        return true;
    // Called after the loop has ended rather than inside the signal's handler.
    cancel();
    return false;
}

void TQtDialogs::openUrl(const std::string& address)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}

void TQtDialogs::inform(const std::string& text, const std::string& title)
{
    QMessageBox::information(owner_, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
}

namespace {

// Shows a warning that does not block, and returns a window that deletes itself when closed, so a
// caller that keeps the pointer must hold it in a QPointer.
QMessageBox* ShownNote(QWidget* owner, const std::string& text, const std::string& title)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(text),
                                QMessageBox::Ok, owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->show();
    return box;
}

}  // namespace

void TQtDialogs::note(const std::string& text, const std::string& title)
{
    QMessageBox* box = ShownNote(owner_, text, title);
    // Notes closed by the user have turned null; dropping them here keeps the list from growing
    // with each note.
    std::erase_if(notes_, [](const QPointer<QMessageBox>& shown) { return shown.isNull(); });
    notes_.emplace_back(box);
}

void TQtDialogs::closeNotes()
{
    // The list is emptied before the first close, so whatever runs during a close cannot change
    // the list being walked.
    for (const QPointer<QMessageBox>& shown : std::exchange(notes_, {}))
        if (shown)
            shown->close();
}

void TQtDialogs::showLastingNote(const std::string& topic, const std::string& text, const std::string& title)
{
    // A new topic starts as a null pointer, and a note the user closed has become null too; both
    // get a new window. One still open has its title and text replaced in place.
    QPointer<QMessageBox>& shown = lastingNotes_[topic];
    if (!shown) {
        shown = ShownNote(owner_, text, title);
        return;
    }
    shown->setWindowTitle(QString::fromStdString(title));
    shown->setText(QString::fromStdString(text));
}

void TQtDialogs::closeLastingNote(const std::string& topic)
{
    const auto found = lastingNotes_.find(topic);
    if (found == lastingNotes_.end())
        return;
    if (found->second)
        found->second->close();
    // A closed window is deleted only later, from the event loop, so its pointer is not null yet.
    // Without the erase, a showLastingNote for this topic right after would write into the closing
    // window.
    lastingNotes_.erase(found);
}

// The order of the buttons carries meaning: the first accepts, the last rejects and answers
// Escape, and those between are destructive. The result is the index of the button clicked.
int TQtDialogs::ask(const std::string& text, const std::string& title, const std::vector<std::string>& buttons,
                    std::size_t defaultButton)
{
    QMessageBox box(QMessageBox::Question, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::NoButton, owner_);
    std::vector<QAbstractButton*> added;
    for (std::size_t index = 0; index < buttons.size(); ++index) {
        // The first test wins for a single button, which gets AcceptRole and still serves as the
        // escape button.
        const QMessageBox::ButtonRole role = index == 0 ? QMessageBox::AcceptRole
            : index + 1 == buttons.size()               ? QMessageBox::RejectRole
                                                        : QMessageBox::DestructiveRole;
        // The pointers are kept because the box arranges buttons by role and platform, so their
        // place on screen does not tell the index.
        added.push_back(box.addButton(QString::fromStdString(buttons[index]), role));
    }
    if (!added.empty()) {
        // An index past the end means the last button: 5 of 3 buttons gives 2. The check for an
        // empty list above keeps size() - 1 from wrapping round.
        box.setDefaultButton(qobject_cast<QPushButton*>(added[std::min(defaultButton, added.size() - 1)]));
        box.setEscapeButton(added.back());
    }
    box.exec();
    for (std::size_t index = 0; index < added.size(); ++index)
        if (box.clickedButton() == added[index])
            return int(index);
    // Without a match the answer is the last button, the same as Escape; with no buttons at all it
    // is -1.
    return int(buttons.size()) - 1;
}

bool TQtDialogs::editArtworkSettings(TArtworkSettings& settings)
{
    TArtworkSettingsDialog dialog(settings, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    settings = dialog.Settings();
    return true;
}

bool TQtDialogs::confirmImportPlan(TImportPlan& plan, const TArtworkSettings& settings)
{
    TImportPlanDialog dialog(plan, settings, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    plan = dialog.Plan();
    return true;
}

bool TQtDialogs::chooseColor(TColor& color, const std::string& title)
{
    const QColor chosen = QColorDialog::getColor(ToQColor(color), owner_, QString::fromStdString(title));
    // A cancelled colour dialog returns an invalid colour, and the caller's value is left alone.
    if (!chosen.isValid())
        return false;
    color = FromQColor(chosen);
    return true;
}

bool TQtDialogs::chooseRgba(TRgba& colour, const std::string& title)
{
    const QColor start(colour.red, colour.green, colour.blue, colour.alpha);
    // Without ShowAlphaChannel the user could not change the alpha, which is read back below.
    const QColor chosen =
        QColorDialog::getColor(start, owner_, QString::fromStdString(title), QColorDialog::ShowAlphaChannel);
    if (!chosen.isValid())
        return false;
    colour = {std::uint8_t(chosen.red()), std::uint8_t(chosen.green()), std::uint8_t(chosen.blue()),
              std::uint8_t(chosen.alpha())};
    return true;
}

bool TQtDialogs::chooseIconTheme(std::string& theme, TArtworkSettings& settings, std::string& darkTheme)
{
    TIconThemeDialog dialog(IconThemeSearchPaths(), settings, owner_);
    // Accepting without a theme counts as a cancel. The dark theme is not checked, and is passed
    // on even when empty.
    if (dialog.exec() != QDialog::Accepted || dialog.Theme().isEmpty())
        return false;
    theme = dialog.Theme().toStdString();
    settings = dialog.Settings();
    darkTheme = dialog.DarkTheme().toStdString();
    return true;
}
