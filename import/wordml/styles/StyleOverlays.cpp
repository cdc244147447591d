/*
 * Caches merged style overlays in a fixed set of slots, each style having one possible slot by its
 * index. A reader asks kept first; on null, makeFor claims the slot and hands out an overlay with
 * no changes marked, for the caller to lay the chain on.
 */
#include "import/wordml/styles/StyleOverlays.h"

#include <cstring>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "import/wordml/styles/TStyle.h"

template <typename Overlay, std::size_t kSlots>
Overlay* StyleOverlaySlots<Overlay, kSlots>::kept(const TStyle* style) const {
    if (!enabled || style == nullptr || slots == nullptr) return nullptr;
    // With 16 slots, styles 3 and 19 share slot 3: the later one evicts the earlier, so the slot's
    // style must be compared.
    Slot& slot = (*slots)[static_cast<std::size_t>(style->index) % kSlots];
    return slot.style == style ? &slot.overlay : nullptr;
}

template <typename Overlay, std::size_t kSlots>
Overlay* StyleOverlaySlots<Overlay, kSlots>::take(const TStyle* style) {
    if (!enabled || style == nullptr) return nullptr;
    if (slots == nullptr)
        raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { slots = std::make_unique<std::array<Slot, kSlots>>(); });
    Slot& slot = (*slots)[static_cast<std::size_t>(style->index) % kSlots];
    slot.style = style;
    return &slot.overlay;
}

template <typename Overlay, std::size_t kSlots>
void StyleOverlaySlots<Overlay, kSlots>::clear() {
    // The slots stay allocated but answer for no style.
    enabled = false;
    if (slots == nullptr) return;
    for (Slot& slot : *slots) slot.style = nullptr;
}

// The member templates are defined only here, so another overlay type or slot count needs its own
// line.
template class StyleOverlaySlots<StyleOverlay, 16>;
template class StyleOverlaySlots<XForm, 8>;

StyleOverlay* StyleOverlays::makeFor(const TStyle* style) {
    StyleOverlay* overlay = take(style);
    if (overlay == nullptr) return nullptr;
    std::memset(overlay->page.changeBits, 0, sizeof overlay->page.changeBits);
    std::memset(overlay->rule.changeBits, 0, sizeof overlay->rule.changeBits);
    std::memset(overlay->form.changeBits, 0, sizeof overlay->form.changeBits);
    return overlay;
}

XForm* CharacterStyleOverlays::makeFor(const TStyle* style) {
    XForm* form = take(style);
    if (form == nullptr) return nullptr;
    std::memset(form->changeBits, 0, sizeof form->changeBits);
    // The chain's faces are added to these, so the slot's former faces must go.
    form->txtFace = 0;
    form->txtFaceCs = 0;
    return form;
}
