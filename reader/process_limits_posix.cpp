#include "process_limits.h"

#include <sys/resource.h>

namespace {

bool Limit(int resource, rlim_t value)
{
    const rlimit limit {value, value};
    return setrlimit(resource, &limit) == 0;
}

}  // namespace

bool LimitThisProcess()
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
    return (!kLimitMemory || Limit(RLIMIT_AS, rlim_t(kReaderMemoryBytes))) &&
        Limit(RLIMIT_CPU, rlim_t(kReaderCpuSeconds)) && Limit(RLIMIT_CORE, 0);
}
