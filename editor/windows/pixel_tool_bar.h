#pragma once

#include "model/pixel_editor.h"

#include <QWidget>

#include <map>

class QToolButton;

// The slot editor's tools as buttons, each with its key (Pencil B, Eraser E, Colour Picker I,
// Fill G, Line L, Replace Colour R), the current colour's swatch, which opens the colour dialog,
// and the commands on the whole icon. The arrow keys move the icon by a pixel. Keys act while
// the window it is in is active.
class TPixelToolBar final : public QWidget {
public:
    TPixelToolBar(TPixelEditor& editor, QWidget* parent);

    QToolButton* ToolButton(TPixelEditor::TTool tool) const { return tools_.at(tool); }
    QToolButton* Swatch;
    QToolButton* MirrorHorizontallyButton;
    QToolButton* MirrorVerticallyButton;
    QToolButton* RotateClockwiseButton;
    QToolButton* RotateAnticlockwiseButton;
    QToolButton* AddOutlineButton;

private:
    void ShowTool(TPixelEditor::TTool tool);
    void ShowColour(TRgba colour);

    TPixelEditor& editor_;
    std::map<TPixelEditor::TTool, QToolButton*> tools_;
};
