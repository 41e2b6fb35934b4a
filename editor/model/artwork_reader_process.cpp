#include "model/artwork_reader_process.h"

#include "errors.h"
#include "formats/reader_reply.h"
#include "picture_limits.h"
#include "seam/stopped_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

namespace {

constexpr const char* kReaderName = "tovrin-artwork-reader";
// What a whole reply of the largest picture takes; more than that is no reply.
constexpr qint64 kMaxReplyBytes = qint64(kReaderReplyHeaderBytes + kMaxPicturePixels * sizeof(TRgba));

QString& ReaderFolder()
{
    static QString folder;
    return folder;
}

}  // namespace

void SetArtworkReaderFolder(const QString& folder)
{
    ReaderFolder() = folder;
}

QString ArtworkReaderProgram()
{
    if (!ReaderFolder().isEmpty())
        return QStandardPaths::findExecutable(kReaderName, {ReaderFolder()});
    // Beside the program, as in the build and on Windows, or in the installed helpers' folder.
    const QString here = QCoreApplication::applicationDirPath();
    return QStandardPaths::findExecutable(kReaderName, {here, here + "/../libexec/tovrin-skin-builder"});
}

TRgbaPicture ReadInReaderProcess(const std::string& fileName, const std::string& kind, int iconSize, int seconds)
{
    const QString program = ArtworkReaderProgram();
    if (program.isEmpty())
        throw EUnreadableArtwork(kind, std::string("its reader, ") + kReaderName + ", is missing");
    QProcess reader;
    reader.setProcessChannelMode(QProcess::SeparateChannels);
    reader.setStandardInputFile(QProcess::nullDevice());
    reader.start(program, {QString::fromStdString(fileName), QString::number(iconSize)});
    if (!reader.waitForStarted())
        throw EUnreadableArtwork(kind, std::string("its reader, ") + kReaderName + ", did not start");
    QElapsedTimer clock;
    clock.start();
    // Waits a little at a time, so that a reader that runs long or sends more than any picture
    // is stopped.
    QByteArray reply;
    while (!reader.waitForFinished(50)) {
        reply += reader.readAllStandardOutput();
        if (reply.size() > kMaxReplyBytes || clock.elapsed() > qint64(seconds) * 1000) {
            reader.kill();
            reader.waitForFinished();
            throw EUnreadableArtwork(kind, reply.size() > kMaxReplyBytes ? std::string("the reader's reply is too long")
                                                                         : "the reader took longer than " +
                                                                               std::to_string(seconds) + " s");
        }
    }
    reply += reader.readAllStandardOutput();
    if (reader.exitStatus() == QProcess::CrashExit)
        throw EUnreadableArtwork(kind, HowTheReaderStopped(reader.exitCode()));
    switch (reader.exitCode()) {
    case 0:
        return DecodeReaderReply({reinterpret_cast<const std::uint8_t*>(reply.constData()), std::size_t(reply.size())}, kind);
    case 2:
        throw EInvalidArtwork(kind);
    case 3:
        throw EUnreadableArtwork(kind, "it needs more than " + std::to_string(kReaderMemoryBytes >> 30) + " GiB of memory");
    default:
        throw EUnreadableArtwork(kind, "the reader failed (exit status " + std::to_string(reader.exitCode()) + ")");
    }
}
