#pragma once

#include "rgba_picture.h"

#include <QByteArray>
#include <QString>

// Artwork of the kinds Qt reads, as the artwork reader decodes it, read as `format` ("svg", "ico",
// "jpeg", …) whatever the file's name says: an SVG drawn at `iconSize` × `iconSize` whatever size it
// declares, an icon file's picture of that size (else its largest), and any other kind Qt's
// plugins read. Raises "KIND image is not valid" for what they cannot.
TRgbaPicture ReadWithQt(const QString& fileName, const QByteArray& format, int iconSize);
// The same from bytes, for the fuzzers.
TRgbaPicture ReadWithQt(const QByteArray& bytes, const QByteArray& format, int iconSize);
