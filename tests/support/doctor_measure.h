#pragma once

// How well the key-colour doctor reads artwork whose alpha is known: each picture is exported onto
// the key colour the naive way (every pixel with any alpha blended with magenta, as
// "-background '#ff00ff' -flatten" does) and properly by the matte rule, and what the doctor says
// of both is held against the alpha.
// - recall: of the pixels with alpha 16 to 224, the share it finds in the naive export as fringe
//   or near-key;
// - false alarms: fringe and near-key pixels it finds in the proper export, and the pixels there
//   that a defringe changes;
// - opaque taken: of the opaque pixels, the share it finds in the naive export, as blends they
//   are not;
// - unflatten: of the pixels of UnflattenIcon then the matte rule, the share within 4 and within 8
//   levels a channel of the proper export, their mean and worst difference (a pixel that should be
//   transparent and is not, or the other way, counts as 255);
// - false holes: pixels of holes found in the naive export, or in it once defringed, that are no
//   hole's in the proper export: the key lies there, but not inside the artwork; and stray holes,
//   those holes none of whose pixels is a hole's in the proper export;
// - mended: of the pixels of the naive export more than 24 a channel off the proper export, the
//   share still so once defringed (over the light face, as the slot's mend) and snapped;
// - and where the artwork says which pixels are drawn from the shape alone (resampled shapes):
//   how many of them it finds in the naive export, and how many a defringe changes.

#include "rgba_picture.h"

#include <filesystem>
#include <string>
#include <vector>

struct TDoctorTally {
    long icons = 0, blended = 0, found = 0, falsePixels = 0, falseIcons = 0, properChanged = 0, pixels = 0, within4 = 0,
         within8 = 0, opaque = 0, opaqueTaken = 0, falseHoles = 0, strayHoles = 0, visiblyOff = 0, stillOff = 0,
         inside = 0, insideFound = 0, insideChanged = 0;
    double differences = 0;
    int worst = 0;

    double Recall() const;
    double OpaqueTaken() const;
    double Within4() const;
    double Within8() const;
    double StillOff() const;
    double MeanDifference() const;
    TDoctorTally& operator+=(const TDoctorTally& other);
};

// The naive export of the artwork onto the key colour.
TBitmap NaiveExport(const TRgbaPicture& artwork);

// `naive` is the artwork over the key colour as the doctor is given it; `inside`, when not empty,
// marks in row order the pixels drawn from the shape alone.
void MeasureDoctor(const TRgbaPicture& artwork, const TBitmap& naive, const std::vector<bool>& inside,
                   TDoctorTally& tally);

// The PNG files under `folder`, in the order of their paths.
std::vector<std::filesystem::path> PngFiles(const std::string& folder);

// The 32 × 32 PNG icons under `folder`, of every `stride`th PNG file in the order of their paths.
TDoctorTally MeasureDoctorOnFolder(const std::string& folder, int stride);

// The table's heading and one line of it.
std::string DoctorTallyHeading();
std::string DoctorTallyLine(const std::string& name, const TDoctorTally& tally);
