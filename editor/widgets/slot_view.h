#pragma once

#include "image_list.h"
#include "widgets/controls.h"

#include <QIcon>
#include <QImage>
#include <QObject>

// Icon `index` of the slot list with its transparent pixels transparent, for a button to show.
QImage SlotImage(const TImageList& imageList, int index);

// The icon at 1 ×, 2 × and 3 × its pixels, each pixel a square: on a screen of any of those
// densities the toolbar shows exactly the icon's pixels, never a smoothed copy that would hide
// the faults the preview is there to show.
QIcon PixelTrueIcon(const QImage& image);

// The slot toolbar as the skin's preview: each button shows its icon of the slot list, repainted
// whenever the list changes, and says in its tooltip what the key-colour doctor finds there.
class TSlotView final : public QObject {
public:
    TSlotView(QObject* parent, const std::array<TToolButton*, kSlotCount>& buttons, TImageList& imageList);
    ~TSlotView() override;

private:
    void Show();

    std::array<TToolButton*, kSlotCount> buttons_;
    TImageList& imageList_;
    int token_;
};
