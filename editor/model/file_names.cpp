/*
 * Swaps or adds a file name's extension by text alone, without looking at the disk.
 */
#include "model/file_names.h"

#include "platform/native_file.h"

#include <string>

std::string ChangeFileExt(const std::string& fileName, const std::string& extension)
{
    // The dot and the delimiters are sought together, so "a.b/skin" stops at "/" and gets the
    // extension appended.
    const std::size_t last = fileName.find_last_of(std::string(".").append(NameDelimiters()));
    if (last != std::string::npos && fileName[last] == '.')
        return fileName.substr(0, last) + extension;
    return fileName + extension;
}

std::string ChangeFileExtToBmp(const std::string& fileName)
{
    return ChangeFileExt(fileName, ".bmp");
}
