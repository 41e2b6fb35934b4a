#pragma once

#include "artwork_icon.h"
#include "image_list.h"
#include "rgba_picture.h"

#include <vector>

// Each slot's source beside the slot list, kept in step with it whatever changes the list: a slot
// whose icon a source-aware command put there (Expect) keeps that command's source; any other new
// icon (a BMP import, a Load, a mend of its pixels) gets the source its pixels say
// (SourceFromIcon). Icons that only moved keep theirs.
class TSlotSources {
public:
    explicit TSlotSources(TImageList& icons);
    ~TSlotSources();
    TSlotSources(const TSlotSources&) = delete;
    TSlotSources& operator=(const TSlotSources&) = delete;

    // One 32 × 32 picture a slot of the list, in slot order.
    const std::vector<TRgbaPicture>& Sources() const { return sources_; }

    // The next change of the list that puts `icon` into a slot keeps `source` as that slot's.
    void Expect(const TBitmap& icon, TRgbaPicture source);
    // The sources kept for the icons the list holds now, as an undo gives both back.
    void Restore(std::vector<TRgbaPicture> sources);
    // Every slot's icon made anew from its source by the artwork rule, as one change of the list.
    void Reflatten(const TArtworkSettings& settings);
    // The skin becomes these sources (a skin source file's), flattened by the artwork rule.
    void SetSources(std::vector<TRgbaPicture> sources, const TArtworkSettings& settings);

private:
    void Follow();

    TImageList& icons_;
    int token_;
    // What the list held when the sources were last matched to it, and each icon's source.
    TImageList::TContents matched_;
    std::vector<TRgbaPicture> sources_;
    TImageList::TContents expectedIcons_;
    std::vector<TRgbaPicture> expectedSources_;
};
