/*
 * Turns mouse input on one slot into artwork edits, made through the skin commands' EditSlot.
 * Press either finishes a one-shot tool at once or opens a step and stores a stroke; Drag extends
 * that stroke through PaintTo, and Release closes the step. A filled stroke_ is the sign of an
 * open step, which keeps BeginStep and EndStep paired, so whatever changes the slot or tool, edits
 * by command or walks the undo stack calls Release first.
 */
#include "model/pixel_editor.h"

#include "model/skin_commands.h"
#include "model/step_names.h"
#include "skin_strip.h"

QString ToolName(TPixelEditor::TTool tool)
{
    switch (tool) {
    case TPixelEditor::TTool::Pencil:
        return "Pencil";
    case TPixelEditor::TTool::Eraser:
        return "Eraser";
    case TPixelEditor::TTool::Picker:
        return "Colour Picker";
    case TPixelEditor::TTool::Fill:
        return "Fill";
    case TPixelEditor::TTool::Line:
        return "Line";
    case TPixelEditor::TTool::ReplaceColour:
        return "Replace Colour";
    }
    return {};
}

TPixelEditor::TPixelEditor(TSkinCommands& commands, TDialogs& dialogs, QObject* parent)
    : QObject(parent), commands_(commands), dialogs_(dialogs)
{
}

TPixelEditor::~TPixelEditor()
{
    // Release calls into commands_, held by reference, so the skin commands must outlive this
    // editor.
    Release();
}

void TPixelEditor::SetSlot(int slot)
{
    // Drags paint into slot_, so a stroke left open here would go on in the new slot.
    Release();
    slot_ = slot;
}

void TPixelEditor::SetTool(TTool tool)
{
    // Besides sparing a signal, this keeps a second choice of the picker from storing Picker in
    // beforePicker_, which would leave it no other tool to go back to.
    if (tool == tool_)
        return;
    Release();
    if (tool == TTool::Picker)
        beforePicker_ = tool_;
    tool_ = tool;
    emit toolChanged(tool);
}

void TPixelEditor::SetColour(TRgba colour)
{
    colour_ = colour;
    emit colourChanged(colour);
}

void TPixelEditor::ChooseColour()
{
    TRgba colour = colour_;
    if (dialogs_.chooseRgba(colour, "Pencil Colour"))
        SetColour(colour);
}

bool TPixelEditor::Editable() const
{
    return commands_.MayPutInto(slot_);
}

void TPixelEditor::Press(TPoint point)
{
    Release();
    if (!Editable())
        return;
    // The next free slot is editable but has no artwork yet, so ShownSource is read only where
    // this is true.
    const bool filled = slot_ < commands_.Skin().Count();
    switch (tool_) {
    case TTool::Picker:
        if (filled && Contains(commands_.ShownSource(slot_), point)) {
            SetColour(commands_.ShownSource(slot_).Pixel(point.x, point.y));
            SetTool(beforePicker_);
        }
        return;
    case TTool::Fill:
        commands_.EditSlot(
            slot_, [&](TRgbaPicture& source) { FloodFill(source, point, colour_); }, "Fill");
        return;
    case TTool::ReplaceColour:
        commands_.EditSlot(
            slot_,
            [&](TRgbaPicture& source) {
                if (Contains(source, point))
                    ::ReplaceColour(source, source.Pixel(point.x, point.y), colour_);
            },
            "Replace Colour");
        return;
    case TTool::Pencil:
    case TTool::Eraser:
    case TTool::Line:
        break;
    }
    // Nothing to erase in a slot that is not there.
    if (tool_ == TTool::Eraser && !filled)
        return;
    // The step opens before the first paint so that the press and its drags fall into one; stroke_
    // must be set before PaintTo, which dereferences it.
    commands_.BeginStep();
    stroke_ = TStroke {tool_, point, point, filled ? commands_.ShownSource(slot_) : TRgbaPicture(kIconSize, kIconSize)};
    PaintTo(point);
}

void TPixelEditor::Drag(TPoint point)
{
    if (stroke_ && point != stroke_->last)
        PaintTo(point);
}

void TPixelEditor::PaintTo(TPoint point)
{
    TStroke& stroke = *stroke_;
    // Each piece starts where the last ended: a press at 2,2 and drags to 5,2 and 5,6 draw 2,2 to
    // 5,2, then 5,2 to 5,6. The line tool starts from stroke.start instead.
    const TPoint from = stroke.last;
    stroke.last = point;
    const QString name = ToolName(stroke.tool);
    switch (stroke.tool) {
    case TTool::Line:
        // Drawn anew from the press each time, so that the line follows the mouse.
        commands_.EditSlot(
            slot_,
            [&](TRgbaPicture& source) {
                source = stroke.before;
                DrawLine(source, stroke.start, point, colour_);
            },
            name);
        return;
    case TTool::Eraser:
        commands_.EditSlot(
            slot_, [&](TRgbaPicture& source) { DrawLine(source, from, point, kClearPixel); }, name);
        return;
    default:
        commands_.EditSlot(
            slot_, [&](TRgbaPicture& source) { DrawLine(source, from, point, colour_); }, name);
        return;
    }
}

void TPixelEditor::Release()
{
    if (!stroke_)
        return;
    // Read before the reset destroys it; with stroke_ already empty, a Release reached from
    // EndStep would return at once.
    const QString name = ToolName(stroke_->tool);
    stroke_.reset();
    commands_.EndStep(name);
}

// A plain function pointer carries no extra arguments, so MoveBy and AddOutline repeat these steps
// with lambdas. An unfilled slot is left alone.
void TPixelEditor::Command(void (*edit)(TRgbaPicture&), const QString& name)
{
    Release();
    if (slot_ < commands_.Skin().Count())
        commands_.EditSlot(slot_, edit, name);
}

void TPixelEditor::MirrorHorizontally()
{
    Command(::MirrorHorizontally, StepName::MirrorHorizontally);
}

void TPixelEditor::MirrorVertically()
{
    Command(::MirrorVertically, StepName::MirrorVertically);
}

void TPixelEditor::RotateClockwise()
{
    Command(::RotateClockwise, StepName::RotateClockwise);
}

void TPixelEditor::RotateAnticlockwise()
{
    Command(::RotateAnticlockwise, StepName::RotateAnticlockwise);
}

void TPixelEditor::MoveBy(int dx, int dy)
{
    Release();
    if (slot_ < commands_.Skin().Count())
        commands_.EditSlot(
            slot_, [&](TRgbaPicture& source) { ::MoveBy(source, dx, dy); }, StepName::Move);
}

void TPixelEditor::AddOutline()
{
    Release();
    if (slot_ < commands_.Skin().Count())
        commands_.EditSlot(
            slot_, [&](TRgbaPicture& source) { ::AddOutline(source, colour_, commands_.Artwork().Settings.threshold); },
            StepName::AddOutline);
}

void TPixelEditor::Undo()
{
    // Ended first, the stroke is a step of its own that undo can take back.
    Release();
    commands_.Document().Stack().undo();
}

void TPixelEditor::Redo()
{
    Release();
    commands_.Document().Stack().redo();
}
