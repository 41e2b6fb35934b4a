/*
 * Finds the artwork reader, runs it on one file and turns the way the run ended into a picture or
 * an error. ReadInReaderProcess starts a process for the file and passes the finished run to
 * PictureOfReaderRun, which TReaderSession uses as well, so both roads give the same messages.
 */
#include "formats/reader_process.h"

#include "errors.h"
#include "formats/reader_reply.h"
#include "platform/child_process.h"

#include <system_error>

namespace {

std::string ProcessorTimeSpent()
{
    return "the reader took more than " + std::to_string(kReaderCpuSeconds) + " s of processor time";
}

std::string Missing()
{
    return std::string("its reader, ") + kArtworkReaderName + ", is missing";
}

}  // namespace

std::filesystem::path FindArtworkReader(const std::vector<std::filesystem::path>& folders)
{
    for (const std::filesystem::path& folder : folders) {
        // An empty folder would leave a bare file name, looked up in the current directory, so it
        // is refused below. The error code keeps is_regular_file from throwing: a folder that
        // cannot be examined counts as not having the reader.
        const std::filesystem::path program = folder / ProgramFileName(kArtworkReaderName);
        std::error_code ignored;
        if (!folder.empty() && std::filesystem::is_regular_file(program, ignored))
            return program;
    }
    return {};
}

TRgbaPicture ReadInReaderProcess(const std::filesystem::path& reader, const std::string& fileName,
                                 const std::string& kind, const std::string& format, int iconSize, int seconds,
                                 const std::atomic<bool>* cancelled)
{
    if (reader.empty())
        throw EUnreadableArtwork(kind, Missing());
    return PictureOfReaderRun(
        RunChild(reader, {fileName, std::to_string(iconSize), format}, kMaxReplyBytes, seconds, cancelled), kind,
        seconds);
}

TRgbaPicture PictureOfReaderRun(const TChildRun& run, const std::string& kind, int seconds)
{
    // Asked before the switch, so that this limit gets its own message whichever end the run
    // carries.
    if (StoppedByProcessorLimit(run, kReaderCpuSeconds))
        throw EUnreadableArtwork(kind, ProcessorTimeSpent());
    switch (run.end) {
    case TChildRun::TEnd::NotStarted:
        throw EUnreadableArtwork(kind, std::string("its reader, ") + kArtworkReaderName + ", did not start");
    case TChildRun::TEnd::TooLong:
        throw EUnreadableArtwork(kind, "the reader's reply is too long");
    case TChildRun::TEnd::Cancelled:
        throw EUnreadableArtwork(kind, "the read was cancelled");
    case TChildRun::TEnd::TimedOut:
        throw EUnreadableArtwork(kind, "the reader took longer than " + std::to_string(seconds) + " s");
    case TChildRun::TEnd::Crashed:
        throw EUnreadableArtwork(kind, HowTheReaderStopped(run.code));
    case TChildRun::TEnd::Exited:
        break;
    }
    // Only an exited run gets here. The codes match kReaderRead, kReaderNotValid and
    // kReaderOutOfMemory, as a session puts an answer's status into run.code.
    switch (run.code) {
    case 0:
        return DecodeReaderReply(run.output, kind);
    case 2:
        throw EInvalidArtwork(kind);
    case 3:
        // Shifting by 30 turns bytes into whole GiB: 2147483648 gives 2.
        throw EUnreadableArtwork(kind,
                                 "it needs more than " + std::to_string(kReaderMemoryBytes >> 30) + " GiB of memory");
    default:
        throw EUnreadableArtwork(kind, "the reader failed (exit status " + std::to_string(run.code) + ")");
    }
}
