#include "console.h"

#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <filesystem>

// The narrow arguments are in the ANSI code page, which cannot hold every file name; the wide
// command line can.
std::vector<std::string> Utf8Arguments(int, char**)
{
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> arguments;
    for (int index = 1; wide && index < count; ++index) {
        const std::u8string text = std::filesystem::path(wide[index]).u8string();
        arguments.emplace_back(text.begin(), text.end());
    }
    LocalFree(wide);
    return arguments;
}

void PrepareConsole()
{
    SetConsoleOutputCP(CP_UTF8);
    MakeBinary(stdout);
    MakeBinary(stderr);
}

void MakeBinary(std::FILE* stream)
{
    _setmode(_fileno(stream), _O_BINARY);
}
