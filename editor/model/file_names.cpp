#include "model/file_names.h"

#include "platform/native_file.h"

#include <string>

std::string ChangeFileExtToBmp(const std::string& fileName)
{
    const std::size_t last = fileName.find_last_of(std::string(".").append(NameDelimiters()));
    if (last != std::string::npos && fileName[last] == '.')
        return fileName.substr(0, last) + ".bmp";
    return fileName + ".bmp";
}
