#include "FormMain.h"
#include "application.h"
#include "qt_dialogs.h"

#include <QTimer>

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    TQtDialogs dialogs;
    TMainForm MainForm(dialogs);
    dialogs.SetOwner(&MainForm);
    application.SetDialogs(&dialogs);
    MainForm.show();
    // A skin named on the command line ("Open with") loads once the window is up, so that a
    // failure shows its error box over the empty skin. Qt has taken its own options out already.
    const QStringList arguments = application.arguments();
    if (arguments.size() > 1)
        QTimer::singleShot(0, &MainForm, [&MainForm, file = arguments.at(1).toStdString()] { MainForm.OpenAtStart(file); });
    return application.exec();
}
