#pragma once

#include "picture_limits.h"
#include "rgba_picture.h"

#include <QString>

#include <string>

// Artwork of the kinds only Qt's readers decode (SVG, ICO, GIF, JPEG, WebP, …), read by
// tovrin-artwork-reader in a process of its own, with limits on its memory and processor time and
// a bound on its time in all (picture_limits.h), so that no file can crash or freeze the editor.
// `kind` names the file's kind in messages: "SVG image is not valid", "SVG image could not be
// read: the reader stopped (SIGSEGV)", "… took longer than 15 s".
// `seconds` bounds its time in all, kReaderWallSeconds unless the caller has less left.
TRgbaPicture ReadInReaderProcess(const std::string& fileName, const std::string& kind, int iconSize,
                                 int seconds = kReaderWallSeconds);

// The reader: beside this program, or in ../libexec/tovrin-skin-builder from it, where it is
// installed; tests run from elsewhere name the folder it is in.
QString ArtworkReaderProgram();
void SetArtworkReaderFolder(const QString& folder);
