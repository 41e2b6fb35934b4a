/*
 * Paints the background, draws the icons over it at their own size and enlarges the finished row
 * last, so the checker squares grow with the scale too.
 */
#include "preview.h"

#include <algorithm>

TColor TPreviewBackground::At(int x, int y) const
{
    switch (kind) {
    case TKind::Checker:
        // At (8, 0) the sum is 1, so dark; at (8, 8) it is 2, so light.
        return ((x / kCheckerSquare + y / kCheckerSquare) % 2) ? kCheckerDark : kCheckerLight;
    default:
        return color;
    }
}

TBitmap RenderPreview(const TImageList& imageList, const TPreviewBackground& background, int scale)
{
    // A scale of zero or less counts as 1.
    scale = std::max(scale, 1);
    const int cell = imageList.Width() + 2 * kPreviewPadding;
    const int cells = std::max(imageList.Count(), 1);
    TBitmap row;
    row.SetSize(cell * cells, imageList.Height() + 2 * kPreviewPadding);
    for (int y = 0; y < row.Height(); ++y)
        for (int x = 0; x < row.Width(); ++x)
            row.SetPixel(x, y, background.At(x, y));
    // With icons 16 wide a cell is 24, so icon 2 starts at x = 52.
    for (int index = 0; index < imageList.Count(); ++index)
        imageList.Draw(row, index * cell + kPreviewPadding, kPreviewPadding, index);
    if (scale == 1)
        return row;
    TBitmap scaled;
    scaled.SetSize(row.Width() * scale, row.Height() * scale);
    for (int y = 0; y < scaled.Height(); ++y) {
        const TColor* in = row.ScanLine(y / scale);
        TColor* out = scaled.ScanLine(y);
        // At scale 3, pixels 0 to 2 take in[0].
        for (int x = 0; x < scaled.Width(); ++x)
            out[x] = in[x / scale];
    }
    return scaled;
}
