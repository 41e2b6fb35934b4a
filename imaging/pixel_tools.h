#pragma once

// The pixel tools of the slot editor, on a slot's RGBA artwork. Each changes the picture in place;
// the icon is made from it afterwards by the artwork rule, so an edit survives a flatten for
// another toolbar.

#include "rgba_picture.h"

#include <vector>

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
};

// Fully transparent: what the eraser leaves, the key colour in the skin.
constexpr TRgba kClearPixel {0, 0, 0, 0};

// Whether the picture has the pixel.
bool Contains(const TRgbaPicture& picture, TPoint point);

// Two pixels count as one colour when they are equal, or both fully transparent whatever their
// colour channels say.
bool SameColour(TRgba a, TRgba b);

// The pixels of a straight line from `from` to `to`, both ends included, each step to a
// neighbour (Bresenham).
std::vector<TPoint> LinePoints(TPoint from, TPoint to);

// Every pixel on the line becomes `colour`, alpha and all: painting a pixel twice with a
// partly transparent colour gives the same as once. Pixels off the picture are left out.
void DrawLine(TRgbaPicture& picture, TPoint from, TPoint to, TRgba colour);

// The 4-connected area of `seed`'s colour (SameColour) becomes `colour`.
void FloodFill(TRgbaPicture& picture, TPoint seed, TRgba colour);

// Every pixel of `from`'s colour (SameColour) becomes `to`, wherever it is.
void ReplaceColour(TRgbaPicture& picture, TRgba from, TRgba to);

// The shape is every pixel the artwork rule keeps (alpha at least `threshold`); each other pixel
// that touches it, by a side or a corner, becomes `colour`. One pixel wide, closed at corners.
void AddOutline(TRgbaPicture& picture, TRgba colour, int threshold);

void MirrorHorizontally(TRgbaPicture& picture);
void MirrorVertically(TRgbaPicture& picture);
// A quarter turn; the picture is square, as every icon is.
void RotateClockwise(TRgbaPicture& picture);
void RotateAnticlockwise(TRgbaPicture& picture);

// Everything moves by (dx, dy); what moves past an edge is gone, and the other edge becomes clear.
void MoveBy(TRgbaPicture& picture, int dx, int dy);
