#pragma once

#include "bitmap.h"
#include "color.h"
#include "image_list.h"

// What a skin is shown on: the archiver's light face (clBtnFace), a dark one, a checkerboard that shows every
// stray pixel, or any colour.
struct TPreviewBackground {
    enum class TKind { Light, Dark, Checker, Color };
    TKind kind = TKind::Light;
    TColor color = clBtnFace;  // for Color

    static TPreviewBackground Light() { return {TKind::Light, clBtnFace}; }
    static TPreviewBackground Dark() { return {TKind::Dark, kDarkToolbarFace}; }
    static TPreviewBackground Checker() { return {TKind::Checker, {}}; }
    static TPreviewBackground Solid(TColor color) { return {TKind::Color, color}; }
    friend bool operator==(const TPreviewBackground&, const TPreviewBackground&) = default;

    // The background's colour at (x, y) of the picture.
    TColor At(int x, int y) const;
};

// The checkerboard's squares, in pixels, and its two colours.
constexpr int kCheckerSquare = 8;
constexpr TColor kCheckerLight = RGB(255, 255, 255);
constexpr TColor kCheckerDark = RGB(204, 204, 204);
// Room around each icon in the preview row, as a toolbar button leaves it.
constexpr int kPreviewPadding = 4;

// Every icon of the list in one row, as the archiver's toolbar shows them: each in a cell of
// kPreviewPadding around it on the background, transparent pixels showing the background, the
// whole magnified `scale` times (each pixel a square). An empty list gives one empty cell.
TBitmap RenderPreview(const TImageList& imageList, const TPreviewBackground& background, int scale = 1);
