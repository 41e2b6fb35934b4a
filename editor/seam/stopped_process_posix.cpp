#include "seam/stopped_process.h"

#include "picture_limits.h"

#include <cstring>
#include <csignal>

std::string HowTheReaderStopped(int code)
{
    // The processor-time limit ends the reader with SIGXCPU, or with SIGKILL past its hard limit.
    if (code == SIGXCPU)
        return "the reader took more than " + std::to_string(kReaderCpuSeconds) + " s of processor time";
    const char* name = sigabbrev_np(code);
    return "the reader stopped (" + (name ? "SIG" + std::string(name) : "signal " + std::to_string(code)) + ")";
}
