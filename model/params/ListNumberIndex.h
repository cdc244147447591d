#pragma once
// The list tables of a block indexed by number. A paragraph names a list number (an override's
// listIlfo), and the number names its definition (the override's listIlst, a definition's listDefId). A
// document of thousands of lists numbers thousands of paragraphs: a walk over the tables for each would
// make writing it quadratic, seconds long and deaf to Stop, where a look-up here costs the same however
// many lists there are.
//
// The first of several definitions that share an id is the one that counts, and so is the first override
// of a number whose definition exists: one whose definition is missing gives way to a later one of the
// same number, as the list tables' other readers take them. Counts beyond their arrays are not followed.
// The numbering styles the definitions define (listStyleName) are indexed too, by name, case ignored: a
// definition that only refers to one (listStyleId) shows the levels of the first that defines it, and the
// writers ask that for every definition and list number. An empty name defines nothing.
// The index holds places in the block's arrays: it answers for the arrays it was made over, and
// indexes() tells whether the block still has those.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "foundation/text/TextCompare.h"
#include "model/tables/ListRecords.h"

struct XParamBlock;

class ListNumberIndex {
public:
    // Indexes nothing: every look-up answers none.
    ListNumberIndex() = default;
    // Indexes the block's list tables; raises CFail kOutOfMemory when memory runs short.
    explicit ListNumberIndex(const XParamBlock& block);

    // Whether the index was made over the block's list arrays as they are now.
    bool indexes(const XParamBlock& block) const;
    // The place of the first override of the number whose definition exists, or -1.
    std::int32_t overridePlace(std::int32_t listNumber) const;
    // The place of the first definition of the id, or -1.
    std::int32_t definitionPlace(std::int32_t definitionId) const;
    // The definition of the number (through its override) or of the override, in the block the index was
    // made over; null when there is none.
    XListDef* definitionOfNumber(std::int32_t listNumber, const XParamBlock& block) const;
    XListDef* definitionOf(const XListOvr& listOverride, const XParamBlock& block) const;
    // The place of the first definition that defines the numbering style, or -1.
    std::int32_t definingPlace(const char* styleName) const;

private:
    const XListDef* definitions = nullptr;
    const XListOvr* overrides = nullptr;
    std::int32_t definitionCount = 0;
    std::int32_t overrideCount = 0;
    std::unordered_map<std::int32_t, std::int32_t> overrideAt;    // list number -> first override's place
    std::unordered_map<std::int32_t, std::int32_t> definitionAt;  // definition id -> first definition's place
    // Style name -> first defining definition's place; two names are one key exactly when compareText
    // finds them equal.
    std::map<std::string, std::int32_t, CaseFoldedTextLess> definingAt;
};
