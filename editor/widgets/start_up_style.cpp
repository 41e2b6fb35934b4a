/*
 * Serves the toolbar extension icons and Fusion's group box frame from PNG resources decoded here,
 * and passes other requests to the base style. The overrides are const, so they keep the decoded
 * pictures in mutable members, filled at the first request. A null member means not decoded yet or
 * not decodable; the next request then tries again.
 */
#include "widgets/start_up_style.h"

#include "errors.h"
#include "formats/png_reader.h"
#include "seam/qt_conversions.h"

#include <qdrawutil.h>
#include <QFile>
#include <QGroupBox>
#include <QPainter>
#include <QPixmap>
#include <QStyleOption>

#include <algorithm>

namespace {

const char* const kStyleImages = ":/qt-project.org/styles/commonstyle/images/";

}  // namespace

QIcon IconFromPngResources(const QStringList& resources)
{
    QIcon icon;
    for (const QString& resource : resources) {
        QFile file(resource);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        // DecodePng is handed a pointer into this array, so the array has to live until the call
        // is over.
        const QByteArray bytes = file.readAll();
        try {
            icon.addPixmap(QPixmap::fromImage(ToQImage(
                DecodePng({reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())}))));
        } catch (const EImageError&) {
            // A size that is not there, or not a PNG, is left out; the others stand for it.
        }
    }
    return icon;
}

QIcon TStartUpStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // Qt's own pictures for them (qcommonstyle.cpp), at its two sizes.
    const QString folder = kStyleImages;
    if (icon == SP_ToolBarHorizontalExtensionButton) {
        if (horizontal_.isNull())
            horizontal_ = IconFromPngResources({folder + "toolbar-ext-h-16.png", folder + "toolbar-ext-h-32.png"});
        return horizontal_;
    }
    if (icon == SP_ToolBarVerticalExtensionButton) {
        if (vertical_.isNull())
            vertical_ = IconFromPngResources({folder + "toolbar-ext-v-16.png", folder + "toolbar-ext-v-32.png"});
        return vertical_;
    }
    return QProxyStyle::standardIcon(icon, option, widget);
}

void TStartUpStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                  const QWidget* widget) const
{
    // The picture and the geometry below are Fusion's, so under another base style the frame is
    // left to that style.
    if (element != PE_FrameGroupBox || baseStyle()->name().compare("fusion", Qt::CaseInsensitive) != 0) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // As Fusion draws it (qfusionstyle.cpp): its frame picture stretched around the box, below
    // the title's line.
    if (groupBoxFrame_.isNull()) {
        const QIcon frame = IconFromPngResources({QString(kStyleImages) + "fusion_groupbox.png"});
        groupBoxFrame_ = frame.isNull() ? QPixmap() : frame.pixmap(frame.availableSizes().value(0));
    }
    if (groupBoxFrame_.isNull()) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    constexpr int kTopMargin = 3;
    const auto* box = qobject_cast<const QGroupBox*>(widget);
    // A checkable or titled box leaves room for the taller of its indicator and its text, plus the
    // margin: 14 and 16 give 19. Without a title or a check box it is 3. A widget that is not a
    // QGroupBox takes the taller form.
    const int top = box && !box->isCheckable() && box->title().isEmpty()
        ? kTopMargin
        : std::max(pixelMetric(PM_ExclusiveIndicatorHeight, option, widget), option->fontMetrics.height()) + kTopMargin;
    // The 6 pixel corners keep their size; only the parts between them stretch with the box.
    qDrawBorderPixmap(painter, option->rect.adjusted(0, top, 0, 0), QMargins(6, 6, 6, 6), groupBoxFrame_);
}
