#pragma once

#include <stdexcept>
#include <string>
#include <system_error>

// The text of the editor's own check of an icon's size, which tovrin-skin gives too.
inline constexpr const char* kIconSizeText = "Image size must be 32 x 32";

// Every failure of the imaging core is one of these; the message is the text the user sees. Where
// the program adds a detail of its own to a text of the system's ("Bitmap image is not valid: the
// file is cut short"), the two are kept apart too, so that a window can show the text alone.
class EImageError : public std::runtime_error {
public:
    explicit EImageError(const std::string& message) : std::runtime_error(message), text_(message) { }

    // The message without the detail.
    const std::string& Text() const { return text_; }
    // The program's detail, empty where there is none.
    const std::string& Detail() const { return detail_; }

protected:
    // The message is `text`, then `joint` and `detail` where there is a detail.
    EImageError(const std::string& text, const std::string& detail, const char* joint)
        : std::runtime_error(detail.empty() ? text : text + joint + detail), text_(text), detail_(detail)
    {
    }

private:
    std::string text_;
    std::string detail_;
};

class EFOpenError : public EImageError {
public:
    EFOpenError(const std::string& fileName, const std::string& reason)
        : EImageError("Cannot open file \"" + fileName + "\". " + reason)
    {
    }
};

class EFCreateError : public EImageError {
public:
    EFCreateError(const std::string& fileName, const std::string& reason)
        : EImageError("Cannot create file \"" + fileName + "\". " + reason)
    {
    }
};

class EReadError : public EImageError {
public:
    EReadError() : EImageError("Stream read error") { }
};

// With the system's reason where it gave one: "Stream write error. No space left on device".
class EWriteError : public EImageError {
public:
    explicit EWriteError(const std::string& reason = {}) : EImageError("Stream write error", reason, ". ") { }
};

// With a reason where the program has one of its own: "Bitmap image is not valid: REASON".
class EInvalidGraphic : public EImageError {
public:
    explicit EInvalidGraphic(const std::string& reason = {})
        : EImageError("Bitmap image is not valid", reason, ": ") { }
};

// Why a picture above the readers' own cap (picture_limits.h) is refused, since the cap is this
// program's and not the format's: "it has more than 16,777,216 pixels, the most this program reads".
std::string TooManyPixels();

class EInvalidImageSize : public EImageError {
public:
    EInvalidImageSize() : EImageError("Invalid image size") { }
};

class EInvalidImageListIndex : public EImageError {
public:
    EInvalidImageListIndex() : EImageError("Invalid ImageList Index") { }
};

// A write the C library failed, with its reason: `code` is errno, 0 where it gave none.
inline EWriteError WriteError(int code)
{
    return EWriteError(code == 0 ? std::string() : std::generic_category().message(code));
}

// Artwork that is not a BMP and cannot be read: "PNG image is not valid: REASON".
class EInvalidArtwork : public EImageError {
public:
    explicit EInvalidArtwork(const std::string& kind, const std::string& reason = {})
        : EImageError(kind + " image is not valid", reason, ": ")
    {
    }
};

// Artwork that a reader of another process could not read to the end, and why: "SVG image could
// not be read: the reader took longer than 15 s".
class EUnreadableArtwork : public EImageError {
public:
    EUnreadableArtwork(const std::string& kind, const std::string& reason)
        : EImageError(kind + " image could not be read", reason, ": ")
    {
    }
};
