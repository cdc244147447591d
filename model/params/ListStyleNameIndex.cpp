/*
 * Maps each defined name to its position in one pass, in the constructor, and answers lookups from
 * that map alone. Positions mean something only for the array they were taken from, so indexes()
 * is asked before definingPlace().
 */
#include "model/params/ListStyleNameIndex.h"

#include <cstring>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/params/XParamBlock.h"

ListStyleNameIndex::ListStyleNameIndex(const XParamBlock& block)
    : definitions(block.listDefs),
      definitionCount(clampListCount(block.listDefCount, block.listDefs, sizeof(XListDef))) {
    raisingOutOfMemory(__LINE__, unit::kEngine, [&] {
        for (std::int32_t i = 0; i < definitionCount; ++i) {
            const char* name = block.listDefs[i].listStyleName;
            // The field's last byte is left out, so a name that fills the field without a 0 still
            // ends inside it.
            const std::string held(name, strnlen(name, sizeof block.listDefs[i].listStyleName - 1));
            // try_emplace leaves a key that is already there, so when definitions 2 and 5 share a
            // name the answer stays 2.
            if (!held.empty()) definingAt.try_emplace(held, i);
        }
    });
}

bool ListStyleNameIndex::indexes(const XParamBlock& block) const {
    return definitions == block.listDefs &&
           definitionCount == clampListCount(block.listDefCount, block.listDefs, sizeof(XListDef));
}

std::int32_t ListStyleNameIndex::definingPlace(const char* styleName) const {
    if (styleName == nullptr || styleName[0] == '\0') return -1;
    const auto found = raisingOutOfMemory(__LINE__, unit::kEngine, [&] { return definingAt.find(styleName); });
    return found != definingAt.end() ? found->second : -1;
}
