#include "widgets/preview_look.h"

#include "seam/qt_conversions.h"

#include <QPixmap>
#include <QWidget>

QBrush BackgroundBrush(const TPreviewBackground& background)
{
    if (background.kind != TPreviewBackground::TKind::Checker)
        return QBrush(ToQColor(background.color));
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
    return ToQColor(background.color).lightnessF() < 0.5 ? QColor(230, 230, 230) : QColor(Qt::black);
}

void ApplyPreviewBackground(QWidget* widget, const TPreviewBackground& background)
{
    QPalette colours = widget->palette();
    colours.setBrush(QPalette::Window, BackgroundBrush(background));
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText}) {
        colours.setColor(QPalette::Active, role, TextColourOn(background));
        colours.setColor(QPalette::Inactive, role, TextColourOn(background));
    }
    widget->setPalette(colours);
    widget->setAutoFillBackground(true);
}
