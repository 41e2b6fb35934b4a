// The artwork reader's own side: any bytes, as each kind that only Qt decodes, through the reader's
// code into an RGBA picture. The first byte picks the kind.
#include "errors.h"
#include "picture_limits.h"
#include "qt_readers.h"

#include <QGuiApplication>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr std::array<const char*, 7> kKinds = {"svg", "svgz", "ico", "gif", "jpeg", "webp", "xpm"};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's readers warn about every damaged file; millions of inputs would write gigabytes.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const QByteArray kind = kKinds[data[0] % kKinds.size()];
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    try {
        const TRgbaPicture picture = ReadWithQt(bytes, kind, 32);
        if (kind.startsWith("svg") && (picture.Width() != 32 || picture.Height() != 32))
            std::abort();  // drawings are drawn at the icon size, whatever they declare
    } catch (const EImageError&) {
    }
    return 0;
}
