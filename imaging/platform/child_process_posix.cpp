/*
 * Runs helper programs with posix_spawn, either once for their output or as a session that trades
 * requests and answers. RunChild reads a pipe until the output ends, the time is up, the cap is
 * passed or the caller gives up, and then reaps the child. A session has one socket in place of
 * the pipe and lives from Start to Finish, with Send and Receive between them; finished_ shuts
 * both off once Finish has begun. Either way the child is waited for, which is what yields its
 * exit status and processor time.
 */
#include "platform/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <utility>

extern char** environ;

namespace {

// Owns both ends of a pipe; -1 marks an end that is closed or was never opened, so closing twice
// does no harm.
class TPipe {
public:
    TPipe()
    {
        // Close-on-exec keeps these descriptors out of the child; the copy that dup2 makes as its
        // standard output does not carry the flag.
        if (pipe2(ends_, O_CLOEXEC) != 0)
            ends_[0] = ends_[1] = -1;
    }
    ~TPipe()
    {
        CloseRead();
        CloseWrite();
    }
    bool Valid() const { return ends_[0] >= 0; }
    int Read() const { return ends_[0]; }
    int Write() const { return ends_[1]; }
    void CloseWrite()
    {
        if (ends_[1] >= 0)
            close(std::exchange(ends_[1], -1));
    }
    void CloseRead()
    {
        if (ends_[0] >= 0)
            close(std::exchange(ends_[0], -1));
    }

private:
    int ends_[2];
};

// Starts the program with its standard files as `actions` says, and is done with `actions`.
// Gives posix_spawn's answer: 0 once the child runs.
int Spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          posix_spawn_file_actions_t& actions, pid_t& child)
{
    std::string file = program.string();
    std::vector<char*> argv {file.data()};
    // argv needs writable, null-terminated strings. The pointers go into these copies, which must
    // stay unchanged until posix_spawn returns.
    std::vector<std::string> copies = arguments;
    for (std::string& argument : copies)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    const int spawned = posix_spawn(&child, file.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned;
}

}  // namespace

TChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   std::size_t maxOutput, int seconds, const std::atomic<bool>* cancelled)
{
    TChildRun run;
    TPipe output;
    if (!output.Valid())
        return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, output.Write(), STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = Spawn(program, arguments, actions, child);
    if (spawned != 0)
        return run;
    // While this process holds a write end, the read below never sees the end of the output, and
    // each run would last until its deadline.
    output.CloseWrite();

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // Assumed until something else stops the run; any other value below means the child is still
    // to be killed.
    run.end = TChildRun::TEnd::Exited;
    std::uint8_t buffer[65536];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            run.end = TChildRun::TEnd::TimedOut;
            break;
        }
        if (cancelled && *cancelled) {
            run.end = TChildRun::TEnd::Cancelled;
            break;
        }
        pollfd ready {output.Read(), POLLIN, 0};
        // Waits 50 ms at most, or less near the deadline: with 30 ms left it waits 30.
        const int polled = poll(&ready, 1, int(std::min<long long>(left.count(), kChildCancelCheckMs)));
        if (polled < 0 && errno != EINTR)
            break;
        // Nothing came or a signal interrupted the wait: the deadline and the cancel flag are
        // looked at again.
        if (polled <= 0)
            continue;
        const ssize_t got = read(output.Read(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;  // the child closed its output: it is ending
        // Checked before appending, so the output never exceeds the cap. With a cap of 100,000 and
        // 65,536 bytes held, 34,464 more still fit and one beyond that ends the run.
        if (run.output.size() + std::size_t(got) > maxOutput) {
            run.end = TChildRun::TEnd::TooLong;
            break;
        }
        run.output.insert(run.output.end(), buffer, buffer + got);
    }
    int status = 0;
    rusage usage {};
    // A child that closed its output may still run: it has what is left of the time to end.
    while (run.end == TChildRun::TEnd::Exited) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child || (ended < 0 && errno != EINTR))
            break;
        // Leaves the loop through its own condition and leads to the kill below.
        if (std::chrono::steady_clock::now() >= deadline)
            run.end = TChildRun::TEnd::TimedOut;
        else
            usleep(5000);
    }
    // Skipped for a child already reaped above, whose process number the system may have given to
    // another. After the kill a blocking wait is enough, and it collects the processor time too.
    if (run.end != TChildRun::TEnd::Exited) {
        kill(child, SIGKILL);
        while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) { }
    }
    const auto inSeconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    run.processorSeconds = inSeconds(usage.ru_utime) + inSeconds(usage.ru_stime);
    // A child killed here keeps the reason it was stopped for, and its code stays 0; a signal
    // counts as a crash just when it ended the child unasked.
    if (run.end == TChildRun::TEnd::Exited) {
        if (WIFSIGNALED(status)) {
            run.end = TChildRun::TEnd::Crashed;
            run.code = WTERMSIG(status);
        } else {
            run.code = WEXITSTATUS(status);
        }
    }
    return run;
}

