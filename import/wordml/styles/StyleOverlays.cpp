#include "import/wordml/styles/StyleOverlays.h"

#include <cstring>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "import/wordml/styles/TStyle.h"

std::size_t StyleOverlays::slotOf(const TStyle* style) const {
    return static_cast<std::size_t>(style->index) % kSlots;
}

StyleOverlay* StyleOverlays::kept(const TStyle* style) {
    if (!enabled || style == nullptr || slots == nullptr) return nullptr;
    Slot& slot = (*slots)[slotOf(style)];
    return slot.style == style ? &slot.overlay : nullptr;
}

StyleOverlay* StyleOverlays::makeFor(const TStyle* style) {
    if (!enabled || style == nullptr) return nullptr;
    if (slots == nullptr)
        raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { slots = std::make_unique<std::array<Slot, kSlots>>(); });
    Slot& slot = (*slots)[slotOf(style)];
    slot.style = style;
    std::memset(slot.overlay.page.changeBits, 0, sizeof slot.overlay.page.changeBits);
    std::memset(slot.overlay.rule.changeBits, 0, sizeof slot.overlay.rule.changeBits);
    std::memset(slot.overlay.form.changeBits, 0, sizeof slot.overlay.form.changeBits);
    return &slot.overlay;
}

void StyleOverlays::clear() {
    enabled = false;
    if (slots == nullptr) return;
    for (Slot& slot : *slots) slot.style = nullptr;
}

std::size_t CharacterStyleOverlays::slotOf(const TStyle* style) const {
    return static_cast<std::size_t>(style->index) % kSlots;
}

const XForm* CharacterStyleOverlays::kept(const TStyle* style) const {
    if (!enabled || style == nullptr) return nullptr;
    const Slot& slot = slots[slotOf(style)];
    return slot.style == style ? &slot.form : nullptr;
}

XForm* CharacterStyleOverlays::makeFor(const TStyle* style) {
    if (!enabled || style == nullptr) return nullptr;
    Slot& slot = slots[slotOf(style)];
    slot.style = style;
    std::memset(slot.form.changeBits, 0, sizeof slot.form.changeBits);
    slot.form.txtFace = 0;
    slot.form.txtFaceCs = 0;
    return &slot.form;
}

void CharacterStyleOverlays::clear() {
    enabled = false;
    for (Slot& slot : slots) slot.style = nullptr;
}
