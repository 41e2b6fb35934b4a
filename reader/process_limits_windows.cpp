#include "process_limits.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <cstdint>

namespace {

HANDLE job = nullptr;

// The job's limits, with `seconds` of user time (in units of 100 ns) in all for the process.
bool SetLimits(LONGLONG userTime)
{
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    limits.ProcessMemoryLimit = SIZE_T(kReaderMemoryBytes);
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = userTime;
    return SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits);
}

constexpr LONGLONG kFileTime = LONGLONG(kReaderCpuSeconds) * 10'000'000;

}  // namespace

// The job's time limit is the process's in all: each file moves it on by its own share.
bool AllowNextFile()
{
    FILETIME created {}, exited {}, kernel {}, user {};
    if (!job || !GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return false;
    return SetLimits(LONGLONG(std::uint64_t(user.dwHighDateTime) << 32 | user.dwLowDateTime) + kFileTime);
}

bool LimitThisProcess(int)
{
    // A job object holds the limits; the reader puts itself into one, and it ends with the reader.
    job = CreateJobObjectW(nullptr, nullptr);
    if (!job || !SetLimits(kFileTime) || !AssignProcessToJobObject(job, GetCurrentProcess()))
        return false;
    // The reply is bytes; text mode would turn its line feeds into pairs.
    return _setmode(_fileno(stdout), _O_BINARY) != -1;
}
