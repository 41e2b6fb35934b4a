#pragma once

#include "FormMain.h"

#include "pictures.h"
#include "scripted_dialogs.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>

// A strip of `icons` cells, each its own colour.
inline TBitmap StripOf(int icons, std::uint8_t shade)
{
    TBitmap strip;
    strip.SetSize(32 * icons, 32);
    for (int icon = 0; icon < icons; ++icon) {
        strip.SetBrushColor(RGB(std::uint8_t(10 * icon), shade, 200));
        strip.FillRect({32 * icon, 0, 32 * icon + 32, 32});
    }
    return strip;
}

// The real window, with its dialogs answered from a script and a folder for the files it reads
// and writes.
class FormTest : public ::testing::Test {
protected:
    std::string save(const TBitmap& bitmap, const std::string& name)
    {
        bitmap.SaveToFile(dir / name);
        return (dir / name).string();
    }
    // Load, with `strip` chosen in its dialog.
    void load(const TBitmap& strip, const std::string& name = "skin.bmp")
    {
        dialogs.choose(save(strip, name));
        form.bnLoad->click();
    }
    // A click on `button` in Add mode, with an icon of `colour` chosen.
    void importInto(TToolButton* button, TColor colour)
    {
        dialogs.choose(save(Filled(colour, 32, 32), "icon.bmp"));
        button->click();
    }
    TImageList::TContents contents() const { return form.ImageList.Contents(); }
    QUndoStack& stack() { return form.Commands.Document().Stack(); }

    TempDir dir;
    ScriptedDialogs dialogs;
    TMainForm form {dialogs};
};
