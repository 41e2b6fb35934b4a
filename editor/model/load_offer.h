#pragma once

#include "model/artwork_import.h"
#include "seam/dialogs.h"

#include <string>

// What Load offers once it has loaded a BMP skin whose alpha channel is used, which it took as
// opaque, black where the skin is clear: "The skin has transparency, which Load lost. Load it as
// artwork to keep its soft edges?" Yes makes each cell its slot's artwork, through the artwork
// rule, as a skin source opens; No leaves the skin as Load left it. Returns whether the slots
// changed. A skin of more cells than a skin source holds is not offered.
bool OfferTransparentLoad(TArtworkImport& artwork, TDialogs& dialogs, const std::string& file);
