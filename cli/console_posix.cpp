/*
 * Passes the argument bytes on unchanged; console and streams need no preparation.
 */
#include "console.h"

std::vector<std::string> Utf8Arguments(int argc, char** argv)
{
    return std::vector<std::string>(argv + 1, argv + argc);
}

void PrepareConsole()
{
}

void MakeBinary(std::FILE*)
{
}
