#pragma once

// The skin's artwork with its alpha: a 32 × 32 RGBA picture a slot, from which the artwork rule
// makes each key-colour icon with whatever matte the toolbar wants. On disk a skin source is
// those pictures side by side, in toolbar order: an RGBA strip 32 pixels high. A skin with artwork
// of its own for the dark toolbar has a second row of cells beneath, each slot's dark artwork
// under its light one (the light one again where the slot has none), so that any picture editor
// shows both toolbars.

#include "bitmap.h"
#include "image_list.h"
#include "rgba_picture.h"

#include "toolbar.h"

#include <optional>
#include <span>
#include <vector>

// Each slot's own artwork for the dark toolbar, where it has some: empty, or one entry a slot.
using TDarkSources = std::vector<std::optional<TRgbaPicture>>;

// What a key-colour picture says of its artwork: key-colour pixels transparent, every other opaque.
TRgbaPicture SourceFromKeyPicture(const TBitmap& picture);
// The same for an icon of a slot list (`width` × `height`, as its list has them).
TRgbaPicture SourceFromIcon(const TImageList::TIcon& icon, int width, int height);

// Pixels neither opaque nor fully transparent: what only a source keeps, and a skin loses.
int PartlyTransparentPixels(const TRgbaPicture& picture);

// The slots' pictures side by side; an empty skin has none to put side by side, which raises
// "Invalid image size".
TRgbaPicture ComposeSourceStrip(std::span<const TRgbaPicture> sources);
// A strip's cells. A picture that is not one row of 1 to 18 whole 32 × 32 cells raises
// "The skin source is W × H; a skin source is 32 pixels high (64 with dark artwork) and 32 pixels
// wide for each of 1 to 18 slots".
std::vector<TRgbaPicture> CutSourceStrip(const TRgbaPicture& strip);

// How many rows of cells a picture has as a skin source: 1 or 2 where it is one or two rows of 1 to
// 18 whole cells, 0 where it is other artwork. A square picture of two rows is an icon to a reader
// that is not told it is a source (`marked`: the source's settings text, or the user's word), since
// an image editor may drop the text and 64 × 64 is a common icon size.
int SourceRowsOf(int width, int height, bool marked);

// The two rows: the light artwork above, each slot's dark artwork (or its light one) below.
TRgbaPicture ComposeSourceRows(std::span<const TRgbaPicture> light, std::span<const TRgbaPicture> dark);
struct TSourceRows {
    std::vector<TRgbaPicture> light;
    // Empty for a strip of one row.
    std::vector<TRgbaPicture> dark;
};
// A strip of one row or two (SourceRowsOf, marked); anything else raises CutSourceStrip's error.
TSourceRows CutSourceRows(const TRgbaPicture& strip);

// Pictures for the dark toolbar as dark artwork: each slot's own where it is not its light artwork.
TDarkSources DarkSourcesWhereTheyDiffer(std::span<const TRgbaPicture> light, std::span<const TRgbaPicture> dark);

// The artwork each slot shows on `toolbar`: on the dark one its own dark artwork where it has
// some, else its light artwork.
std::vector<TRgbaPicture> ToolbarArtwork(std::span<const TRgbaPicture> light, const TDarkSources& dark,
                                         TToolbar toolbar);
