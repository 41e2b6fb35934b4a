#pragma once

// One artwork reader process for a run of files (a theme's icons, the files of one import), so
// that each file does not pay for a process and Qt's start: the reader takes one file after
// another (reader_batch.h), each with the limits one file has, and a new reader takes over after
// one that failed, or after kReaderBatchFiles files. Where the system has no road for it, each
// file has a reader of its own, as ReadInReaderProcess gives it.

#include "formats/reader_process.h"
#include "platform/child_process.h"

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>

inline constexpr int kReaderBatchFiles = 64;

class TReaderSession {
public:
    TReaderSession() = default;
    ~TReaderSession();
    TReaderSession(const TReaderSession&) = delete;
    TReaderSession& operator=(const TReaderSession&) = delete;

    // As ReadInReaderProcess, with the same messages.
    TRgbaPicture Read(const std::filesystem::path& reader, const std::string& fileName, const std::string& kind,
                      const std::string& format, int iconSize, int seconds = kReaderWallSeconds,
                      const std::atomic<bool>* cancelled = nullptr);
    // How many reader processes the session has started: for the tests.
    int Started() const { return started_; }

private:
    // Ends the reader, at once where `stop`; how it ended.
    TChildRun End(bool stop);

    std::unique_ptr<TChildSession> child_;
    std::filesystem::path reader_;
    int asked_ = 0;
    int started_ = 0;
};
