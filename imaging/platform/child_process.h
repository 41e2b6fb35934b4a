#pragma once

// Running a helper program and taking what it writes, behind one interface:
// child_process_posix.cpp and child_process_windows.cpp each implement it.

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct TChildRun {
    enum class TEnd {
        Exited,  // `code` is its exit status
        Crashed,  // `code` is the signal (POSIX) or the exception's status (Windows)
        TimedOut,  // stopped after the seconds given
        TooLong,  // stopped once it wrote more than the bytes allowed
        Cancelled,  // stopped because its caller gave up on it
        NotStarted,
    };
    TEnd end = TEnd::NotStarted;
    int code = 0;
    // The processor time it took, as the system counted it once it ended: a child stopped for its
    // processor-time limit is told by this, whatever signal or status the limit ended it with.
    double processorSeconds = 0;
    std::vector<std::uint8_t> output;  // its standard output
};

// Runs `program` with `arguments` (UTF-8), standard input and error on the null device, and takes
// its standard output, up to `maxOutput` bytes; stops it after `seconds` in all, or soon after
// `cancelled` turns true.
TChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   std::size_t maxOutput, int seconds, const std::atomic<bool>* cancelled = nullptr);

// A helper program kept running and asked one thing after another: requests to its standard input,
// answers from its standard output. Where it cannot be started, Start gives nothing and the caller
// runs a program for each request.
class TChildSession {
public:
    static std::unique_ptr<TChildSession> Start(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments);
    // Ends it if it still runs.
    ~TChildSession();
    TChildSession(const TChildSession&) = delete;
    TChildSession& operator=(const TChildSession&) = delete;

    // False when it no longer takes requests.
    bool Send(std::span<const std::uint8_t> bytes);
    enum class TGot { All, Ended, TimedOut, Cancelled };
    // Exactly `count` more bytes onto `into` by `deadline`: Ended when its output closed first.
    TGot Receive(std::size_t count, std::vector<std::uint8_t>& into, std::chrono::steady_clock::time_point deadline,
                 const std::atomic<bool>* cancelled);
    // Stops it (at once where `stop`, else once its input is closed) and tells how it ended, as
    // RunChild does: Exited or Crashed with its code and processor time.
    TChildRun Finish(bool stop);

private:
    TChildSession() = default;
    std::intptr_t process_ = -1;
    // The ends of its standard input and output: one socket on POSIX, two pipes on Windows.
    std::intptr_t input_ = -1;
    std::intptr_t output_ = -1;
    bool finished_ = false;
    TChildRun end_;
};

// How often a child's run looks at whether its caller gave up.
inline constexpr int kChildCancelCheckMs = 50;

// Whether the system ended the child for its processor-time limit of `limitSeconds`: by the
// signal or status the system ends such a child with, and the time it took. The system's count of
// a child's time lags the one its limit goes by, by some tenths of a second on a busy machine.
bool StoppedByProcessorLimit(const TChildRun& run, int limitSeconds);

// How a crashed child ended, as a message says it: "the reader stopped (SIGSEGV)".
std::string HowTheReaderStopped(int code);

// The folder of the running program's own file.
std::filesystem::path ThisProgramFolder();
// The file name of a program called `name` on this system ("name", or "name.exe").
std::string ProgramFileName(const std::string& name);
