/*
 * Words a crash by its exception status, as unsigned and padded to eight hex digits, so -1 reads
 * 0xFFFFFFFF.
 */
#include "seam/stopped_process.h"

#include <cstdio>

std::string HowTheReaderStopped(int code)
{
    char status[16];
    std::snprintf(status, sizeof status, "0x%08X", unsigned(code));
    return std::string("the reader stopped (exception ") + status + ")";
}
