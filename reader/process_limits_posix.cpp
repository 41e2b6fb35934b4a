#include "process_limits.h"

#include <sys/resource.h>
#include <unistd.h>

#if defined(__linux__)
#include <sys/prctl.h>

#include <csignal>
#endif

namespace {

bool Limit(int resource, rlim_t value, rlim_t hard)
{
    const rlimit limit {value, hard};
    return setrlimit(resource, &limit) == 0;
}

// The reader ends with the program that started it, even one killed outright: a reader blocked on
// a pipe would otherwise wait for ever. Where the system has no such call, the parent's bound on
// the reader's time in all still ends it.
bool EndWithTheParent()
{
#if defined(__linux__)
    const pid_t parent = getppid();
    if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0)
        return false;
    // A parent that ended just before the call leaves the reader another, which this second look sees.
    return getppid() == parent;
#else
    return true;
#endif
}

}  // namespace

bool LimitThisProcess(int files)
{
    // The address sanitizer maps terabytes of shadow memory before main; a limit on memory would
    // stop it, and it guards memory itself there.
#if defined(__SANITIZE_ADDRESS__)
    constexpr bool kLimitMemory = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    constexpr bool kLimitMemory = false;
#else
    constexpr bool kLimitMemory = true;
#endif
#else
    constexpr bool kLimitMemory = true;
#endif
    // The processor-time limit is soft a second below the hard one, so that the reader is told
    // with SIGXCPU, which names it, before SIGKILL, which does not.
    return EndWithTheParent() &&
        (!kLimitMemory || Limit(RLIMIT_AS, rlim_t(kReaderMemoryBytes), rlim_t(kReaderMemoryBytes))) &&
        Limit(RLIMIT_CPU, rlim_t(kReaderCpuSeconds), rlim_t(kReaderCpuSeconds * files + 1)) && Limit(RLIMIT_CORE, 0, 0);
}

bool AllowNextFile()
{
    rusage used {};
    rlimit limit {};
    if (getrusage(RUSAGE_SELF, &used) != 0 || getrlimit(RLIMIT_CPU, &limit) != 0)
        return false;
    // Whole seconds, as the limit counts them, rounded up so that no file gets less than its due.
    const rlim_t spent = rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1);
    const rlim_t soft = spent + rlim_t(kReaderCpuSeconds);
    return soft < limit.rlim_max && Limit(RLIMIT_CPU, soft, limit.rlim_max);
}
