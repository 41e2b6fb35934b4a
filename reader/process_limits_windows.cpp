#include "process_limits.h"

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

// A job's time limit is the process's in all; the reader reads one file a process here.
bool AllowNextFile()
{
    return false;
}

bool LimitThisProcess(int)
{
    // A job object holds the limits; the reader puts itself into one, and it ends with the reader.
    const HANDLE job = CreateJobObjectW(nullptr, nullptr);
    if (!job)
        return false;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits {};
    limits.BasicLimitInformation.LimitFlags =
        JOB_OBJECT_LIMIT_PROCESS_MEMORY | JOB_OBJECT_LIMIT_PROCESS_TIME | JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    limits.ProcessMemoryLimit = SIZE_T(kReaderMemoryBytes);
    // In units of 100 ns.
    limits.BasicLimitInformation.PerProcessUserTimeLimit.QuadPart = LONGLONG(kReaderCpuSeconds) * 10'000'000;
    if (!SetInformationJobObject(job, JobObjectExtendedLimitInformation, &limits, sizeof limits) ||
        !AssignProcessToJobObject(job, GetCurrentProcess()))
        return false;
    // The reply is bytes; text mode would turn its line feeds into pairs.
    return _setmode(_fileno(stdout), _O_BINARY) != -1;
}
