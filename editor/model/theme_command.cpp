/*
 * Builds a skin from an icon theme without a window and writes the files asked for: light skin,
 * dark skin and skin source. Names are checked first, then the light artwork is built, then the
 * dark where wanted, and each result goes to its own output. Notes about icons go to standard
 * error and leave the exit status alone. An exception derived from std::exception ends the run
 * with status 1, and files written before it stay.
 */
#include "model/theme_command.h"

#include "app_info.h"
#include "errors.h"
#include "formats/picture_file.h"
#include "formats/skin_source_file.h"
#include "model/file_names.h"
#include "model/icon_theme.h"
#include "model/theme_siblings.h"
#include "platform/safe_file.h"
#include "seam/qt_conversions.h"
#include "skin_strip.h"

#include <cstdio>
#include <exception>
#include <functional>

namespace {

// A name refused for its suffix: the message leaves it to its caller to say which.
void NamingFile(const QString& file, const std::function<void()>& check)
{
    // Only EImageError gets the file's name put before its message; other exceptions pass through
    // as they are.
    try {
        check();
    } catch (const EImageError& error) {
        throw EImageError(FileNameFromQt(file) + ": " + error.what());
    }
}

void SaveSkin(const TThemeSkin& skin, const QString& output)
{
    TImageList icons(kIconSize, kIconSize);
    // The same colour is the mask here and the strip's key below; the two have to change together.
    icons.AddMasked(skin.icons, clFuchsia);
    TBitmap strip;
    ComposeStrip(&strip, &icons, clFuchsia);
    SavePictureFile(strip, PathFromUtf8(FileNameFromQt(output)));
}

// `theme` as the notes name it: "the theme", "the dark theme Breeze Dark".
void Report(const TThemeSkin& skin, const std::string& theme)
{
    // Each unreadable icon gets a line of its own, while the missing slots share one.
    for (const std::string& unreadable : skin.unreadable)
        std::fprintf(stderr, "%s: note: %s\n", kApplicationName, unreadable.c_str());
    if (!skin.missing.empty())
        std::fprintf(stderr, "%s: note: no icon in %s for %s\n", kApplicationName, theme.c_str(),
                     SlotCaptions(skin.missing).toStdString().c_str());
}

}  // namespace

int SaveThemeSkin(const TThemeSaves& saves)
{
    // The checks, the building and the writing all sit inside this try, so that a failure in any
    // of them becomes a message and a status.
    try {
        // The names are checked before the theme is read, so that a wrong one costs no work.
        for (const QString* output : {&saves.output, &saves.darkOutput})
            if (!output->isEmpty())
                NamingFile(*output, [&] { PictureFormatOfName(PathFromUtf8(FileNameFromQt(*output))); });
        if (!saves.sourceOutput.isEmpty())
            NamingFile(saves.sourceOutput,
                       [&] { CheckSkinSourceName(PathFromUtf8(FileNameFromQt(saves.sourceOutput))); });
        const QStringList searchPaths = IconThemeSearchPaths();
        const TThemeSkin skin = BuildThemeSkin(saves.theme, searchPaths, saves.settings);
        Report(skin, "the theme");
        // Stays empty without dark artwork, and the source is then encoded with light artwork
        // alone.
        TDarkSources dark;
        if (saves.withDark) {
            const QString darkTheme = DarkArtworkTheme(saves.theme, saves.darkTheme, searchPaths);
            const TThemeSkin darkSkin = BuildThemeSkin(darkTheme, searchPaths, saves.darkSettings);
            // Where the dark artwork comes from the same theme, its notes would repeat those
            // already given.
            if (darkTheme != saves.theme)
                Report(darkSkin, "the dark theme " + darkTheme.toStdString());
            if (!saves.darkOutput.isEmpty())
                SaveSkin(darkSkin, saves.darkOutput);
            // Compares the sources, not the flattened icons, so different settings for the two
            // toolbars do not by themselves make a slot's artwork count as dark.
            dark = DarkSourcesWhereTheyDiffer(skin.sources, darkSkin.sources);
        }
        if (!saves.output.isEmpty())
            SaveSkin(skin, saves.output);
        if (!saves.sourceOutput.isEmpty())
            WriteFileSafely(PathFromUtf8(FileNameFromQt(saves.sourceOutput)),
                            EncodeSkinSource(skin.sources, saves.settings, dark));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kApplicationName, error.what());
        return 1;
    }
}
