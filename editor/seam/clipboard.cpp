/*
 * Moves pictures between the program and the system clipboard. Writing offers one picture in two
 * forms under a single QMimeData; reading tries the PNG bytes first and turns to Qt's image only
 * when no PNG is offered.
 */
#include "seam/clipboard.h"

#include "formats/png_reader.h"
#include "formats/png_writer.h"
#include "seam/qt_conversions.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

const QString kPngType = "image/png";

}  // namespace

void PutPictureOnClipboard(const TRgbaPicture& picture)
{
    auto* data = new QMimeData;
    const std::vector<std::uint8_t> png = EncodePng(picture);
    data->setData(kPngType, QByteArray(reinterpret_cast<const char*>(png.data()), qsizetype(png.size())));
    data->setImageData(ToQImage(picture));
    // The clipboard takes ownership of the data here, so it must not be deleted.
    QGuiApplication::clipboard()->setMimeData(data);
}

bool ClipboardHasPicture()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && (data->hasFormat(kPngType) || data->hasImage());
}

std::optional<TRgbaPicture> PictureOnClipboard()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data)
        return std::nullopt;
    if (data->hasFormat(kPngType)) {
        const QByteArray png = data->data(kPngType);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(png.constData());
        // The decoder is handed a view into the byte array, which has to outlive the call.
        return DecodePng({bytes, std::size_t(png.size())});
    }
    if (!data->hasImage())
        return std::nullopt;
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // An image can be announced and still not convert to a QImage.
    if (image.isNull())
        return std::nullopt;
    return FromQImage(image);
}
