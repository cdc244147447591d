#pragma once
// The numbering styles a block's list definitions define (listStyleName), by name, case ignored. A
// definition that only refers to a numbering style (listStyleId) shows the levels of the first one that
// defines it; the writers ask this for every definition and every list number, so a walk over the
// definitions for each made a document of many such references quadratic.
//
// The index holds places in the block's definition array: it answers for the array it was made over,
// and indexes() tells whether the block still has that one. Names are taken as the fields hold them,
// ended at their last byte; an empty name defines nothing.
#include <cstdint>
#include <map>
#include <string>

#include "foundation/text/TextCompare.h"
#include "model/tables/ListRecords.h"

struct XParamBlock;

class ListStyleNameIndex {
public:
    // Indexes nothing: it answers for a block without definitions.
    ListStyleNameIndex() = default;
    // Indexes the block's definitions; raises CFail kOutOfMemory when memory runs short.
    explicit ListStyleNameIndex(const XParamBlock& block);

    // Whether the index was made over the block's definition array as it is now.
    bool indexes(const XParamBlock& block) const;
    // The place of the first definition that defines the style, or -1.
    std::int32_t definingPlace(const char* styleName) const;

private:
    const XListDef* definitions = nullptr;
    std::int32_t definitionCount = 0;
    // The map's order is compareText's: two names are one key exactly when compareText finds them equal.
    std::map<std::string, std::int32_t, CaseFoldedTextLess> definingAt;
};
