#pragma once

// The file the editor keeps a skin in while it has unsaved changes, so that a crash or a kill
// loses nothing: a line naming the format, then records, each its name, the length of its bytes
// in decimal, a line feed, the bytes and a line feed:
//   "skin" and "source": the files the skin came from or was saved to, UTF-8, empty for none;
//   "icons": the slots' icons as a BMP strip (key colour where transparent), as Save writes it;
//   "artwork": the slots' sources and the artwork settings, as a skin source file.

#include "artwork_icon.h"
#include "image_list.h"
#include "rgba_picture.h"
#include "skin_source.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct TRecoveredSkin {
    TImageList::TContents icons;
    std::vector<TRgbaPicture> sources;  // one a slot
    TDarkSources darkSources;  // one a slot
    TArtworkSettings settings;
    std::string fileName;
    std::string sourceFileName;
};

// An empty skin has no icons to keep and raises "Invalid image size".
std::vector<std::uint8_t> EncodeRecovery(const TRecoveredSkin& skin);
// Raises "Bitmap image is not valid" for a file that is no recovery file or whose parts disagree,
// and the BMP and PNG readers' errors for its parts.
TRecoveredSkin DecodeRecovery(std::span<const std::uint8_t> bytes);
