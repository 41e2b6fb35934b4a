#include "app_info.h"
#include "application.h"
#include "artwork_settings_text.h"
#include "FormMain.h"
#include "model/recovery.h"
#include "model/theme_command.h"
#include "platform/save_guard.h"
#include "seam/console.h"
#include "seam/qt_conversions.h"
#include "seam/qt_dialogs.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct TCommandLine {
    QCommandLineParser parser;
    QCommandLineOption help = parser.addHelpOption();
    QCommandLineOption version = parser.addVersionOption();
    QCommandLineOption helpAll {"help-all"};
    QCommandLineOption fromTheme {"from-theme", "Start with a skin made from the installed icon theme NAME.", "NAME"};
    QCommandLineOption save {"save", "With --from-theme: write that skin to FILE and exit, without a window.", "FILE"};
    QCommandLineOption saveSource {"save-source",
                                   "With --from-theme: write the theme's artwork as a skin source (RGBA PNG) to FILE "
                                   "and exit, without a window, with the dark artwork --save-dark takes.",
                                   "FILE"};
    QCommandLineOption saveDark {"save-dark",
                                 "With --from-theme: write the skin for a dark toolbar to FILE and exit, without a "
                                 "window: the artwork of the theme's dark sibling (NAME Dark, NAME-dark, ...), "
                                 "else of the theme itself, over 202020.",
                                 "FILE"};
    QCommandLineOption darkTheme {"dark-theme",
                                  "With --from-theme: take the dark artwork (--save-dark, --save-source) from the "
                                  "installed icon theme NAME2.",
                                  "NAME2"};
    QCommandLineOption matte {"matte",
                              "With --save: blend soft edges with RRGGBB (default F0F0F0, the light toolbar; "
                              "202020 is the dark one). With --save-dark, the dark skin's (default 202020), "
                              "and --save's is F0F0F0.",
                              "RRGGBB"};
    QCommandLineOption threshold {"threshold",
                                  "With --save or --save-dark: pixels with alpha below N become transparent "
                                  "(default 128).",
                                  "N"};

    TCommandLine()
    {
        parser.setApplicationDescription("Builds toolbar icon skins for the Tovrin archiver.");
        parser.addOption(fromTheme);
        parser.addOption(save);
        parser.addOption(saveSource);
        parser.addOption(saveDark);
        parser.addOption(darkTheme);
        parser.addOption(matte);
        parser.addOption(threshold);
        parser.addPositionalArgument("skin",
                                     "A skin file to load at start, as Load would; a PNG opens as a skin source.",
                                     "[SKIN.bmp | SOURCE.png]");
    }

    // A run that only answers (help, version) or only writes a skin shows no window, so it needs
    // no display. Qt chooses the display when the application is made, so this is asked first.
    bool ShowsNoWindow(int argc, char** argv)
    {
        QStringList arguments;
        for (int at = 0; at < argc; ++at)
            arguments << QString::fromLocal8Bit(argv[at]);
        parser.parse(arguments);
        return parser.isSet(help) || parser.isSet(helpAll) || parser.isSet(version) || Writes();
    }

    bool Writes() const { return parser.isSet(save) || parser.isSet(saveSource) || parser.isSet(saveDark); }

    // The settings the options give; nothing, with the message said, when one is not understood.
    std::optional<TArtworkSettings> Settings() const
    {
        TArtworkSettings settings;
        if (parser.isSet(matte)) {
            const std::optional<TColor> color = ParseMatteText(parser.value(matte).toStdString());
            if (!color)
                return Refuse("--matte wants a colour as RRGGBB, not '" + parser.value(matte) + "'");
            settings.matte = *color;
        }
        if (parser.isSet(threshold)) {
            const std::optional<int> value = ParseThresholdText(parser.value(threshold).toStdString());
            if (!value)
                return Refuse("--threshold wants a number from 0 to 255, not '" + parser.value(threshold) + "'");
            settings.threshold = *value;
        }
        return settings;
    }

    // Two of --save, --save-dark and --save-source naming one file would leave only the last
    // written; false, with the message said, when they do.
    bool OutputsDiffer() const
    {
        const std::pair<const QCommandLineOption*, const char*> outputs[] = {
            {&save, "--save"}, {&saveDark, "--save-dark"}, {&saveSource, "--save-source"}};
        auto where = [&](const QCommandLineOption& option) {
            const QFileInfo file(parser.value(option));
            const QString canonical = file.canonicalFilePath();
            return canonical.isEmpty() ? QDir::cleanPath(file.absoluteFilePath()) : canonical;
        };
        for (std::size_t first = 0; first < std::size(outputs); ++first)
            for (std::size_t second = first + 1; second < std::size(outputs); ++second)
                if (parser.isSet(*outputs[first].first) && parser.isSet(*outputs[second].first) &&
                    where(*outputs[first].first) == where(*outputs[second].first)) {
                    Refuse(
                        QString("%1 and %2 name the same file, %3")
                            .arg(outputs[first].second, outputs[second].second, parser.value(*outputs[second].first)));
                    return false;
                }
        return true;
    }

    // A write without a theme to make the skin from: the first write option given is named.
    int RefuseWithoutTheme() const
    {
        const QString option = parser.isSet(save) ? "--save" : parser.isSet(saveDark) ? "--save-dark" : "--save-source";
        Refuse(option + " wants --from-theme NAME, the icon theme whose skin it writes");
        return 2;
    }

