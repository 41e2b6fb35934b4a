#pragma once

#include "image_list.h"

#include <QIcon>
#include <QImage>

// Icon `index` of the slot list with its transparent pixels transparent, for a button to show.
QImage SlotImage(const TImageList& imageList, int index);
QIcon SlotIcon(const TImageList& imageList, int index);
// A fully transparent picture of the slot size.
QIcon BlankSlotIcon(int width, int height);

// The program's own icon, at every size it is drawn in.
QIcon ApplicationIcon();
