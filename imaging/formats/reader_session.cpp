/*
 * Keeps one batch reader alive between calls of Read and replaces it when needed. Each Read sends
 * a request line, receives the answer's header and then its body, and shapes the result as a
 * TChildRun, so that PictureOfReaderRun can judge it like a run of a single process.
 */
#include "formats/reader_session.h"

#include "formats/reader_batch.h"

#include <chrono>

TReaderSession::~TReaderSession()
{
    End(false);
}

TChildRun TReaderSession::End(bool stop)
{
    TChildRun run;
    if (child_)
        run = child_->Finish(stop);
    // Without a child the next Read starts a new one.
    child_.reset();
    return run;
}

TRgbaPicture TReaderSession::Read(const std::filesystem::path& reader, const std::string& fileName,
                                  const std::string& kind, const std::string& format, int iconSize, int seconds,
                                  const std::atomic<bool>* cancelled)
{
    const std::optional<std::string> request = EncodeReaderRequest({iconSize, format, fileName});
    // A missing reader gets its message there, and a name with a line break can still go as a
    // program argument.
    if (reader.empty() || !request)
        return ReadInReaderProcess(reader, fileName, kind, format, iconSize, seconds, cancelled);
    if (child_ && (reader_ != reader || asked_ >= kReaderBatchFiles))
        End(false);
    if (!child_) {
        child_ = TChildSession::Start(reader, {"--batch", std::to_string(kReaderBatchFiles)});
        if (!child_)
            return ReadInReaderProcess(reader, fileName, kind, format, iconSize, seconds, cancelled);
        reader_ = reader;
        asked_ = 0;
        ++started_;
    }
    // Counted before sending, so a file that fails uses up its place in the batch too.
    ++asked_;
    // One deadline covers both the header and the body.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    TChildRun run;
    run.end = TChildRun::TEnd::Exited;
    std::vector<std::uint8_t> header;
    // If Send fails, this value stands and the switch looks at how the reader ended.
    TChildSession::TGot got = TChildSession::TGot::Ended;
    if (child_->Send({reinterpret_cast<const std::uint8_t*>(request->data()), request->size()}))
        got = child_->Receive(kReaderAnswerHeaderBytes, header, deadline, cancelled);
    std::uint32_t status = 0, length = 0;
    if (got == TChildSession::TGot::All) {
        DecodeReaderAnswerHeader(header, status, length);
        // The length is the reader's claim, so it is checked before that many bytes are received.
        if (length > kMaxReplyBytes) {
            End(true);
            run.end = TChildRun::TEnd::TooLong;
            return PictureOfReaderRun(run, kind, seconds);
        }
        got = child_->Receive(length, run.output, deadline, cancelled);
    }
    switch (got) {
    case TChildSession::TGot::All:
        // The reasons a reader gives are its own: its status says which of the messages is meant.
        run.code = int(status);
        if (status != kReaderRead)
            run.output.clear();
        break;
    case TChildSession::TGot::TimedOut:
        // A reader left running could deliver this file's late answer to the next request.
        End(true);
        run.end = TChildRun::TEnd::TimedOut;
        break;
    case TChildSession::TGot::Cancelled:
        End(true);
        run.end = TChildRun::TEnd::Cancelled;
        break;
    case TChildSession::TGot::Ended:
        // It ended part-way through the file: how it ended is the file's answer.
        run = End(false);
        // Exit code 0 would have PictureOfReaderRun decode a reply that never came whole; 4 falls
        // to its general failure message.
        if (run.end == TChildRun::TEnd::Exited && run.code == 0)
            run.code = 4;
        break;
    }
    return PictureOfReaderRun(run, kind, seconds);
}
