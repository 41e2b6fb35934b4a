#include "form_fixture.h"

#include "widgets/menu_bar.h"

#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

namespace {

class SlotView : public FormTest { };

// The contrast ratio of two colours as WCAG defines it, from 1 (none) to 21.
double Contrast(const QColor& a, const QColor& b)
{
    auto luminance = [](const QColor& colour) {
        auto linear = [](double channel) {
            return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    };
    const double first = luminance(a) + 0.05;
    const double second = luminance(b) + 0.05;
    return std::max(first, second) / std::min(first, second);
}

// An icon of 60 colours, with a transparent corner.
TBitmap SixtyColours()
{
    TBitmap icon;
    icon.SetSize(32, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            icon.SetPixel(x, y, RGB(std::uint8_t((x + 32 * y) % 60 * 4), 80, std::uint8_t(255 - (x + 32 * y) % 60)));
    icon.SetPixel(0, 0, clFuchsia);
    return icon;
}

TEST_F(SlotView, TheToolbarShowsTheIconsOwnPixelsAtEveryScale)
{
    load(SixtyColours());
    QSet<QRgb> own;
    const QImage at1 = form.tbNew->icon().pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < at1.height(); ++y)
        for (int x = 0; x < at1.width(); ++x)
            own.insert(at1.pixel(x, y));
    ASSERT_EQ(own.size(), 61) << "60 colours and the transparent corner";
    // Windows' display scales among them: at a fractional one the icon's pixels are 1 or 2
    // screen pixels wide, but none is smoothed into a colour of its own.
    for (const qreal scale : {1.25, 1.5, 1.75, 2.0, 2.5, 3.0}) {
        SCOPED_TRACE(scale);
        const QImage shown =
            form.tbNew->icon().pixmap(QSize(32, 32), scale).toImage().convertToFormat(QImage::Format_ARGB32);
        const int side = qRound(32 * scale);
        ASSERT_EQ(shown.size(), QSize(side, side));
        QSet<QRgb> colours;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                colours.insert(shown.pixel(x, y));
                // At whole scales each pixel of the icon is a square of one colour.
                if (scale == std::floor(scale)) {
                    ASSERT_EQ(shown.pixel(x, y), at1.pixel(x / int(scale), y / int(scale))) << x << "," << y;
                }
            }
        EXPECT_EQ(colours, own) << "no smoothed colour in between";
    }
}

TEST_F(SlotView, AHoveredSlotKeepsItsCaptionReadableOnEveryBackground)
{
    load(StripOf(3, 1));
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    dialogs.colors.push_back(RGB(20, 40, 140));
    for (QAction* look : {form.MenuBar->LightBackground, form.MenuBar->DarkBackground, form.MenuBar->CheckerBackground,
                          form.MenuBar->ColourBackground}) {
        SCOPED_TRACE(look->text().toStdString());
        look->trigger();
        // The panel a hovered slot is drawn on, left of its icon and caption, against the caption's colour.
        form.tbOpen->setAttribute(Qt::WA_UnderMouse, true);
        const QImage shown = form.tbOpen->grab().toImage();
        form.tbOpen->setAttribute(Qt::WA_UnderMouse, false);
        const QColor panel = shown.pixelColor(4, shown.height() / 2);
        const QColor caption = form.tbOpen->palette().color(QPalette::ButtonText);
        // WCAG's level for text of this size.
        EXPECT_GE(Contrast(panel, caption), 4.5)
            << "panel " << panel.name().toStdString() << ", caption " << caption.name().toStdString();
    }
}

}  // namespace
