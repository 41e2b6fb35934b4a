#include "platform/child_process.h"

#include <windows.h>

#include <algorithm>

#include <chrono>
#include <cstdio>
#include <thread>
#include <utility>

namespace {

std::wstring Wide(const std::string& text)
{
    const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), length);
    return wide;
}

// One argument as the C runtime's command-line parser reads it back: in quotes, with the
// backslashes before a quote doubled.
std::wstring Quoted(const std::wstring& argument)
{
    std::wstring quoted = L"\"";
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        quoted.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        quoted += c;
    }
    quoted.append(backslashes * 2, L'\\');
    return quoted + L"\"";
}

struct THandle {
    HANDLE handle = nullptr;
    ~THandle() { Close(); }
    void Close()
    {
        if (handle && handle != INVALID_HANDLE_VALUE)
            CloseHandle(handle);
        handle = nullptr;
    }
};

// A job that every child joins and that this process alone holds: Windows ends its processes when
// the last handle to it closes, so that no child outlives this process, however it ends.
HANDLE ChildrenJob()
{
    static const HANDLE job = [] {
        const HANDLE made = CreateJobObjectW(nullptr, nullptr);
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        if (made && !SetInformationJobObject(made, JobObjectExtendedLimitInformation, &limits, sizeof limits)) {
            CloseHandle(made);
            return HANDLE(nullptr);
        }
        return made;
    }();
    return job;
}

// Starts the program with these standard handles, held until it is in the job, so that it runs not
// a single instruction outside it. Gives its process handle, or nothing.
HANDLE StartInJob(const std::filesystem::path& program, const std::vector<std::string>& arguments, HANDLE input,
                  HANDLE output, HANDLE error)
{
    std::wstring commandLine = Quoted(program.wstring());
    for (const std::string& argument : arguments)
        commandLine += L" " + Quoted(Wide(argument));
    STARTUPINFOW startup {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = output;
    startup.hStdError = error;
    PROCESS_INFORMATION process {};
    if (!CreateProcessW(program.wstring().c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, nullptr, &startup, &process))
        return nullptr;
    if (ChildrenJob())
        AssignProcessToJobObject(ChildrenJob(), process.hProcess);
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    return process.hProcess;
}

}  // namespace

TChildRun RunChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   std::size_t maxOutput, int seconds, const std::atomic<bool>* cancelled)
{
    TChildRun run;
    SECURITY_ATTRIBUTES inheritable {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    THandle readEnd, writeEnd, nul;
    if (!CreatePipe(&readEnd.handle, &writeEnd.handle, &inheritable, 0) ||
        !SetHandleInformation(readEnd.handle, HANDLE_FLAG_INHERIT, 0))
        return run;
    nul.handle = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr);
    THandle child {StartInJob(program, arguments, nul.handle, writeEnd.handle, nul.handle)};
    if (!child.handle)
        return run;
    writeEnd.Close();

    // The pipe is read on a thread of its own, so that the wait below can be bounded.
    bool tooLong = false;
    std::thread reading([&] {
        char buffer[65536];
        DWORD got = 0;
        while (ReadFile(readEnd.handle, buffer, sizeof buffer, &got, nullptr) && got > 0) {
            if (run.output.size() + got > maxOutput) {
                tooLong = true;
                TerminateProcess(child.handle, 1);
                break;
            }
            run.output.insert(run.output.end(), buffer, buffer + got);
        }
    });
    // Waited for in slices, so that a caller who gives up is heard.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    DWORD waited = WAIT_TIMEOUT;
    bool givenUp = false;
    while (waited == WAIT_TIMEOUT && std::chrono::steady_clock::now() < deadline) {
        if (cancelled && *cancelled) {
            givenUp = true;
            break;
        }
        waited = WaitForSingleObject(child.handle, DWORD(kChildCancelCheckMs));
    }
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(child.handle, 1);
    WaitForSingleObject(child.handle, INFINITE);
    // The child's end of the pipe closed with it, which ends the reading. (The reader starts no
    // program of its own that could hold it open.)
    reading.join();
    DWORD code = 0;
    GetExitCodeProcess(child.handle, &code);
    FILETIME created {}, exited {}, kernel {}, user {};
    if (GetProcessTimes(child.handle, &created, &exited, &kernel, &user)) {
        // In units of 100 ns.
        const auto inSeconds = [](const FILETIME& time) {
            return double(std::uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
        };
        run.processorSeconds = inSeconds(kernel) + inSeconds(user);
    }
    if (givenUp)
        run.end = TChildRun::TEnd::Cancelled;
    else if (waited != WAIT_OBJECT_0)
        run.end = TChildRun::TEnd::TimedOut;
    else if (tooLong)
        run.end = TChildRun::TEnd::TooLong;
    // As Qt tells a crash: an exception's status, not an exit status.
    else if (code >= 0x80000000u && code < 0xD0000000u)
        run.end = TChildRun::TEnd::Crashed;
    else
        run.end = TChildRun::TEnd::Exited;
    run.code = int(code);
    return run;
}

bool StoppedByProcessorLimit(const TChildRun& run, int limitSeconds)
{
    // A job's time limit ends its process with a status of its own choosing: only the time it
    // took tells.
    constexpr double kLagSeconds = 1;
    return (run.end == TChildRun::TEnd::Crashed || (run.end == TChildRun::TEnd::Exited && run.code != 0)) &&
        run.processorSeconds >= double(limitSeconds) - kLagSeconds;
}

std::string HowTheReaderStopped(int code)
{
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", unsigned(code));
    return std::string("the reader stopped (exception ") + status + ")";
}

std::filesystem::path ThisProgramFolder()
{
    std::wstring name(32768, L'\0');
    const DWORD length = GetModuleFileNameW(nullptr, name.data(), DWORD(name.size()));
    name.resize(length);
    return std::filesystem::path(name).parent_path();
}

std::string ProgramFileName(const std::string& name)
{
    return name + ".exe";
}

std::unique_ptr<TChildSession> TChildSession::Start(const std::filesystem::path& program,
                                                    const std::vector<std::string>& arguments)
{
    SECURITY_ATTRIBUTES inheritable {sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    THandle inRead, inWrite, outRead, outWrite, nul;
    if (!CreatePipe(&inRead.handle, &inWrite.handle, &inheritable, 0) ||
        !SetHandleInformation(inWrite.handle, HANDLE_FLAG_INHERIT, 0) ||
        !CreatePipe(&outRead.handle, &outWrite.handle, &inheritable, 0) ||
        !SetHandleInformation(outRead.handle, HANDLE_FLAG_INHERIT, 0))
        return nullptr;
    nul.handle = CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inheritable,
                             OPEN_EXISTING, 0, nullptr);
    const HANDLE process = StartInJob(program, arguments, inRead.handle, outWrite.handle, nul.handle);
    if (!process)
        return nullptr;
    std::unique_ptr<TChildSession> session(new TChildSession);
    session->process_ = reinterpret_cast<std::intptr_t>(process);
    session->input_ = reinterpret_cast<std::intptr_t>(std::exchange(inWrite.handle, nullptr));
    session->output_ = reinterpret_cast<std::intptr_t>(std::exchange(outRead.handle, nullptr));
    return session;
}

TChildSession::~TChildSession()
{
    Finish(true);
}

bool TChildSession::Send(std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty() && !finished_) {
        DWORD sent = 0;
        if (!WriteFile(reinterpret_cast<HANDLE>(input_), bytes.data(), DWORD(bytes.size()), &sent, nullptr) ||
            sent == 0)
            return false;
        bytes = bytes.subspan(sent);
    }
    return bytes.empty();
}

