#pragma once

// tovrin-skin's key-colour doctor: check, defringe and preview.

#include "color.h"
#include "preview.h"

#include <filesystem>
#include <iosfwd>
#include <vector>

// Lists what InspectIcon finds in every slot of each skin, a line a kind of finding with its first
// pixels, or with `quiet` only a count a skin. Returns how many findings there were in all.
// Skins that cannot be read are reported on `errors` and count as one finding each.
int Check(const std::vector<std::filesystem::path>& skins, bool quiet, std::ostream& out, std::ostream& errors);

// Every slot of the skin defringed over `matte`, and near-key pixels snapped when asked.
void DefringeSkin(const std::filesystem::path& input, const std::filesystem::path& output, TColor matte,
                  bool snapNearKey);

// The skin as one toolbar row on the background, magnified, as a PNG file.
void Preview(const std::filesystem::path& skin, const std::filesystem::path& output,
             const TPreviewBackground& background, int scale);
