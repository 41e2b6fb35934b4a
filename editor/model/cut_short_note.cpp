/*
 * Names the file without its folders and fits the wording to one missing row or several.
 */
#include "model/cut_short_note.h"

#include "platform/native_file.h"

std::string CutShortNote(const std::string& fileName, const TCutShort& cutShort)
{
    return DisplayName(PathFromUtf8(fileName).filename()) + " is " + CutShortText(cutShort) + ". " +
        (cutShort.missingRows == 1 ? "It is" : "They are") + " shown black.";
}
