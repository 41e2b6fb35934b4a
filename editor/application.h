#pragma once

#include "seam/dialogs.h"

#include <QApplication>
#include <QIcon>

// The application object. Commands report their own errors through the window; this catches
// whatever else would reach the event loop, so that no exception ever crosses into Qt.
class TApplication final : public QApplication {
public:
    TApplication(int& argc, char** argv);
    void SetDialogs(TDialogs* dialogs) { dialogs_ = dialogs; }
    bool notify(QObject* receiver, QEvent* event) override;

private:
    TDialogs* dialogs_ = nullptr;
};

// The program's own icon, at the sizes a window shows it.
QIcon ApplicationIcon();
