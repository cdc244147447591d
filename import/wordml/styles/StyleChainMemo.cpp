#include "import/wordml/styles/StyleChainMemo.h"

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "import/wordml/styles/StyleLookup.h"
#include "import/wordml/styles/TStyle.h"

StyleChain StyleChainMemo::chainOf(const StyleLookup& styles, const TStyle* style) {
    StyleChain chain;
    Entry* entry = entryOf(styles, style);
    if (entry == nullptr) return chain;
    if (entry->length == 0) {
        // The stack alone decides where the chain ends (at a cycle, or at its capacity), so every reader of
        // a style's chain gets the same one; only its length is kept, the styles being found again through
        // their bases.
        TStyleStack stack;
        stack.gatherChain(&styles, style->styleId.c_str());
        entry->length = stack.size();
        entry->cut = stack.cut();
        entry->cameRound = stack.cameRound();
    }
    const std::int16_t length = entry->length;
    chain.chainCut = entry->cut;
    chain.chainCameRound = entry->cameRound;
    for (const TStyle* next = style; chain.count < length && next != nullptr; next = baseOf(styles, next)) {
        ++chain.count;
        chain.styles[static_cast<std::size_t>(TStyleStack::kCapacity - chain.count)] = next;
    }
    return chain;
}

StyleChainMemo::Entry* StyleChainMemo::entryOf(const StyleLookup& styles, const TStyle* style) {
    if (style == nullptr || style->index < 1 || styles.styleAt(style->index) != style) return nullptr;
    const auto place = static_cast<std::size_t>(style->index);
    if (place >= entries.size())
        raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { entries.resize(styles.count() + 1); });
    return &entries[place];
}

const TStyle* StyleChainMemo::baseOf(const StyleLookup& styles, const TStyle* style) {
    Entry* entry = entryOf(styles, style);
    if (entry == nullptr) return nullptr;
    if (!entry->baseKnown) {
        entry->base = style->basedOn.empty() ? nullptr : styles.findStyle(style->basedOn.c_str());
        entry->baseKnown = true;
    }
    return entry->base;
}
