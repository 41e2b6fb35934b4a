#pragma once

#include "formats/bmp_reader.h"

#include <string>

// What the window says beside itself after loading a skin cut short inside its pixels:
// "skin.bmp is cut short: 22 of 32 rows missing. They are shown black."
std::string CutShortNote(const std::string& fileName, const TCutShort& cutShort);
