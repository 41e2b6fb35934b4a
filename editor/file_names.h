#pragma once

#include <filesystem>
#include <string>

// The name a save command writes to: the part after the last "." of the file's own name is
// replaced by "bmp", or ".bmp" is appended when the name has no dot. Only the platform's own
// delimiters end a folder name ("/" here; "\", "/" and ":" on Windows).
std::string ChangeFileExtToBmp(const std::string& fileName);

// A UTF-8 file name from a dialog as a path the imaging core opens.
std::filesystem::path PathFromUtf8(const std::string& fileName);
