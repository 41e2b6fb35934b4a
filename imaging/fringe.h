#pragma once

// Fringe: the pixels of a key-colour icon that are blends of the key colour K with the artwork,
// as anti-aliasing, shadows and glows flattened onto the key colour leave them.
//
// An icon here is a picture of the key colour where it is transparent, as a slot renders.
//
// Definitions, with the thresholds they use:
// - The least alpha of an opaque pixel p over K is its colour-to-alpha decomposition: the
//   smallest a for which p = a·c + (1 − a)·K with c a valid colour, max(g, 255 − r, 255 − b) / 255;
//   c is then its decomposed colour. It needs no neighbour, so it covers shadows and glows.
// - p is a blend with the artwork colour A, the colour of an opaque pixel no more than
//   kFringeSearchRadius pixels away in either direction, when, with t = (p − K)·(A − K) / |A − K|²
//   the share of A in p: t lies in [0, maximum share); p lies no further than kFringeLineTolerance
//   from the line through K and A, and no further than kFringeLineSlope times its distance from A
//   along that line (it moved from A towards the key, not in some other direction); A lies at
//   least kFringeMinContrast from K (a blend with a colour near the key cannot be told apart); and
//   p lies no further from that line than kFringeShadeRatio times its distance from every shade
//   of A (the triangle of A, black and white): a lighter, darker or greyer A is shading, and green
//   shaded towards grey looks like green over magenta. Of several such A, the one whose line
//   passes nearest p, the first in row order among equals, explains p.
// - p is explained when it is a blend with an artwork colour, by the careful reading only when
//   its colour does not go on into the artwork (below: a line of one colour that runs inwards
//   from the outline is drawn, not blended); or when its least alpha is at most
//   kFringeShadowAlpha and its decomposed colour lies within kFringeShadowDarkness of black in
//   every channel (a shadow or dark outline over the key); or when its least alpha is at most the
//   reading's grey alpha and its decomposed colour is a grey (its channels within kFringeGreyness
//   of each other: translucent white over the key, however wide); or when its colour does not go
//   on into the artwork and either its least alpha is at most the mostly-key alpha (it is more
//   key colour than anything else) or the plainest colour it can be a blend of (below) is a grey
//   at an alpha no more than the grey alpha (translucent grey over the key). Its colour goes on
//   when an opaque neighbour further from the transparent pixels lies within kFringeSameColour of
//   it: then it is the artwork's own, as pink artwork's is. Further from the transparent pixels:
//   more steps through the 8 neighbours away from the nearest. By the halo reading p is also
//   explained when it is a blend of K with a darker or lighter shade of an artwork colour A off
//   the outline (below), or on it with a least alpha above every alpha at which a decomposition
//   explains a pixel (as opaque as artwork): p = u·A + v·K + (1 − u − v)·E with E black or
//   white, u > 0, v at least kFringeShadeKeyShare and u + v at most 1, fitted no further than
//   kFringeShadeTolerance from p. That is a translucent rim in a shade of the artwork it frames,
//   a blend with no colour the icon holds. And by the halo reading an outline pixel (below) that
//   is not as opaque as artwork and whose colour does not go on is explained when the plainest
//   colour it can be a blend of (below) holds some key, at an alpha below 254/255: the edge of a
//   flattened icon, whose colour is most often found nowhere opaque, as that of a translucent
//   stroke is not. And by the halo reading, when p lies at least kFringeMinContrast from K, it is
//   explained as a blend (as above, with the line's tests) with the colour a fringe pixel no more
//   than kFringeSearchRadius away is a blend of, as that was when first asked while the fringe
//   grows: a translucent gradient of a colour found opaque nowhere.
// - Fringe grows from the transparent pixels: an opaque pixel among the 8 neighbours of a
//   transparent or a fringe pixel is fringe when it is explained, so that a soft edge is found
//   however wide it is, and artwork that no chain of blends joins to the key is never taken.
//   By the halo reading it also grows from every pixel whose least alpha is at most the
//   mostly-key alpha and whose decomposed colour is within kFringeShadowDarkness of black or a
//   grey, or whose plainest colour (below) is a grey at an alpha no more than
//   kHaloGreySeedAlpha and lies further than kFringeSameColour from every opaque neighbour,
//   or that is a blend with an artwork colour at a share no more than the mostly-key alpha,
//   wherever it lies: translucent black, white or grey inside flattened artwork, walled in by
//   opaque pixels, as panels and meshes are, and the thin edge of a translucent glass or glow.
// - It is read twice over. The careful reading (kCarefulReading) holds for every icon. When at
//   least kHaloOutlineShare of the outline (the opaque pixels touching a transparent one) is
//   fringe by it, the icon was flattened onto the key colour, and the halo reading
//   (kHaloReading) holds instead.
// - The blend a fringe pixel is: its artwork colour at its share, followed through fringe pixels
//   to the artwork inside; where a fringe pixel's blend explains it, that blend's colour at its
//   share; where a shade of the artwork explains it, the colour that makes it at
//   alpha 1 − v, v the largest key share of those that fit; or, where its decomposition explains
//   it, the plainest colour it can be a blend of with the key (of the colours at every alpha from
//   its least alpha to 1, the one whose channels lie closest together), at the alpha that goes
//   with it: a grey over the key is that grey, not a brighter green at the least alpha.
// Distances between colours are straight-line distances in RGB, 0 to 255 a channel.

#include "bitmap.h"
#include "color.h"

#include <vector>

constexpr int kFringeSearchRadius = 2;
constexpr double kFringeLineTolerance = 24.0;
constexpr double kFringeLineSlope = 0.35;
constexpr double kFringeMinContrast = 64.0;
constexpr double kFringeShadeRatio = 0.5;
constexpr double kFringeShadowAlpha = 0.9;
constexpr int kFringeShadowDarkness = 16;
constexpr double kFringeSameColour = 12.0;
constexpr double kFringeGreyness = 24.0;
constexpr double kFringeShadeKeyShare = 0.1;
constexpr double kFringeShadeTolerance = 12.0;

struct TFringeReading {
    double maximumShare;
    double mostlyKeyAlpha;
    double greyAlpha;
};
constexpr TFringeReading kCarefulReading {0.75, 0.25, 0.25};
constexpr TFringeReading kHaloReading {0.98, 0.5, 0.9};
constexpr double kHaloOutlineShare = 0.1;
constexpr double kHaloGreySeedAlpha = 0.75;

// What a fringe pixel is a blend of, as defined above: `artwork` over the key colour at `alpha`,
// 0 to 1.
struct TKeyBlend {
    bool fringe = false;
    TColor artwork = 0;
    double alpha = 1;
};

// For every pixel of `icon`, in row order: whether it is fringe, and the blend it is if so.
std::vector<TKeyBlend> FindFringe(const TBitmap& icon);
