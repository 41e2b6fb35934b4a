#pragma once

#include "picture_limits.h"
#include "rgba_picture.h"

#include <QString>

#include <string>

// Artwork as the editor reads it: PNG and BMP through the imaging core, so that the editor and
// tovrin-skin read them alike; SVG drawn at the icon size, and ICO, GIF, JPEG and WebP where Qt
// has a reader for them, by Qt in the artwork reader's own process (artwork_reader_process.h).
struct TArtwork {
    TRgbaPicture picture;
    bool drawnAtIconSize = false;  // a drawing rendered at the icon size, so never to be scaled
};

// Raises the imaging core's errors: "Cannot open file …", "KIND image is not valid", or "KIND
// image could not be read: REASON".
// A reader of another process gets `seconds` at the most.
TArtwork ReadArtworkFile(const std::string& fileName, int iconSize, int seconds = kReaderWallSeconds);

// "Artwork|*.png;*.svg;…|PNG Images|*.png|…": every kind this run can read, as a dialog filter.
std::string ArtworkFilter();
// "*.png;*.svg;…": the patterns of every kind this run can read.
std::string ArtworkPatterns();

// The kind of artwork a file is, as messages name it ("PNG", "SVG", "JPEG"): by its signature for
// PNG and BMP, else by its name; empty for a kind this run does not read.
std::string ArtworkKind(const std::string& fileName);

// Whether a file's name says it is artwork of a kind this run reads, BMP included.
bool IsArtworkFileName(const QString& fileName);
