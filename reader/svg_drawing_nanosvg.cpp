/*
 * Draws an SVG with nanosvg into a square picture, scaled to fit and centred. A file is checked
 * against the size cap and read whole, then takes the same path as bytes: unpacked if it starts as
 * gzip does, parsed, and rasterised straight into the picture's memory. What cannot be unpacked or
 * parsed, or holds no shapes, raises EInvalidArtwork.
 */
#include "svg_drawing.h"

#include "errors.h"
#include "picture_limits.h"

#include <QFile>

#include <nanosvg.h>
#include <nanosvgrast.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace {

bool IsGzip(const QByteArray& bytes)
{
    return bytes.size() >= 2 && std::uint8_t(bytes[0]) == 0x1f && std::uint8_t(bytes[1]) == 0x8b;
}

// An .svgz's document, no larger than the readers' cap on any stream.
std::vector<char> Gunzip(const QByteArray& bytes)
{
    z_stream stream {};
    // 16 + the largest window: a gzip header, not a zlib one.
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        throw EInvalidArtwork("SVG");
    std::vector<char> document;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = uInt(bytes.size());
    int status = Z_OK;
    // The buffer starts at 64 KiB and doubles up to the cap. After each call it is cut back to
    // what inflate wrote, so its size is the count of real bytes.
    while (status == Z_OK) {
        if (document.size() >= kMaxStreamBytes)
            break;
        const std::size_t done = document.size();
        document.resize(std::min(kMaxStreamBytes, std::max<std::size_t>(done * 2, 1 << 16)));
        stream.next_out = reinterpret_cast<Bytef*>(document.data() + done);
        stream.avail_out = uInt(document.size() - done);
        status = inflate(&stream, Z_NO_FLUSH);
        document.resize(document.size() - stream.avail_out);
    }
    inflateEnd(&stream);
    // Stopping at the cap leaves Z_OK, and truncated or corrupt data leaves an error; only a
    // finished stream passes.
    if (status != Z_STREAM_END)
        throw EInvalidArtwork("SVG");
    return document;
}

}  // namespace

TRgbaPicture DrawSvgFile(const QString& fileName, int size)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EUnreadableArtwork("SVG", file.errorString().toStdString());
    if (file.size() > qint64(kMaxStreamBytes))
        throw EInvalidArtwork("SVG");
    return DrawSvg(file.readAll(), size);
}

namespace {

struct TImageDeleter {
    void operator()(NSVGimage* image) const { nsvgDelete(image); }
};
struct TRasterizerDeleter {
    void operator()(NSVGrasterizer* rasterizer) const { nsvgDeleteRasterizer(rasterizer); }
};

}  // namespace

TRgbaPicture DrawSvg(const QByteArray& document, int size)
{
    std::vector<char> text = IsGzip(document) ? Gunzip(document) : std::vector<char>(document.begin(), document.end());
    // The parser writes into the text and reads it up to a terminating zero.
    text.push_back('\0');
    const std::unique_ptr<NSVGimage, TImageDeleter> image(nsvgParse(text.data(), "px", 96.0f));
    // Written as negated comparisons so that a NaN size is refused too.
    if (!image || !(image->width > 0) || !(image->height > 0) || !image->shapes)
        throw EInvalidArtwork("SVG");
    const std::unique_ptr<NSVGrasterizer, TRasterizerDeleter> rasterizer(nsvgCreateRasterizer());
    if (!rasterizer)
        throw std::bad_alloc();
    // The tighter side decides: 200 x 100 at size 32 gives scale 0.16, a 32 x 16 drawing, left 0
    // and top 8.
    const float scale = std::min(float(size) / image->width, float(size) / image->height);
    const float left = (float(size) - image->width * scale) / 2;
    const float top = (float(size) - image->height * scale) / 2;
    // The rasteriser writes straight RGBA bytes, the picture's own layout.
    static_assert(sizeof(TRgba) == 4);
    TRgbaPicture picture(size, size);
    nsvgRasterize(rasterizer.get(), image.get(), left, top, scale,
                  reinterpret_cast<unsigned char*>(picture.ScanLine(0)), size, size, size * 4);
    return picture;
}
