/*
 * Follows basedOn identifiers through a StyleLookup and stacks the styles met, so that pop()
 * returns the farthest ancestor first. The stack borrows the styles and never frees them.
 */
#include "import/wordml/styles/TStyleStack.h"

#include "import/wordml/styles/StyleLookup.h"
#include "import/wordml/styles/TStyle.h"

void TStyleStack::gatherChain(const StyleLookup* styles, const char* styleId) {
    chainCut = false;
    chainCameRound = false;
    if (styles == nullptr) return;
    const char* identifier = styleId;
    while (identifier != nullptr) {
        TStyle* style = styles->findStyle(identifier);
        if (style == nullptr) return;
        if (!push(style)) {
            // A repeat takes precedence over a full stack. Starting empty, A based on B based on A
            // leaves two entries and sets chainCameRound; 120 different styles leave 119 and set
            // chainCut.
            chainCameRound = holds(style);
            chainCut = count >= kCapacity && !chainCameRound;
            return;
        }
        identifier = style->basedOn.empty() ? nullptr : style->basedOn.c_str();
    }
}

bool TStyleStack::push(TStyle* style) {
    if (style == nullptr || count >= kCapacity || holds(style)) return false;
    entries[static_cast<std::size_t>(count++)] = style;
    return true;
}

TStyle* TStyleStack::pop() {
    if (count == 0) return nullptr;
    return entries[static_cast<std::size_t>(--count)];
}

bool TStyleStack::holds(const TStyle* style) const {
    for (std::int16_t i = 0; i < count; ++i) {
        if (entries[static_cast<std::size_t>(i)] == style) return true;
    }
    return false;
}
