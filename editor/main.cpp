#include "FormMain.h"
#include "application.h"
#include "qt_dialogs.h"
#include "theme_command.h"

#include <QCommandLineParser>
#include <QTimer>

#include <cstring>

namespace {

// A run that only answers (help, version) or only writes a skin shows no window, so it needs no
// display.
bool ShowsNoWindow(int argc, char** argv)
{
    for (int at = 1; at < argc; ++at) {
        const char* argument = argv[at];
        for (const char* option : {"--help", "-h", "--help-all", "--version", "-v", "--save"})
            if (std::strcmp(argument, option) == 0)
                return true;
        if (std::strncmp(argument, "--save=", 7) == 0)
            return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (ShowsNoWindow(argc, argv) && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription("Builds toolbar icon skins for the Tovrin archiver.");
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption fromTheme("from-theme", "Start with a skin made from the installed icon theme NAME.", "NAME");
    const QCommandLineOption save("save", "With --from-theme: write that skin to FILE and exit, without a window.", "FILE");
    parser.addOption(fromTheme);
    parser.addOption(save);
    parser.addPositionalArgument("skin", "A skin file to load at start, as Load would.", "[SKIN.bmp]");
    parser.process(application);
    if (parser.isSet(save)) {
        if (!parser.isSet(fromTheme))
            parser.showHelp(2);
        return SaveThemeSkin(parser.value(fromTheme), parser.value(save));
    }

    TQtDialogs dialogs;
    TMainForm MainForm(dialogs);
    dialogs.SetOwner(&MainForm);
    application.SetDialogs(&dialogs);
    MainForm.show();
    // A skin named on the command line ("Open with") loads once the window is up, so that a
    // failure shows its error box over the empty skin. Qt has taken its own options out already.
    const QStringList skins = parser.positionalArguments();
    if (parser.isSet(fromTheme))
        QTimer::singleShot(0, &MainForm, [&MainForm, theme = parser.value(fromTheme).toStdString()] { MainForm.LoadThemeSkin(theme); });
    else if (!skins.isEmpty())
        QTimer::singleShot(0, &MainForm, [&MainForm, file = skins.first().toStdString()] { MainForm.OpenAtStart(file); });
    return application.exec();
}
