#pragma once

#include "image_list.h"
#include "model/skin_commands.h"
#include "widgets/controls.h"

#include <QIcon>
#include <QImage>
#include <QObject>

// Icon `index` of the slot list with its transparent pixels transparent, for a button to show.
QImage SlotImage(const TImageList& imageList, int index);

// The icon at Windows' display scales (1 × to 3 ×) and every screen's own, enlarged by nearest
// neighbour: at whole scales each pixel a square, at fractional ones 1 or 2 screen pixels wide.
// On any of those densities the toolbar shows only the icon's own colours, never a smoothed copy
// that would hide the faults the preview is there to show.
QIcon PixelTrueIcon(const QImage& image);

// The slot toolbar as the skin's preview: each button shows its icon of the slot list (of the dark
// skin on the dark toolbar), repainted when the skin changes that slot or the toolbar changes, and
// says in its tooltip what the key-colour doctor finds there, low contrast against the face too.
class TSlotView final : public QObject {
public:
    TSlotView(QObject* parent, const std::array<TToolButton*, kSlotCount>& buttons, const TSkinCommands& commands);

private:
    void Show(int first, int last);

    std::array<TToolButton*, kSlotCount> buttons_;
    const TSkinCommands& commands_;
};
