#pragma once
// A style's chain laid on as one record of each kind, kept for the next paragraph of the same style
// (a paragraph style's, or a table style's on the paragraphs of its tables). Laying a chain on merges
// each of its styles in turn, field by field; merging the chain's overlay once gives the same record:
// each field the chain states, from the nearest style that states it, and the field marked as stated.
// A style's paragraph, section and character records are made once for its paragraphs, not merged
// afresh for each of them; a character style's record once for its runs (CharacterStyleOverlays, below).
//
// Overlays are kept only while the style sheet stands still (from enable() until the next clear()): a
// style read or changed afterwards would leave them behind. A few are kept, each in the slot its style's
// index picks, so that a sheet of thousands of styles costs no more memory than a sheet of a few.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"

struct TStyle;

// Of each record only the fields its change bits mark are ever read.
struct StyleOverlay {
    XPage page;
    XRule rule;
    XForm form;
};

// Overlays of one kind, kept only while the style sheet stands still (from enable() until the next
// clear()), a few, each in the slot its style's index picks; the slots are made with the first overlay.
template <typename Overlay, std::size_t kSlots>
class StyleOverlaySlots {
public:
    // The style's overlay as kept, or null when it has none.
    Overlay* kept(const TStyle* style) const;
    // The style's slot, given to it, which the caller empties and fills at once; null while the sheet may
    // change. Lacking memory raises CFail 12 in unit "BL_WordML(imp)".
    Overlay* take(const TStyle* style);
    // The sheet stands still from now on.
    void enable() { enabled = true; }
    // The sheet changes: every overlay is forgotten, and none is kept until enable().
    void clear();

private:
    struct Slot {
        const TStyle* style = nullptr;
        Overlay overlay{};
    };

    std::unique_ptr<std::array<Slot, kSlots>> slots;
    bool enabled = false;
};

class StyleOverlays : public StyleOverlaySlots<StyleOverlay, 16> {
public:
    // An emptied slot for the style's overlay (nothing marked), which the caller fills at once; null
    // while the sheet may change. Lacking memory raises CFail 12 in unit "BL_WordML(imp)".
    StyleOverlay* makeFor(const TStyle* style);
};

// A character style's chain laid on a run as one record, kept for the next run of the same style: a run
// that names a style merged each style of its chain in turn, which cost more than the rest of its
// properties. The chain's overlay is the merge of its styles in order onto a record that marks nothing and
// holds no face: each field from the nearest style that states it, and the faces of every style that
// states faces joined, so that adding the overlay's faces to a run's adds what the styles one by one add.
// Only the chains whose faces join the run's are kept (FaceMerge::kAdd), the way a run's style goes on.
class CharacterStyleOverlays : public StyleOverlaySlots<XForm, 8> {
public:
    // An emptied record for the style's overlay (nothing marked, no face), which the caller fills at once;
    // null while the sheet may change.
    XForm* makeFor(const TStyle* style);
};
