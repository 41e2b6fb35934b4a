// tovrin-skin: the imaging core for scripts and build pipelines.
#include "cli_files.h"
#include "command_table.h"
#include "console.h"
#include "platform/save_guard.h"
#include "standard_streams.h"

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    PrepareConsole();
    TCheckedStandardOutput output;
    int status = 0;
    try {
        // A save in place that was killed part-way left its file torn: it is mended first.
        for (const std::string& restored : RestoreInterruptedSaves())
            std::cerr << "tovrin-skin: note: " << RestoredNote(restored) << "\n";
        status = RunProgram(TovrinSkinProgram(), Utf8Arguments(argc, argv), std::cout, std::cerr);
        // What a command prints is its result: text that standard output did not take fails the
        // run, though a run that failed already keeps its own status.
        NamingFile(
            "-", [&] { output.Finish(); }, true);
        return status;
    } catch (const std::exception& error) {
        std::cerr << "tovrin-skin: " << error.what() << "\n";
        return status == 0 ? 1 : status;
    }
}
