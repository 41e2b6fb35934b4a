// tovrin-skin: the imaging core for scripts and build pipelines.
#include "command_table.h"
#include "console.h"
#include "platform/save_guard.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    PrepareConsole();
    try {
        // A save in place that was killed part-way left its file torn: it is mended first.
        for (const std::string& restored : RestoreInterruptedSaves())
            std::cerr << "tovrin-skin: note: " << RestoredNote(restored) << "\n";
        return RunProgram(TovrinSkinProgram(), Utf8Arguments(argc, argv), std::cout, std::cerr);
    } catch (const std::exception& error) {
        std::cerr << "tovrin-skin: " << error.what() << "\n";
        return 1;
    }
}
