#include "model/skin_commands.h"

#include "app_info.h"
#include "key_colour_doctor.h"
#include "model/icon_theme.h"
#include "seam/error_box.h"
#include "seam/qt_conversions.h"

TSkinCommands::TSkinCommands(TImageList& imageList, TDialogs& dialogs)
    : imageList_(imageList), dialogs_(dialogs), document_(imageList, [this] { emit slotListChanged(); }),
      artwork_(imageList, dialogs)
{
    connect(&document_.Stack(), &QUndoStack::cleanChanged, this, &TSkinCommands::documentChanged);
}

void TSkinCommands::Run(const std::function<void()>& command)
{
    try {
        document_.Track(command);
    } catch (const std::exception& error) {
        ShowException(dialogs_, error);
    } catch (...) {
        ShowUnknownException(dialogs_);
    }
    emit documentChanged();
}

void TSkinCommands::RunChange(const std::function<bool()>& change)
{
    Run([&] {
        if (change())
            emit slotListChanged();
    });
}

void TSkinCommands::ImportArtwork(int slot)
{
    RunChange([&] { return artwork_.Run(slot); });
}

void TSkinCommands::ImportArtworkFiles(int slot, const std::vector<std::string>& files)
{
    // As if chosen in the artwork dialog, which shows the first the next time.
    if (!files.empty())
        artwork_.Dialog.FileName = files.front();
    RunChange([&] { return artwork_.ImportFiles(slot, files); });
}

void TSkinCommands::EditArtworkSettings()
{
    Run([this] { artwork_.EditSettings(); });
}

void TSkinCommands::DefringeSlot(int slot)
{
    RunChange([&] { return slot < imageList_.Count() && DefringeIcon(imageList_, slot, artwork_.Settings.matte); });
}

void TSkinCommands::SnapNearKeySlot(int slot)
{
    RunChange([&] { return slot < imageList_.Count() && SnapNearKeyIcon(imageList_, slot); });
}

void TSkinCommands::NewSkinFromTheme()
{
    std::string theme;
    if (dialogs_.chooseIconTheme(theme, previewBackground_, artwork_.Settings))
        LoadThemeSkin(theme);
}

std::vector<int> TSkinCommands::LoadThemeSkin(const std::string& theme)
{
    std::vector<int> missing;
    RunChange([&] {
        const TThemeSkin skin = BuildThemeSkin(ToQString(theme), IconThemeSearchPaths(), artwork_.Settings);
        TImageList icons(imageList_.Width(), imageList_.Height());
        icons.AddMasked(skin.icons, clFuchsia);
        imageList_.SetContents(icons.Contents());
        missing = skin.missing;
        return true;
    });
    return missing;
}

void TSkinCommands::ShowAbout()
{
    dialogs_.inform(std::string(kApplicationTitle) + "\nVersion " + kApplicationVersion +
                        "\n\nBuilds toolbar icon skins for the Tovrin archiver.",
                    "About Tovrin Skin Builder");
}

void TSkinCommands::SetPreviewBackground(const TPreviewBackground& background)
{
    previewBackground_ = background;
    emit previewBackgroundChanged(background);
}

void TSkinCommands::ChoosePreviewColour()
{
    TColor color = previewBackground_.color;
    if (dialogs_.chooseColor(color, "Preview Background"))
        SetPreviewBackground(TPreviewBackground::Solid(color));
}
