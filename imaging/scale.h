#pragma once

#include "rgba_picture.h"

// `picture` fitted into a `side` × `side` square: scaled by area-averaging with its aspect ratio
// kept, centred, on transparent. The averaging weighs colours by their alpha (premultiplied), so
// transparent pixels lend no colour to the edges and there is neither ringing nor a dark rim.
TRgbaPicture ScaleToSquare(const TRgbaPicture& picture, int side);

// `picture`, no bigger than `side` × `side`, at its own size in the middle of that square, on
// transparent; a bigger one raises "Invalid image size".
TRgbaPicture CentreInSquare(const TRgbaPicture& picture, int side);
