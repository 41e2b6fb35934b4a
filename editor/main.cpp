#include "FormMain.h"
#include "application.h"
#include "qt_dialogs.h"

int main(int argc, char** argv)
{
    TApplication application(argc, argv);
    TQtDialogs dialogs;
    TMainForm MainForm(dialogs);
    dialogs.SetOwner(&MainForm);
    application.SetDialogs(&dialogs);
    MainForm.show();
    return application.exec();
}
