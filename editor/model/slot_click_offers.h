#pragma once

#include "model/artwork_import.h"
#include "seam/dialogs.h"

#include <string>

// What the Add-mode slot click offers once its own answer is given, so that a picture it cannot
// take as it is still finds its way into the slot. Each asks; Yes imports the file into the slot
// through the artwork rule, No leaves everything as the click left it. Each returns whether the
// slot list changed.

// A file that is no BMP but artwork of a kind this run reads: "This is a PNG picture. Import it as
// artwork?"
bool OfferArtworkImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file);
// A BMP of another size than the icon's, `width` × `height`: "The picture is 48 × 48. Scale it to
// 32 × 32?"
bool OfferScaledImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file, int width,
                       int height);
// A BMP whose alpha channel is used, which the click took as opaque: "The picture has transparency,
// which the icon lost. Import it as artwork to keep its soft edges?"
bool OfferTransparentImport(TArtworkImport& artwork, TDialogs& dialogs, int slot, const std::string& file);
