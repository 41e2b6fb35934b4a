#pragma once

#include "rgba_picture.h"

#include <QByteArray>

// An SVG document (or a gzipped one, .svgz) drawn at `size` × `size` whatever size it declares,
// keeping its proportions and centred, with straight alpha. Raises "SVG image is not valid" for
// what is no drawing. Where Qt SVG is built (the free desktops) it draws (svg_drawing_qt.cpp);
// on Windows, where it cannot be built from Debian's sources, nanosvg does
// (svg_drawing_nanosvg.cpp).
TRgbaPicture DrawSvg(const QByteArray& document, int size);
// The same from a file, whose references to other files resolve beside it where the renderer
// follows them (Qt SVG does; nanosvg draws no <image>).
TRgbaPicture DrawSvgFile(const QString& fileName, int size);
