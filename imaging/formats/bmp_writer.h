#pragma once

#include "bitmap.h"
#include "platform/safe_file.h"

#include <cstdint>
#include <vector>

// The whole BMP file of a picture: 24 bits per pixel, uncompressed, rows bottom-up, no colour table.
// A picture without pixels raises "Invalid image size".
TFileBytes EncodeBmp(const TBitmap& bitmap);
// The size of that file, in bytes.
std::uint64_t BmpFileSize(const TBitmap& bitmap);
// The same file handed to `put` a block of rows at a time, for writing without a whole copy;
// stops when `put` says a piece was not written.
void WriteBmp(const TBitmap& bitmap, const TFilePut& put);
