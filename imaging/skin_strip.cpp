#include "skin_strip.h"

#include "assertion.h"
#include "errors.h"

#include <algorithm>

void ComposeStrip(TBitmap* Bitmap, const TImageList* ImageList, TColor BackColor)
{
    TOVRIN_ASSERT(Bitmap, "ComposeStrip needs a picture");
    TOVRIN_ASSERT(ImageList, "ComposeStrip needs an image list");
    int width = ImageList->Width();
    int height = ImageList->Height();
    const int count = ImageList->Count();
    Bitmap->SetBrushColor(BackColor);
    if (count < 1 || width < 1 || height < 1) {
        width = std::max(width, 1);
        height = std::max(height, 1);
        Bitmap->SetWidth(width);
        Bitmap->SetHeight(height);
        Bitmap->FillRect({0, 0, width, height});
        return;
    }
    const int stripWidth = width * count;
    if (Bitmap->Width() != stripWidth || Bitmap->Height() != height)
        Bitmap->Assign(stripWidth, height, TPixels(std::size_t(stripWidth) * std::size_t(height), BackColor));
    // The cells cover the strip exactly, so filling it with the back colour and drawing each icon
    // over it comes to writing each pixel once, the back colour where the icon is transparent.
    for (int index = 0; index < count; ++index)
        ImageList->DrawOnColor(*Bitmap, width * index, 0, index, BackColor);
}

TBitmap RenderSlotIcon(const TImageList& imageList, int slot)
{
    TBitmap icon;
    // Made the key colour at once, rather than black and then filled.
    icon.Assign(kIconSize, kIconSize, TPixels(std::size_t(kIconSize) * kIconSize, clFuchsia));
    icon.SetBrushColor(clFuchsia);
    imageList.GetBitmap(slot, icon);
    return icon;
}

void LoadStrip(TImageList& imageList, const TBitmap& strip)
{
    imageList.AssignMasked(strip, clFuchsia);
}

int StripIconCount(const TBitmap& strip)
{
    if (strip.Width() < kIconSize || strip.Height() < kIconSize)
        throw EInvalidImageSize();
    return strip.Width() / kIconSize;
}

void CopyStripIcon(const TBitmap& strip, int index, TBitmap& icon)
{
    TOVRIN_ASSERT(index >= 0 && index < StripIconCount(strip), "an icon the strip holds");
    // A slot keeps its cell's colours and makes the key colour transparent, which renders as the
    // key colour again: the icon is the cell as it is.
    icon.SetSize(kIconSize, kIconSize);
    for (int y = 0; y < kIconSize; ++y)
        std::copy_n(strip.ScanLine(y) + std::size_t(index) * kIconSize, kIconSize, icon.ScanLine(y));
}
