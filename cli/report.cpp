/*
 * Words a command's notes about a picture's shape and passes them through one gate, which either
 * prints a note and lets the command go on or throws it as an error.
 */
#include "report.h"

#include "cli_files.h"
#include "skin_strip.h"

#include <ostream>

void TReport::Note(const std::filesystem::path& file, const std::string& text, bool output) const
{
    // The throw also ends NoteWholeCells at its first note, so a strict run on a picture off in
    // both height and width names the height alone.
    if (strict)
        throw EFileError(ShownName(file, output), text);
    notes << "tovrin-skin: " << ShownName(file, output) << ": note: " << text << "\n";
}

void NoteWholeCells(const std::filesystem::path& file, const TBitmap& picture, const TReport& report,
                    TBeyondCells beyond)
{
    const bool written = beyond == TBeyondCells::WrittenAsItIs;
    if (picture.Height() != kIconSize)
        report.Note(file,
                    "the picture is " + std::to_string(picture.Height()) + " pixels high; only its top " +
                        std::to_string(kIconSize) + " rows are slots" +
                        (written ? " and the rest is written as it is" : ""));
    // With 32-pixel cells, a width of 70 leaves 6 columns to note; 64 leaves 0, so no note.
    if (const int rest = picture.Width() % kIconSize) {
        const bool one = rest == 1;
        report.Note(file,
                    "the last " + std::to_string(rest) + (one ? " column is" : " columns are") + " no whole cell and " +
                        (written ? (one ? "is written as it is" : "are written as they are")
                                 : (one ? "is left out" : "are left out")));
    }
}
