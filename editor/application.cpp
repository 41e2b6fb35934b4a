#include "application.h"

#include "app_info.h"
#include "seam/error_box.h"

#include "widgets/start_up_style.h"

#include <cstdio>

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationName(kApplicationName);
    setApplicationVersion(kApplicationVersion);
    // Lets the desktop match the window to its launcher entry and icon.
    setDesktopFileName(kDesktopFileName);
    setStyle(new TStartUpStyle);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        if (dialogs_)
            ShowException(*dialogs_, error);
        else
            std::fprintf(stderr, "%s\n", ErrorBoxText(error.what()).c_str());
    } catch (...) {
        if (dialogs_)
            ShowUnknownException(*dialogs_);
    }
    return false;
}

QIcon ApplicationIcon()
{
    // The sizes a window icon is drawn at: the window system takes every size it is given at
    // start, and the desktop's launchers take the larger ones from the installed icons.
    QStringList sizes;
    for (int size : {16, 32, 48, 64})
        sizes << QString(":/icons/com.tovrin.SkinBuilder-%1.png").arg(size);
    return IconFromPngResources(sizes);
}
