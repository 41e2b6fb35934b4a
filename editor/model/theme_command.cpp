#include "model/theme_command.h"

#include "app_info.h"
#include "errors.h"
#include "formats/picture_file.h"
#include "formats/skin_source_file.h"
#include "model/file_names.h"
#include "model/icon_theme.h"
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
    try {
        check();
    } catch (const EImageError& error) {
        throw EImageError(FileNameFromQt(file) + ": " + error.what());
    }
}

}  // namespace

int SaveThemeSkin(const QString& theme, const QString& output, const QString& sourceOutput,
                  const TArtworkSettings& settings)
{
    try {
        // The names are checked before the theme is read, so that a wrong one costs no work.
        if (!output.isEmpty())
            NamingFile(output, [&] { PictureFormatOfName(PathFromUtf8(FileNameFromQt(output))); });
        if (!sourceOutput.isEmpty())
            NamingFile(sourceOutput, [&] { CheckSkinSourceName(PathFromUtf8(FileNameFromQt(sourceOutput))); });
        const TThemeSkin skin = BuildThemeSkin(theme, IconThemeSearchPaths(), settings);
        if (!output.isEmpty()) {
            TImageList icons(kIconSize, kIconSize);
            icons.AddMasked(skin.icons, clFuchsia);
            TBitmap strip;
            ComposeStrip(&strip, &icons, clFuchsia);
            SavePictureFile(strip, PathFromUtf8(FileNameFromQt(output)));
        }
        if (!sourceOutput.isEmpty())
            WriteFileSafely(PathFromUtf8(FileNameFromQt(sourceOutput)), EncodeSkinSource(skin.sources, settings));
        for (const std::string& unreadable : skin.unreadable)
            std::fprintf(stderr, "%s: note: %s\n", kApplicationName, unreadable.c_str());
        if (!skin.missing.empty())
            std::fprintf(stderr, "%s: note: no icon in the theme for %s\n", kApplicationName,
                         SlotCaptions(skin.missing).toStdString().c_str());
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", kApplicationName, error.what());
        return 1;
    }
}
