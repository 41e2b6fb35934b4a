/*
 * Turns the slot list's pixels into pictures and icons for Qt, and loads the program's icon from
 * its resources. The functions that make a QPixmap need the QGuiApplication to exist; SlotImage,
 * which makes only a QImage, does not.
 */
#include "slot_icon.h"

#include <QPixmap>

QImage SlotImage(const TImageList& imageList, int index)
{
    QImage image(imageList.Width(), imageList.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const TColor color = imageList.Pixel(index, x, y);
            // A transparent pixel loses its colour as well as its alpha, so nothing of it is left
            // in the picture.
            row[x] = imageList.Transparent(index, x, y) ? qRgba(0, 0, 0, 0)
                                                        : qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
        }
    }
    return image;
}

QIcon SlotIcon(const TImageList& imageList, int index)
{
    return QIcon(QPixmap::fromImage(SlotImage(imageList, index)));
}

QIcon BlankSlotIcon(int width, int height)
{
    QPixmap clear(width, height);
    // A new pixmap's contents are undefined until it is filled.
    clear.fill(Qt::transparent);
    return QIcon(clear);
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QString(":/icons/com.tovrin.SkinBuilder-%1.png").arg(size), QSize(size, size));
    return icon;
}
