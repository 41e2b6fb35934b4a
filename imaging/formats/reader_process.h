#pragma once

// Artwork of the kinds only Qt's readers decode (SVG, ICO, GIF, JPEG, WebP, …), read by
// tovrin-artwork-reader in a process of its own, with limits on its memory and processor time and
// a bound on its time in all (picture_limits.h), so that no file can crash or freeze the program
// that asked. The editor and tovrin-skin both read through it, so they get the same pixels.

#include "formats/reader_reply.h"
#include "picture_limits.h"
#include "platform/child_process.h"
#include "rgba_picture.h"

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

inline constexpr const char* kArtworkReaderName = "tovrin-artwork-reader";

// The reader in the first of `folders` that has it; empty when none has.
std::filesystem::path FindArtworkReader(const std::vector<std::filesystem::path>& folders);

// `reader` (empty when it is missing) on `fileName` (UTF-8) as `format` ("svg", "jpeg"), drawing
// drawings at `iconSize`. Messages name the file's kind, `kind`: "SVG image is not valid", "SVG
// image could not be read: its reader, tovrin-artwork-reader, is missing", "… the reader stopped
// (SIGSEGV)", "… took longer than 15 s". `seconds` bounds its time in all.
// `cancelled`, where given, stops the reader soon after it turns true ("… the read was cancelled").
TRgbaPicture ReadInReaderProcess(const std::filesystem::path& reader, const std::string& fileName,
                                 const std::string& kind, const std::string& format, int iconSize,
                                 int seconds = kReaderWallSeconds, const std::atomic<bool>* cancelled = nullptr);

// What a whole reply of the largest picture takes; more than that is no reply.
inline constexpr std::size_t kMaxReplyBytes = kReaderReplyHeaderBytes + kMaxPicturePixels * sizeof(TRgba);

// The picture a reader's run gave, or the error that tells how it ended, in the words above.
TRgbaPicture PictureOfReaderRun(const TChildRun& run, const std::string& kind, int seconds);
