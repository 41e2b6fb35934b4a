#pragma once

// PathFromUtf8 makes a dialog's UTF-8 name a path the imaging core opens.
#include "platform/native_file.h"

#include <string>

// The name a save command writes to: the part after the last "." of the file's own name is
// replaced by "bmp", or ".bmp" is appended when the name has no dot. Only the platform's own
// delimiters end a folder name ("/" here; "\", "/" and ":" on Windows).
std::string ChangeFileExtToBmp(const std::string& fileName);
// The same with any extension (".png").
std::string ChangeFileExt(const std::string& fileName, const std::string& extension);
