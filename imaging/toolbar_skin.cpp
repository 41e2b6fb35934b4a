/*
 * Builds either toolbar's slot list: the light one copies the skin's icons, the dark one is
 * flattened anew from each slot's dark source.
 */
#include "toolbar_skin.h"

TArtworkSettings DarkToolbarSettings(const TArtworkSettings& settings)
{
    return {ToolbarFace(TToolbar::Dark), settings.threshold};
}

TImageList ToolbarIcons(const TSkin& skin, TToolbar toolbar, const TArtworkSettings& settings)
{
    TImageList icons(skin.Icons().Width(), skin.Icons().Height());
    if (toolbar == TToolbar::Light) {
        icons.SetContents(skin.Icons().Contents());
        return icons;
    }
    const TArtworkSettings dark = DarkToolbarSettings(settings);
    // Added in slot order, so that an icon's index is its slot.
    for (int slot = 0; slot < skin.Count(); ++slot)
        icons.AddMasked(IconFromArtwork(skin.DarkSource(slot), dark), clFuchsia);
    return icons;
}
