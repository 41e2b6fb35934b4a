// tovrin-skin: the imaging core for scripts and build pipelines.
#include "command_table.h"
#include "console.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    PrepareConsole();
    try {
        return RunProgram(TovrinSkinProgram(), Utf8Arguments(argc, argv), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "tovrin-skin: " << error.what() << "\n";
        return 1;
    }
}
