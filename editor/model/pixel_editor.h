#pragma once

#include "pixel_tools.h"
#include "seam/dialogs.h"

#include <QObject>
#include <QString>

#include <optional>

class TSkinCommands;

// The slot editor's tools and current colour, over one slot's artwork. A press, the drags after
// it and the release are one stroke, one undo step; every other tool and command is one step at
// once. Edits go to the slot by the skin commands' EditSlot, so that the toolbar and the doctor
// follow each change as it is made.
class TPixelEditor final : public QObject {
    Q_OBJECT

public:
    enum class TTool { Pencil, Eraser, Picker, Fill, Line, ReplaceColour };

    TPixelEditor(TSkinCommands& commands, TDialogs& dialogs, QObject* parent = nullptr);
    // A stroke under way becomes its step.
    ~TPixelEditor() override;

    int Slot() const { return slot_; }
    // Ends a stroke under way first.
    void SetSlot(int slot);
    TTool Tool() const { return tool_; }
    void SetTool(TTool tool);
    TRgba Colour() const { return colour_; }
    void SetColour(TRgba colour);
    // The colour dialog, with alpha, starting from the current colour.
    void ChooseColour();
    // Whether the slot takes edits: a filled one or the next free one, as the Add-mode rule says.
    bool Editable() const;

    // The mouse on the slot's pixels; a point off the picture is clipped as the tool needs.
    void Press(TPoint point);
    void Drag(TPoint point);
    void Release();
    bool Stroking() const { return stroke_.has_value(); }

    void MirrorHorizontally();
    void MirrorVertically();
    void RotateClockwise();
    void RotateAnticlockwise();
    void MoveBy(int dx, int dy);
    // An outline of the current colour around what the artwork rule shows.
    void AddOutline();
    // Undo and redo of the document, a stroke under way ended first.
    void Undo();
    void Redo();

signals:
    void toolChanged(TTool tool);
    void colourChanged(TRgba colour);

private:
    struct TStroke {
        TTool tool;
        TPoint start;
        TPoint last;
        // The artwork at the press, which the line is drawn anew over at each drag.
        TRgbaPicture before;
    };
    void Command(void (*edit)(TRgbaPicture&), const QString& name);
    void PaintTo(TPoint point);

    TSkinCommands& commands_;
    TDialogs& dialogs_;
    int slot_ = 0;
    TTool tool_ = TTool::Pencil;
    // The tool the picker goes back to once it has taken a colour.
    TTool beforePicker_ = TTool::Pencil;
    TRgba colour_ {0, 0, 0, 255};
    std::optional<TStroke> stroke_;
};

// "Pencil", "Eraser", …: the tool's name, as its button and its undo step show it.
QString ToolName(TPixelEditor::TTool tool);