private:
    static std::optional<TArtworkSettings> Refuse(const QString& message)
    {
        std::fprintf(stderr, "%s: %s\n", kApplicationName, message.toUtf8().constData());
        return std::nullopt;
    }
};

int PrintAnswer(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::fwrite(bytes.data(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size()) &&
            std::fflush(stdout) == 0
        ? 0
        : 1;
}

// Help, the version, and skins written without a window: none needs a display, a style or fonts,
// so a core application does, which starts in a fraction of the time.
int RunWithoutWindow(QCoreApplication& application, TCommandLine& commandLine)
{
    QCommandLineParser& parser = commandLine.parser;
    // Help and version go to standard output whatever the platform: a Windows GUI program that Qt
    // sees no console for would show them in a message box.
    if (parser.parse(application.arguments()) && !parser.isSet(commandLine.helpAll)) {
        if (parser.isSet(commandLine.help))
            return PrintAnswer(parser.helpText());
        if (parser.isSet(commandLine.version))
            return PrintAnswer(QString("%1 %2\n").arg(kApplicationName, kApplicationVersion));
    }
    parser.process(application);
    if (!parser.isSet(commandLine.fromTheme))
        return commandLine.RefuseWithoutTheme();
    const std::optional<TArtworkSettings> settings = commandLine.Settings();
    if (!settings || !commandLine.OutputsDiffer())
        return 2;
    TThemeSaves saves;
    saves.theme = parser.value(commandLine.fromTheme);
    saves.output = parser.value(commandLine.save);
    saves.sourceOutput = parser.value(commandLine.saveSource);
    saves.darkOutput = parser.value(commandLine.saveDark);
    saves.darkTheme = parser.value(commandLine.darkTheme);
    // The source keeps the dark artwork a dark skin would take, so that it flattens to that skin.
    saves.withDark = parser.isSet(commandLine.saveDark) || parser.isSet(commandLine.darkTheme) ||
        parser.isSet(commandLine.saveSource);
    saves.settings = *settings;
    saves.darkSettings.threshold = settings->threshold;
    // With a dark skin asked for, --matte is its matte, and the light skin keeps the light face.
    if (parser.isSet(commandLine.saveDark)) {
        saves.darkSettings.matte = parser.isSet(commandLine.matte) ? settings->matte : kDarkToolbarFace;
        saves.settings.matte = clBtnFace;
    }
    return SaveThemeSkin(saves);
}

}  // namespace

int main(int argc, char** argv)
{
    TCommandLine commandLine;
    // A save in place that was killed part-way left its file torn: it is mended first.
    const std::vector<std::string> restored = RestoreInterruptedSaves();
    if (commandLine.ShowsNoWindow(argc, argv)) {
        for (const std::string& file : restored)
            std::fprintf(stderr, "%s: note: %s\n", kApplicationName, RestoredNote(file).c_str());
        UseStartingConsole();
        QCoreApplication application(argc, argv);
        application.setApplicationName(kApplicationName);
        application.setApplicationVersion(kApplicationVersion);
        return RunWithoutWindow(application, commandLine);
    }
    TApplication application(argc, argv);
    QCommandLineParser& parser = commandLine.parser;
    parser.process(application);

    TQtDialogs dialogs;
    TMainForm MainForm(dialogs);
    dialogs.SetOwner(&MainForm);
    application.SetDialogs(&dialogs);
    // Kept from the first change on, until the window closes as the user asks.
    TRecovery recovery(MainForm.Commands, dialogs, RecoveryFolder());
    MainForm.show();
    // What an editor that did not end cleanly left is offered first, once the window is up; a skin
    // named on the command line ("Open with") loads when none was recovered, so that a failure
    // shows its error box over the empty skin. Qt has taken its own options out already.
    const QStringList skins = parser.positionalArguments();
    const std::optional<std::string> theme = parser.isSet(commandLine.fromTheme)
        ? std::optional(parser.value(commandLine.fromTheme).toStdString())
        : std::nullopt;
    QTimer::singleShot(0, &MainForm, [&MainForm, &recovery, &dialogs, skins, theme, restored] {
        for (const std::string& file : restored)
            dialogs.messageBox(RestoredNote(file), kApplicationTitle);
        if (recovery.OfferLeftFiles())
            return;
        if (theme)
            MainForm.Commands.LoadThemeSkin(*theme);
        else if (!skins.isEmpty() && skins.first().endsWith(".png", Qt::CaseInsensitive))
            MainForm.Commands.OpenSourceFile(FileNameFromQt(skins.first()));
        else if (!skins.isEmpty())
            MainForm.OpenAtStart(FileNameFromQt(skins.first()));
    });
    const int status = application.exec();
    recovery.Finish();
    return status;
}
