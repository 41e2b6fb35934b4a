// Icon theme folders made from the bytes, through the theme lookup and the theme builder: the
// input's pieces, split at zero bytes, are the theme's index.theme, its parent's, and PNG icons
// put in the folders the first one names, for the slots' names in order. Whatever the folders
// hold, the skin has its 18 icons of 32 × 32.
#include "errors.h"
#include "model/icon_theme.h"
#include "model/theme_index.h"
#include "slot_icon_names.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

std::filesystem::path Root()
{
    static const std::filesystem::path root = std::filesystem::temp_directory_path() /
        ("tovrin-theme-fuzz-" + std::to_string(QCoreApplication::applicationPid()));
    return root;
}

// Names the file system will not take (too long, not a name) leave that file out.
void Write(const std::filesystem::path& file, const std::string& bytes)
{
    std::error_code refused;
    std::filesystem::create_directories(file.parent_path(), refused);
    if (!refused)
        std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication application(*argc, *argv);
    // The last input's theme folders go when the run ends. The folder's name is made first, so
    // that it is destroyed only after the handler that needs it has run.
    Root();
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Root(), ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> pieces(1);
    for (std::size_t at = 0; at < size && pieces.size() <= 20; ++at) {
        if (data[at] == 0)
            pieces.emplace_back();
        else
            pieces.back() += char(data[at]);
    }
    std::error_code ignored;
    std::filesystem::remove_all(Root(), ignored);
    const std::filesystem::path icons = Root() / "icons";
    Write(icons / "fuzz" / "index.theme", "[Icon Theme]\nName=Fuzz\nInherits=parent\n" + pieces[0]);
    Write(icons / "parent" / "index.theme", pieces.size() > 1 ? pieces[1] : std::string());
    // The folders the theme names, as the lookup will read them.
    const std::optional<TThemeIndex> index =
        TThemeIndex::Read(QString::fromStdString((icons / "fuzz" / "index.theme").string()));
    QStringList folders = index ? index->List("Icon Theme", "Directories") : QStringList();
    if (folders.isEmpty())
        folders << "32x32";
    std::size_t piece = 2;
    for (const TSlotIconNames& slot : kSlotIconNames)
        for (std::string_view name : slot.names) {
            if (name.empty() || piece >= pieces.size())
                continue;
            const std::string folder = folders[qsizetype(piece % std::size_t(folders.size()))].toStdString();
            // Only folders inside the theme; PNG only, so that no reader process is started.
            if (folder.find("..") != std::string::npos || folder.empty() || folder[0] == '/')
                continue;
            Write(icons / "fuzz" / folder / (std::string(name) + ".png"), pieces[piece++]);
        }
    try {
        const TThemeSkin skin = BuildThemeSkin("fuzz", {QString::fromStdString(icons.string())}, TArtworkSettings {});
        if (skin.icons.size() != 18)
            std::abort();
        for (const TBitmap& icon : skin.icons)
            if (icon.Width() != 32 || icon.Height() != 32)
                std::abort();
    } catch (const EImageError&) {
    }
    return 0;
}
