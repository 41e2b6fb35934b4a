#pragma once

// What differs between systems in how a console program meets its caller: console_posix.cpp and
// console_windows.cpp each implement it.

#include <cstdio>
#include <string>
#include <vector>

// The arguments after the program's name, as UTF-8 whatever the system's code page.
std::vector<std::string> Utf8Arguments(int argc, char** argv);

// Messages go out as the same bytes everywhere: UTF-8 and "\n" line ends.
void PrepareConsole();

// A stream that carries a picture's bytes, untranslated.
void MakeBinary(std::FILE* stream);