TChildSession::TGot TChildSession::Receive(std::size_t count, std::vector<std::uint8_t>& into,
                                           std::chrono::steady_clock::time_point deadline,
                                           const std::atomic<bool>* cancelled)
{
    const HANDLE output = reinterpret_cast<HANDLE>(output_);
    char buffer[65536];
    // An anonymous pipe cannot be waited on with a bound: it is looked at until it has bytes.
    while (count > 0) {
        if (finished_)
            return TGot::Ended;
        if (std::chrono::steady_clock::now() >= deadline)
            return TGot::TimedOut;
        if (cancelled && *cancelled)
            return TGot::Cancelled;
        DWORD waiting = 0;
        if (!PeekNamedPipe(output, nullptr, 0, nullptr, &waiting, nullptr))
            return TGot::Ended;
        if (waiting == 0) {
            Sleep(2);
            continue;
        }
        DWORD got = 0;
        if (!ReadFile(output, buffer, DWORD(std::min<std::size_t>({count, sizeof buffer, waiting})), &got, nullptr) ||
            got == 0)
            return TGot::Ended;
        into.insert(into.end(), buffer, buffer + got);
        count -= got;
    }
    return TGot::All;
}

TChildRun TChildSession::Finish(bool stop)
{
    if (finished_)
        return end_;
    finished_ = true;
    const HANDLE process = reinterpret_cast<HANDLE>(process_);
    // Its input ends: a child between requests ends as its input does, and has a moment to.
    CloseHandle(reinterpret_cast<HANDLE>(input_));
    if (stop || WaitForSingleObject(process, 2000) != WAIT_OBJECT_0)
        TerminateProcess(process, 1);
    WaitForSingleObject(process, INFINITE);
    CloseHandle(reinterpret_cast<HANDLE>(output_));
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    FILETIME created {}, exited {}, kernel {}, user {};
    if (GetProcessTimes(process, &created, &exited, &kernel, &user)) {
        const auto inSeconds = [](const FILETIME& time) {
            return double(std::uint64_t(time.dwHighDateTime) << 32 | time.dwLowDateTime) / 1e7;
        };
        end_.processorSeconds = inSeconds(kernel) + inSeconds(user);
    }
    CloseHandle(process);
    end_.code = int(code);
    // As RunChild tells a crash: an exception's status, not an exit status.
    end_.end = code >= 0x80000000u && code < 0xD0000000u ? TChildRun::TEnd::Crashed : TChildRun::TEnd::Exited;
    return end_;
}
