#pragma once

// The one set of conversions between the imaging core's types and Qt's.

#include "bitmap.h"
#include "color.h"
#include "rgba_picture.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QString>

#include <string_view>

QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// An opaque picture, for Qt to draw.
QImage ToQImage(const TBitmap& bitmap);
// Any picture Qt has read or drawn, as straight 8-bit RGBA.
TRgbaPicture FromQImage(const QImage& image);
// Artwork with its alpha, for Qt to draw.
QImage ToQImage(const TRgbaPicture& picture);

// The core's texts are UTF-8.
QString ToQString(std::string_view text);
// A file name from Qt (a dialog, a drop, the command line, a theme), as the core takes it and as
// messages show it: UTF-8, with the platform's own separators (Qt's are always '/').
std::string FileNameFromQt(const QString& fileName);