bool StoppedByProcessorLimit(const TChildRun& run, int limitSeconds)
{
    // The processor-time limit ends a child with SIGXCPU, or with SIGKILL at its hard limit, where
    // only the time it took tells that kill from another.
    constexpr double kLagSeconds = 1;
    // With a limit of 10 seconds, a SIGKILL after 9.2 seconds counts as the limit and one after 4
    // does not.
    return run.end == TChildRun::TEnd::Crashed &&
        (run.code == SIGXCPU || (run.code == SIGKILL && run.processorSeconds >= double(limitSeconds) - kLagSeconds));
}

std::string HowTheReaderStopped(int code)
{
    // Gives the name without its prefix, "SEGV" for SIGSEGV, or null for a number it does not
    // know.
    const char* name = sigabbrev_np(code);
    return "the reader stopped (" + (name ? "SIG" + std::string(name) : "signal " + std::to_string(code)) + ")";
}

std::filesystem::path ThisProgramFolder()
{
    // With an error code the call does not throw: a link that cannot be read gives an empty path.
    std::error_code ignored;
    return std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path();
}

std::string ProgramFileName(const std::string& name)
{
    return name;
}

namespace {

double ProcessorSeconds(const rusage& usage)
{
    const auto inSeconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) / 1e6; };
    return inSeconds(usage.ru_utime) + inSeconds(usage.ru_stime);
}

}  // namespace

std::unique_ptr<TChildSession> TChildSession::Start(const std::filesystem::path& program,
                                                    const std::vector<std::string>& arguments)
{
    // One socket both ways: a request sent to a child that has ended fails, where a pipe would end
    // this process with SIGPIPE.
    int ends[2];
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0)
        return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, ends[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t child = 0;
    const int spawned = Spawn(program, arguments, actions, child);
    // The child has its own copies by now. Closing this one lets Receive see the end of the stream
    // when the child ends.
    close(ends[1]);
    if (spawned != 0) {
        close(ends[0]);
        return nullptr;
    }
    std::unique_ptr<TChildSession> session(new TChildSession);
    session->process_ = child;
    // Both fields hold the same descriptor, so it must be closed just once, as Finish does through
    // output_.
    session->input_ = session->output_ = ends[0];
    return session;
}

TChildSession::~TChildSession()
{
    // Does nothing more when Finish was already called.
    Finish(true);
}

bool TChildSession::Send(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty() && !finished_) {
        const ssize_t sent = send(int(input_), bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0 && errno == EINTR)
            continue;
        if (sent <= 0)
            return false;
        // The socket may take just part of the bytes; the loop goes on with the rest.
        bytes = bytes.subspan(std::size_t(sent));
    }
    return bytes.empty();
}

TChildSession::TGot TChildSession::Receive(std::size_t count, std::vector<std::uint8_t>& into,
                                           std::chrono::steady_clock::time_point deadline,
                                           const std::atomic<bool>* cancelled)
{
    std::uint8_t buffer[65536];
    while (count > 0) {
        if (finished_)
            return TGot::Ended;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return TGot::TimedOut;
        if (cancelled && *cancelled)
            return TGot::Cancelled;
        pollfd ready {int(output_), POLLIN, 0};
        const int polled = poll(&ready, 1, int(std::min<long long>(left.count(), kChildCancelCheckMs)));
        if (polled < 0 && errno != EINTR)
            return TGot::Ended;
        if (polled <= 0)
            continue;
        // Never asks for more than is still due, so the start of a following answer stays in the
        // socket. What came before a timeout or cancel stays in `into`.
        const ssize_t got = recv(int(output_), buffer, std::min(count, sizeof buffer), 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return TGot::Ended;
        into.insert(into.end(), buffer, buffer + got);
        count -= std::size_t(got);
    }
    return TGot::All;
}

TChildRun TChildSession::Finish(bool stop)
{
    if (finished_)
        return end_;
    // Set before the socket is closed, so that later calls to Send and Receive do not touch a
    // descriptor that may belong to something else by then.
    finished_ = true;
    // Its input ends: a child between requests ends as its input does.
    shutdown(int(input_), SHUT_WR);
    const pid_t child = pid_t(process_);
    int status = 0;
    rusage usage {};
    // A child asked to end has a moment to do so, as a reader between files has.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!stop) {
        const pid_t ended = wait4(child, &status, WNOHANG, &usage);
        if (ended == child)
            break;
        // Falls through to the kill when the moment is over or the wait itself fails.
        if ((ended < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline)
            stop = true;
        else
            usleep(2000);
    }
    if (stop) {
        // A child that had already ended keeps its own status. One still running is reported as
        // Crashed with SIGKILL, unlike in RunChild, where the reason for stopping is kept.
        kill(child, SIGKILL);
        while (wait4(child, &status, 0, &usage) < 0 && errno == EINTR) { }
    }
    close(int(output_));
    end_.processorSeconds = ProcessorSeconds(usage);
    if (WIFSIGNALED(status)) {
        end_.end = TChildRun::TEnd::Crashed;
        end_.code = WTERMSIG(status);
    } else {
        end_.end = TChildRun::TEnd::Exited;
        end_.code = WEXITSTATUS(status);
    }
    return end_;
}
