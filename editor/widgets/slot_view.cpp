/*
 * Draws the skin's icons on the slot buttons and describes each in a tooltip. Show does the work
 * for a range of slots: it takes the shown icon list from the commands, turns each icon into an
 * image and then into a QIcon with one pixmap per display scale, and adds the doctor's findings.
 * The constructor fills all slots once; after that the signals of the commands decide which are
 * redrawn.
 */
#include "widgets/slot_view.h"

#include "doctor/contrast.h"
#include "doctor/key_colour_doctor.h"
#include "skin_strip.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <vector>

QImage SlotImage(const TImageList& imageList, int index)
{
    // The image starts uninitialised, which is fine because the loops write every pixel.
    QImage image(imageList.Width(), imageList.Height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const TColor color = imageList.Pixel(index, x, y);
            // qRgb sets full alpha, so a pixel is either opaque or fully clear, never in between.
            row[x] = imageList.Transparent(index, x, y) ? qRgba(0, 0, 0, 0)
                                                        : qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
        }
    }
    return image;
}

QIcon PixelTrueIcon(const QImage& image)
{
    // Windows' display scales from 100 % to 300 %, and every screen's own: a QIcon smooths a
    // pixmap of another size into the one it draws.
    std::vector<qreal> scales {1, 1.25, 1.5, 1.75, 2, 2.5, 3};
    // Adds only densities not yet listed, so no size is made twice.
    for (const QScreen* screen : QGuiApplication::screens())
        if (std::find(scales.begin(), scales.end(), screen->devicePixelRatio()) == scales.end())
            scales.push_back(screen->devicePixelRatio());
    QIcon icon;
    for (const qreal scale : scales) {
        // At scale 1.25 a 16-pixel icon becomes 20 pixels; the ratio set below keeps its logical
        // size at 16.
        const QSize size(qRound(image.width() * scale), qRound(image.height() * scale));
        QPixmap pixmap = QPixmap::fromImage(image.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
        pixmap.setDevicePixelRatio(scale);
        icon.addPixmap(pixmap);
    }
    return icon;
}

TSlotView::TSlotView(QObject* parent, const std::array<TToolButton*, kSlotCount>& buttons,
                     const TSkinCommands& commands)
    : QObject(parent), buttons_(buttons), commands_(commands)
{
    connect(&commands, &TSkinCommands::skinChanged, this, [this](const TSkin::TChange& change) {
        const auto [first, last] = ChangedSlots(change, commands_.Skin().Count());
        Show(first, last);
    });
    // Another toolbar changes both the icon list and the face that contrast is measured against,
    // so all slots are redrawn.
    connect(&commands, &TSkinCommands::toolbarChanged, this, [this] { Show(0, kSlotCount); });
    Show(0, kSlotCount);
}

// The range is half-open: Show(2, 4) redraws image indexes 2 and 3.
void TSlotView::Show(int first, int last)
{
    // An empty slot shows a clear picture rather than none, so that its caption stays where the
    // captions of filled slots are.
    const TImageList icons = commands_.ShownIcons();
    const TColor face = ToolbarFace(commands_.Toolbar());
    QImage clear(icons.Width(), icons.Height(), QImage::Format_ARGB32);
    clear.fill(Qt::transparent);
    const QIcon empty = PixelTrueIcon(clear);
    TIconInspector inspector;
    TContrastMeter contrast(face);
    for (TToolButton* button : buttons_) {
        if (button->ImageIndex() < first || button->ImageIndex() >= last)
            continue;
        const bool filled = button->ImageIndex() < icons.Count();
        button->setIcon(filled ? PixelTrueIcon(SlotImage(icons, button->ImageIndex())) : empty);
        button->setAccessibleDescription(filled ? "filled" : "empty");
        // The '&' marks a mnemonic in the caption and would appear as a plain character in a
        // tooltip.
        QString tip = QString("Slot %1: %2").arg(button->Tag()).arg(QString(button->text()).remove('&'));
        if (filled) {
            std::string summary = FindingsSummary(inspector.Inspect(icons, button->ImageIndex()));
            // The comma is added only after earlier findings. With nothing to report, the tip
            // stays at the slot's number and name.
            if (contrast.LowContrast(RenderSlotIcon(icons, button->ImageIndex())))
                summary += (summary.empty() ? "" : ", ") + LowContrastText(commands_.Toolbar());
            if (!summary.empty())
                tip += QString(" \u2014 ") + QString::fromStdString(summary);
        }
        button->setToolTip(tip);
    }
}
