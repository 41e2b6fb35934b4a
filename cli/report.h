#pragma once

#include "bitmap.h"

#include <filesystem>
#include <iosfwd>
#include <string>

// What a subcommand says besides its result: notes about a skin that loads but is not what the
// archiver expects. With `strict` each note is an error instead, raised before anything is written.
struct TReport {
    std::ostream& notes;
    bool strict = false;
    // `output`: the file is one the command writes, which "-" names standard output.
    void Note(const std::filesystem::path& file, const std::string& text, bool output = false) const;
};

// What a command does with the part of a picture that is no slot.
enum class TBeyondCells { LeftOut, WrittenAsItIs };

// Notes a picture that is not one row of whole cells: the rows below its top 32, the columns past
// its last whole cell.
void NoteWholeCells(const std::filesystem::path& file, const TBitmap& picture, const TReport& report,
                    TBeyondCells beyond);
