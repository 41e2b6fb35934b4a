// tovrin-artwork-reader FILE ICON_SIZE FORMAT: artwork that only Qt's readers decode (SVG, ICO,
// GIF, JPEG, WebP, …) as the FORMAT its caller found it to be ("svg", "jpeg", …), read in a process
// of its own with limits on its memory and processor time, so
// that a file that crashes a decoder, loops or asks for gigabytes takes only this process down.
// Writes the picture as a reply (formats/reader_reply.h) to standard output and exits 0; a file
// that is no picture of its kind exits 2, and one that needs more memory than the limit 3, each
// with the reason on standard error.
//
// tovrin-artwork-reader --batch FILES: up to FILES files one after another, each asked for on a
// line of standard input ("ICON_SIZE FORMAT FILE") and answered as formats/reader_batch.h says,
// each with a processor-time limit of its own; ends at the end of its input.
#include "errors.h"
#include "formats/reader_batch.h"
#include "formats/reader_reply.h"
#include "process_limits.h"
#include "qt_readers.h"

#include <QGuiApplication>

#include <cstdio>
#include <new>
#include <string>

namespace {

// The picture's reply, or what went wrong: the status and the text of a batch's answer.
TReaderAnswer Answer(const QString& file, const QByteArray& format, int iconSize)
{
    try {
        return {kReaderRead, EncodeReaderReply(ReadWithQt(file, format, iconSize))};
    } catch (const EImageError& error) {
        const std::string text = error.what();
        return {kReaderNotValid, std::vector<std::uint8_t>(text.begin(), text.end())};
    } catch (const std::bad_alloc&) {
        return {kReaderOutOfMemory, {}};
    }
}

int ReadBatch(int files)
{
    char line[8192];
    for (int file = 0; file < files && std::fgets(line, sizeof line, stdin); ++file) {
        TReaderRequest request;
        if (!ParseReaderRequest(line, request) || !AllowNextFile())
            return 4;
        const std::vector<std::uint8_t> answer = EncodeReaderAnswer(
            Answer(QString::fromUtf8(request.file.c_str()), QByteArray(request.format.c_str()), request.iconSize));
        if (std::fwrite(answer.data(), 1, answer.size(), stdout) != answer.size() || std::fflush(stdout) != 0)
            return 4;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool batch = argc == 3 && std::string(argv[1]) == "--batch";
    const int files = batch ? std::max(1, std::atoi(argv[2])) : 1;
    if (!LimitThisProcess(files)) {
        std::fputs("the reader's limits could not be set\n", stderr);
        return 4;
    }
    if (argc != 4 && !batch) {
        std::fputs("usage: tovrin-artwork-reader FILE ICON_SIZE FORMAT | --batch FILES\n", stderr);
        return 4;
    }
    // Drawings need fonts, which need a GUI application; it never shows a window.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    if (batch)
        return ReadBatch(files);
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
