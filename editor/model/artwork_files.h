#pragma once

#include "formats/artwork_registry.h"
#include "formats/reader_session.h"
#include "picture_limits.h"

#include <QString>

#include <string>

// Artwork as the editor reads it, through the artwork registry (formats/artwork_registry.h), so
// that the editor, the theme skins and tovrin-skin read every file alike. Raises the imaging
// core's errors: "Cannot open file …", "KIND image is not valid", or "KIND image could not be
// read: REASON". A reader of another process gets `seconds` at the most.
TArtwork ReadArtworkFile(const std::string& fileName, int iconSize, int seconds = kReaderWallSeconds,
                         const std::atomic<bool>* cancelled = nullptr, TReaderSession* session = nullptr);

// "Artwork|*.png;*.svg;…|PNG Images|*.png|…": every kind this run can read, as a dialog filter.
std::string ArtworkFilter();
// "*.png;*.svg;…": the patterns of every kind this run can read.
std::string ArtworkPatterns();

// The kind of artwork a file is, as messages name it ("PNG", "SVG", "JPEG"), as the registry
// tells it; empty for a kind this run does not read.
std::string ArtworkKind(const std::string& fileName);

// Whether a file's name says it is artwork of a kind this run reads, BMP included.
bool IsArtworkFileName(const QString& fileName);
