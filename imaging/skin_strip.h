#pragma once

#include "bitmap.h"
#include "color.h"
#include "image_list.h"

#include <array>
#include <string_view>

// One position of the skin: its toolbar button and the archiver command it stands for.
struct TSlot {
    int number;
    std::string_view button;
    std::string_view caption;
};

constexpr int kIconSize = 32;
constexpr int kSlotCount = 18;

// The archiver's toolbar order, which is the order of the icons in a skin strip.
constexpr std::array<TSlot, kSlotCount> kSlots {{
    {0, "tbNew", "New"},
    {1, "tbOpen", "Open"},
    {2, "tbFavorites", "Favorites"},
    {3, "tbProperties", "Properties"},
    {4, "tbPrint", "Print"},
    {5, "tbMail", "E-Mail"},
    {6, "tbAdd", "Add"},
    {7, "tbExtract", "Extract"},
    {8, "tbDelete", "Delete"},
    {9, "tbView", "View"},
    {10, "tbScan", "Virus Scan"},
    {11, "tbTest", "Test"},
    {12, "tbMakeExe", "Make Exe"},
    {13, "tbCheckOut", "CheckOut"},
    {14, "tbInstall", "Install"},
    {15, "tbSplit", "Split"},
    {16, "tbHelp", "Help"},
    {17, "tbExit", "Exit"},
}};

// Draws every icon of the list side by side, icon 0 at the left, over a BackColor background.
// An empty list gives one cell of BackColor. Both pointers must be given.
void ComposeStrip(TBitmap* Bitmap, const TImageList* ImageList, TColor BackColor);

// Slot `slot` as a 32 × 32 picture, key colour where the icon is transparent; all key colour
// for a slot the list does not hold.
TBitmap RenderSlotIcon(const TImageList& imageList, int slot);

// Replaces the list's icons with the cells of a skin strip, as one change; a strip too small for a
// cell raises "Invalid image size" and leaves the list as it was.
void LoadStrip(TImageList& imageList, const TBitmap& strip);

// How many icons a skin strip holds, LoadStrip's count of them: its whole cells from the left, in
// its top kIconSize rows. A strip too small for a cell raises "Invalid image size", as LoadStrip does.
int StripIconCount(const TBitmap& strip);
// Icon `index` of the strip into `icon`, the same picture as RenderSlotIcon of the slot LoadStrip
// fills from it, without a slot list: for reading a big strip's icons once each.
void CopyStripIcon(const TBitmap& strip, int index, TBitmap& icon);
