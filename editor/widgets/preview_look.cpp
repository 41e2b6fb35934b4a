/*
 * Turns a preview background into Qt brushes and colours, which ApplyPreviewBackground puts into a
 * widget's palette. A checkerboard has no single colour, so each function treats it apart.
 */
#include "widgets/preview_look.h"

#include "seam/qt_conversions.h"

#include <QPixmap>
#include <QWidget>

QBrush BackgroundBrush(const TPreviewBackground& background)
{
    if (background.kind != TPreviewBackground::TKind::Checker)
        return QBrush(ToQColor(background.color));
    // Two squares each way are the smallest piece that repeats without a seam.
    TBitmap tile;
    tile.SetSize(2 * kCheckerSquare, 2 * kCheckerSquare);
    for (int y = 0; y < tile.Height(); ++y)
        for (int x = 0; x < tile.Width(); ++x)
            tile.SetPixel(x, y, background.At(x, y));
    return QBrush(QPixmap::fromImage(ToQImage(tile)));
}

QColor TextColourOn(const TPreviewBackground& background)
{
    if (background.kind == TPreviewBackground::TKind::Checker)
        return Qt::black;
    // Lightness runs from 0 to 1: a grey of 32 gives about 0.13 and light text, white gives 1 and
    // black text.
    return ToQColor(background.color).lightnessF() < 0.5 ? QColor(230, 230, 230) : QColor(Qt::black);
}

QColor HoverPanelColourOn(const TPreviewBackground& background)
{
    if (background.kind == TPreviewBackground::TKind::Checker)
        return QColor(225, 225, 225);
    // The style lightens the panel of a hovered slot by itself; from the background's own colour,
    // that stays far enough from a caption chosen for the background.
    return ToQColor(background.color);
}

void ApplyPreviewBackground(QWidget* widget, const TPreviewBackground& background)
{
    QPalette colours = widget->palette();
    colours.setBrush(QPalette::Window, BackgroundBrush(background));
    // The Disabled group keeps its own text colours, so disabled captions still look disabled.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colours.setColor(group, QPalette::WindowText, TextColourOn(background));
        colours.setColor(group, QPalette::ButtonText, TextColourOn(background));
        colours.setColor(group, QPalette::Button, HoverPanelColourOn(background));
    }
    widget->setPalette(colours);
    // Without this, Qt would not paint the Window brush for a child widget.
    widget->setAutoFillBackground(true);
}
