#include "seam/console.h"

#include <cstdio>
#include <windows.h>

namespace {

bool HasStream(DWORD which)
{
    const HANDLE handle = GetStdHandle(which);
    return handle && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

void UseStartingConsole()
{
    if (HasStream(STD_OUTPUT_HANDLE) || !AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    SetConsoleOutputCP(CP_UTF8);
    // The runtime set its streams up before the console was there.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
}
