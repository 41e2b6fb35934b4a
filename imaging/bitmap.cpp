#include "bitmap.h"

#include "errors.h"
#include "formats/bmp_reader.h"
#include "formats/bmp_writer.h"
#include "platform/safe_file.h"

#include <algorithm>
#include <utility>

void TBitmap::SetSize(int width, int height)
{
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_)
        return;
    TPixels resized(std::size_t(width) * std::size_t(height), clBlack);
    const int keptWidth = std::min(width, width_);
    const int keptHeight = std::min(height, height_);
    for (int y = 0; y < keptHeight; ++y)
        std::copy_n(ScanLine(y), keptWidth, resized.data() + std::size_t(y) * std::size_t(width));
    width_ = width;
    height_ = height;
    pixels_ = std::move(resized);
}

void TBitmap::FillRect(const TRect& rect)
{
    const int left = std::clamp(rect.Left, 0, width_);
    const int right = std::clamp(rect.Right, 0, width_);
    const int top = std::clamp(rect.Top, 0, height_);
    const int bottom = std::clamp(rect.Bottom, 0, height_);
    if (left >= right)
        return;
    for (int y = top; y < bottom; ++y)
        std::fill(ScanLine(y) + left, ScanLine(y) + right, brushColor_);
}

void TBitmap::Assign(int width, int height, TPixels&& pixels)
{
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
}

void TBitmap::LoadFromFile(const std::filesystem::path& fileName, TCutShort* cutShort)
{
    // A file can fail while its rows are read, so they go into new memory first.
    TFileSource source(fileName);
    const TBmpInfo info = ReadBmpInfo(source);
    TPixels decoded;
    const TCutShort missing = DecodeBmp(source, info, decoded);
    Assign(info.width, info.height, std::move(decoded));
    if (cutShort)
        *cutShort = missing;
}

void TBitmap::LoadFromMemory(std::span<const std::uint8_t> bytes, TCutShort* cutShort)
{
    // Memory cannot fail once the headers are checked, so the picture's own memory is used again.
    TMemorySource source(bytes);
    const TBmpInfo info = ReadBmpInfo(source);
    const TCutShort missing = DecodeBmp(source, info, pixels_);
    width_ = info.width;
    height_ = info.height;
    if (cutShort)
        *cutShort = missing;
}

void TBitmap::SaveToFile(const std::filesystem::path& fileName, TPipeWithoutReader pipe) const
{
    // The file is made as it is written: a large picture needs no second copy in memory.
    if (width_ <= 0 || height_ <= 0)
        throw EInvalidImageSize();
    WriteFileSafely(
        fileName, BmpFileSize(*this), [this](const TFilePut& put) { WriteBmp(*this, put); }, pipe);
}

TFileBytes TBitmap::SaveToMemory() const
{
    return EncodeBmp(*this);
}
