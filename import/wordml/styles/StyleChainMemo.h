#pragma once
// Each style's basedOn chain, gathered once and kept: every paragraph, run, table and cell that names a
// style lays its chain on, and gathering it afresh each time (a look-up per link and a check that no
// style comes round) cost a document of long chains more than laying the styles on.
//
// A chain is what TStyleStack gathers from the style: the styles farthest first, the style itself
// last, and whether the stack's capacity cut it. The memo keeps of each style only what it is based on
// and how long its chain is, not the chain itself: the styles of a chain are each other's bases, so a
// sheet of thousands of chained styles costs a few bytes a style, and a chain is read off by following
// the bases. It holds the sheet's styles by their index, so a sheet that gains a style forgets
// everything (a basedOn that named nothing may name the new style); the sheet's styles never change
// once added.
#include <array>
#include <cstdint>
#include <vector>

#include "import/wordml/styles/TStyleStack.h"

class StyleLookup;
struct TStyle;

// One style's chain as the memo gives it out, farthest first when iterated.
class StyleChain {
public:
    const TStyle* const* begin() const { return styles.data() + (TStyleStack::kCapacity - count); }
    const TStyle* const* end() const { return styles.data() + TStyleStack::kCapacity; }
    std::int16_t size() const { return count; }
    bool empty() const { return count == 0; }
    // The chain went on past TStyleStack::kCapacity; the nearest styles are kept.
    bool cut() const { return chainCut; }
    // The chain came round to a style it held; each of its styles is laid on once.
    bool cameRound() const { return chainCameRound; }

private:
    friend class StyleChainMemo;
    // Filled from the back, nearest first, so that begin() is the farthest; the places before begin()
    // are never read, and are left as they are rather than cleared for every chain asked for.
    std::array<const TStyle*, TStyleStack::kCapacity> styles;
    std::int16_t count = 0;
    bool chainCut = false;
    bool chainCameRound = false;
};

class StyleChainMemo {
public:
    // The chain of the sheet's style, gathered at the first question; an empty chain for a null style
    // or one that is not the sheet's. Lacking memory raises CFail 12 in unit "BL_WordML(imp)".
    StyleChain chainOf(const StyleLookup& styles, const TStyle* style);
    // Forgets every chain: the sheet changed.
    void clear() { entries.clear(); }

private:
    struct Entry {
        const TStyle* base = nullptr;  // the style the basedOn names, once baseKnown
        std::int16_t length = 0;       // the styles of its chain, itself included; 0 until gathered
        bool baseKnown = false;
        bool cut = false;
        bool cameRound = false;
    };

    // The style's entry, made when first asked for; null for a style that is not the sheet's.
    Entry* entryOf(const StyleLookup& styles, const TStyle* style);
    const TStyle* baseOf(const StyleLookup& styles, const TStyle* style);

    std::vector<Entry> entries;  // by the style's index; [0] unused
};
