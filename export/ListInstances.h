#pragma once
// The list numbers of a document as the text writers number them. A paragraph names a list number (an
// override); the number names its definition, whose counts it shares with every other number of the same
// definition, so a list goes on across numbers (a word processor that continues a list after another
// paragraph often writes a new number of the same definition). A number shows its definition's levels,
// or the levels it replaces; a level starts at the definition's start, or at the number's own start
// override, and such an override also numbers that level afresh at the number's first paragraph.
//
// The overrides, definitions and numbering styles are indexed once, at the first look-up after a reset,
// so each paragraph costs a look-up in a map however many lists the document holds. The block's list
// arrays must stay as they are from one reset to the next: the instances point to their level texts.
#include <array>
#include <cstdint>
#include <unordered_map>

#include "model/params/ListNumberIndex.h"
#include "model/tables/ListRecords.h"

struct XParamBlock;

// What a label takes from one level, copied when the number is first used: a level is a large record,
// and the definition may hold it packed, so an instance keeps only these few fields. The text stays the
// level's own (the block owns it).
struct ListLevelLabel {
    const char16_t* text;     // the number text, or null
    std::int32_t textLength;  // UTF-16 units of text
    std::int16_t numberFormat;
    std::int16_t follow;      // what follows the number, as the level stores it
    bool symbolFont;          // the level's font draws the symbol code page
};

struct ListInstance {
    std::int32_t definitionId;  // the definition whose counts the number shares
    std::array<ListLevelLabel, kListLevels> levels;
    std::array<std::int32_t, kListLevels> starts;       // each level's first number
    std::array<bool, kListLevels> restarts;             // the levels numbered afresh at its first paragraph
    bool begun;                                         // its first paragraph has been numbered
};

class ListInstances {
public:
    // Forgets the index and the numbers' first paragraphs.
    void reset();
    // The list number's instance, or null when no override has the number or its definition is missing.
    ListInstance* find(std::int32_t listNumber, const XParamBlock& block);

private:
    void index(const XParamBlock& block);
    ListInstance resolve(const XListOvr& listOverride, XListDef& definition, const XParamBlock& block) const;

    bool indexed = false;
    ListNumberIndex numbers;
    std::unordered_map<std::int32_t, ListInstance> instances;     // by list number, made at first use
};
