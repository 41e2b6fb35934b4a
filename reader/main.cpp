// tovrin-artwork-reader FILE ICON_SIZE FORMAT: artwork that only Qt's readers decode (SVG, ICO,
// GIF, JPEG, WebP, …) as the FORMAT its caller found it to be ("svg", "jpeg", …), read in a process
// of its own with limits on its memory and processor time, so
// that a file that crashes a decoder, loops or asks for gigabytes takes only this process down.
// Writes the picture as a reply (formats/reader_reply.h) to standard output and exits 0; a file
// that is no picture of its kind exits 2, and one that needs more memory than the limit 3, each
// with the reason on standard error.
#include "errors.h"
#include "formats/reader_reply.h"
#include "process_limits.h"
#include "qt_readers.h"

#include <QGuiApplication>

#include <cstdio>
#include <new>

int main(int argc, char** argv)
{
    if (!LimitThisProcess()) {
        std::fputs("the reader's limits could not be set\n", stderr);
        return 4;
    }
    if (argc != 4) {
        std::fputs("usage: tovrin-artwork-reader FILE ICON_SIZE FORMAT\n", stderr);
        return 4;
    }
    // Drawings need fonts, which need a GUI application; it never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    try {
        const TRgbaPicture picture =
            ReadWithQt(QString::fromLocal8Bit(argv[1]), QByteArray(argv[3]), std::atoi(argv[2]));
        const std::vector<std::uint8_t> reply = EncodeReaderReply(picture);
        if (std::fwrite(reply.data(), 1, reply.size(), stdout) != reply.size() || std::fflush(stdout) != 0)
            return 4;
        return 0;
    } catch (const EImageError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    } catch (const std::bad_alloc&) {
        std::fputs("more memory than the reader may take\n", stderr);
        return 3;
    }
}
