/*
 * Lays out the slot editor's tools, current colour and whole-icon commands as a grid of buttons,
 * and binds keys to the tools and the one-pixel moves. Clicks and keys call the TPixelEditor; its
 * toolChanged and colourChanged signals come back to ShowTool and ShowColour, which set the
 * checked button and the swatch. The constructor must fill the tool map and create the swatch
 * before it first calls those two methods, since both rely on them.
 */
#include "windows/pixel_tool_bar.h"

#include "widgets/preview_look.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QShortcut>
#include <QToolButton>

namespace {

using TTool = TPixelEditor::TTool;

QToolButton* Button(QWidget* parent, const QString& text, const QString& name, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setText(text);
    button->setObjectName(name);
    button->setToolTip(tip);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

// The colour over a checkerboard, so that its alpha shows.
QIcon SwatchIcon(TRgba colour)
{
    // A new QPixmap holds undefined pixels, so the checkerboard is painted over all of it first.
    // The colour then blends on top: alpha 255 hides the squares, alpha 0 leaves them as they are.
    QPixmap swatch(32, 16);
    QPainter painter(&swatch);
    painter.fillRect(swatch.rect(), BackgroundBrush(TPreviewBackground::Checker()));
    painter.fillRect(swatch.rect(), QColor(colour.red, colour.green, colour.blue, colour.alpha));
    return QIcon(swatch);
}

}  // namespace

TPixelToolBar::TPixelToolBar(TPixelEditor& editor, QWidget* parent) : QWidget(parent), editor_(editor)
{
    setObjectName("pixelTools");
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // A QButtonGroup is exclusive by default: checking one tool unchecks the one before, and a
    // click on the checked tool leaves it checked.
    auto* group = new QButtonGroup(this);
    // The key is what gets bound and the letter is only what the label shows, so the two must be
    // changed together.
    struct TToolKey {
        TTool tool;
        Qt::Key key;
        const char* letter;
        const char* name;
        const char* tip;
    };
    const TToolKey keys[] = {
        {TTool::Pencil, Qt::Key_B, "B", "pencil", "Paints pixels with the current colour"},
        {TTool::Eraser, Qt::Key_E, "E", "eraser", "Makes pixels fully transparent"},
        {TTool::Picker, Qt::Key_I, "I", "picker", "Takes a pixel's colour, then goes back to the tool before"},
        {TTool::Fill, Qt::Key_G, "G", "fill", "Fills the area of a pixel's colour, side by side"},
        {TTool::Line, Qt::Key_L, "L", "line", "Draws a straight line from where the mouse is pressed"},
        {TTool::ReplaceColour, Qt::Key_R, "R", "replaceColour",
         "Gives every pixel of a pixel's colour the current one"},
    };
    // Three a row, so that the window stays narrow enough for a small screen at any font.
    constexpr int kColumns = 3;
    // Cells fill in the order of the add calls. The six tools take places 0 to 5, so the swatch at
    // place 6 lands in row 6 / 3 = 2, column 6 % 3 = 0, and the outline button at place 11 ends
    // row 3.
    int place = 0;
    auto add = [&](QWidget* widget) {
        layout->addWidget(widget, place / kColumns, place % kColumns);
        ++place;
    };
    for (const TToolKey& key : keys) {
        const QString text = QString("%1 (%2)").arg(ToolName(key.tool), key.letter);
        QToolButton* button = Button(this, text, key.name, QString("%1 \u2014 %2").arg(text, key.tip));
        button->setCheckable(true);
        group->addButton(button);
        add(button);
        // ShowTool and ToolButton look tools up with at(), which throws for a missing one, so a
        // new tool needs a row in the table above.
        tools_[key.tool] = button;
        const TTool tool = key.tool;
        connect(button, &QToolButton::clicked, this, [this, tool] { editor_.SetTool(tool); });
        // The shortcut belongs to the parent, which must not be null, and so works wherever the
        // focus is in that window. The connection's context is the toolbar, so it ends with the
        // toolbar even if the shortcut lives on.
        auto* shortcut = new QShortcut(QKeySequence(key.key), parent);
        connect(shortcut, &QShortcut::activated, this, [this, tool] { editor_.SetTool(tool); });
    }

    Swatch = Button(this, "Colour...", "swatch", "The current colour; click to choose another, with its alpha");
    // Button() makes text-only buttons, which would hide the colour icon.
    Swatch->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(Swatch, &QToolButton::clicked, this, [this] { editor_.ChooseColour(); });
    add(Swatch);

    auto command = [&](const QString& text, const char* name, const QString& tip, void (TPixelEditor::*run)()) {
        QToolButton* button = Button(this, text, name, tip);
        connect(button, &QToolButton::clicked, this, [this, run] { (editor_.*run)(); });
        add(button);
        return button;
    };
    MirrorHorizontallyButton =
        command("Mirror \u2194", "mirrorHorizontally", "Mirror Horizontally", &TPixelEditor::MirrorHorizontally);
    MirrorVerticallyButton =
        command("Mirror \u2195", "mirrorVertically", "Mirror Vertically", &TPixelEditor::MirrorVertically);
    RotateAnticlockwiseButton =
        command("Rotate \u21ba", "rotateAnticlockwise", "Rotate Anticlockwise", &TPixelEditor::RotateAnticlockwise);
    RotateClockwiseButton =
        command("Rotate \u21bb", "rotateClockwise", "Rotate Clockwise", &TPixelEditor::RotateClockwise);
    AddOutlineButton = command("Add Outline", "addOutline",
                               "A one-pixel outline of the current colour around the shape the toolbar shows",
                               &TPixelEditor::AddOutline);

    const std::pair<Qt::Key, QPoint> moves[] = {
        {Qt::Key_Left, {-1, 0}}, {Qt::Key_Right, {1, 0}}, {Qt::Key_Up, {0, -1}}, {Qt::Key_Down, {0, 1}}};
    for (const auto& [key, step] : moves) {
        auto* shortcut = new QShortcut(QKeySequence(key), parent);
        // The step is copied into the lambda, because the table is gone once the constructor
        // returns.
        connect(shortcut, &QShortcut::activated, this, [this, by = step] { editor_.MoveBy(by.x(), by.y()); });
    }

    connect(&editor, &TPixelEditor::toolChanged, this, &TPixelToolBar::ShowTool);
    connect(&editor, &TPixelEditor::colourChanged, this, &TPixelToolBar::ShowColour);
    // The signals tell only of later changes, so the present tool and colour are fetched once
    // here.
    ShowTool(editor.Tool());
    ShowColour(editor.Colour());
}

void TPixelToolBar::ShowTool(TTool tool)
{
    // This emits toggled but not clicked, so it does not call SetTool again and cannot loop.
    tools_.at(tool)->setChecked(true);
}

void TPixelToolBar::ShowColour(TRgba colour)
{
    Swatch->setIcon(SwatchIcon(colour));
    // The size matches the 32 x 16 pixmap; a smaller default icon size would shrink the swatch.
    Swatch->setIconSize(QSize(32, 16));
    Swatch->setAccessibleDescription(QString("red %1, green %2, blue %3, alpha %4")
                                         .arg(colour.red)
                                         .arg(colour.green)
                                         .arg(colour.blue)
                                         .arg(colour.alpha));
}
