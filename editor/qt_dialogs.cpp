/*
 * Carries out dialog requests with Qt's own file and message boxes, converting between the UTF-8
 * strings of the callers and QString. A file dialog's settings come in through TFileDialog, and
 * the chosen path goes back the same way.
 */
#include "qt_dialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

QStringList QtNameFilters(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    QStringList filters;
    // Parts are taken in pairs, so "Images|*.png;*.bmp" becomes "Images (*.png *.bmp)". A last
    // description without a pattern is dropped, and an empty filter gives one part and so no
    // filters.
    for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
        QString patterns = parts[at + 1];
        patterns.replace(';', ' ');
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
    box.setFileMode(QFileDialog::AnyFile);
    box.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(dialog.Filter);
    if (!filters.isEmpty())
        box.setNameFilters(filters);
    if (!dialog.FileName.empty())
        box.selectFile(QString::fromStdString(dialog.FileName));
    // FileName is written only after this check, so cancelling leaves the earlier path for the
    // next use.
    if (box.exec() != QDialog::Accepted || box.selectedFiles().isEmpty())
        return false;
    dialog.FileName = box.selectedFiles().first().toStdString();
    return true;
}

void TQtDialogs::messageBox(const std::string& text, const std::string& title)
{
    QMessageBox::critical(owner_, QString::fromStdString(title), QString::fromStdString(text), QMessageBox::Ok);
}

void TQtDialogs::openUrl(const std::string& address)
{
    QDesktopServices::openUrl(QUrl(QString::fromStdString(address)));
}
