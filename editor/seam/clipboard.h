#pragma once

// The desktop's clipboard, as the slot commands share pictures with other programs: a picture
// goes on it as PNG with its alpha, which image editors paste, and as Qt's image for the rest.

#include "rgba_picture.h"

#include <optional>

void PutPictureOnClipboard(const TRgbaPicture& picture);
// The clipboard's picture, PNG first since it keeps the alpha exactly; nothing when it holds none.
// Damaged PNG raises as a PNG file does.
std::optional<TRgbaPicture> PictureOnClipboard();
// Whether the clipboard holds a picture, as Paste's enabled state says. The first question loads
// every image plugin of Qt's, which asks them what they read: not a question for the start.
bool ClipboardHasPicture();
