#include "model/params/ListNumberIndex.h"

#include <cstring>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/params/XParamBlock.h"

namespace {

std::int32_t placeIn(const std::unordered_map<std::int32_t, std::int32_t>& places, std::int32_t key) {
    const auto found = places.find(key);
    return found != places.end() ? found->second : -1;
}
}  // namespace

ListNumberIndex::ListNumberIndex(const XParamBlock& block)
    : definitions(block.listDefs),
      overrides(block.listOvrs),
      definitionCount(clampListCount(block.listDefCount, block.listDefs, sizeof(XListDef))),
      overrideCount(clampListCount(block.listOvrCount, block.listOvrs, sizeof(XListOvr))) {
    raisingOutOfMemory(__LINE__, unit::kEngine, [&] {
        definitionAt.reserve(static_cast<std::size_t>(definitionCount));
        for (std::int32_t i = 0; i < definitionCount; ++i) {
            const XListDef& definition = block.listDefs[i];
            definitionAt.emplace(definition.listDefId, i);
            const std::string styleName(definition.listStyleName,
                                        strnlen(definition.listStyleName, sizeof definition.listStyleName - 1));
            if (!styleName.empty()) definingAt.try_emplace(styleName, i);
        }
        overrideAt.reserve(static_cast<std::size_t>(overrideCount));
        for (std::int32_t i = 0; i < overrideCount; ++i) {
            const XListOvr& entry = block.listOvrs[i];
            if (definitionAt.count(entry.listIlst) != 0) overrideAt.emplace(entry.listIlfo, i);
        }
    });
}

bool ListNumberIndex::indexes(const XParamBlock& block) const {
    return definitions == block.listDefs && overrides == block.listOvrs &&
           definitionCount == clampListCount(block.listDefCount, block.listDefs, sizeof(XListDef)) &&
           overrideCount == clampListCount(block.listOvrCount, block.listOvrs, sizeof(XListOvr));
}

std::int32_t ListNumberIndex::overridePlace(std::int32_t listNumber) const {
    return placeIn(overrideAt, listNumber);
}

std::int32_t ListNumberIndex::definitionPlace(std::int32_t definitionId) const {
    return placeIn(definitionAt, definitionId);
}

XListDef* ListNumberIndex::definitionOfNumber(std::int32_t listNumber, const XParamBlock& block) const {
    const std::int32_t place = overridePlace(listNumber);
    return place >= 0 ? definitionOf(block.listOvrs[place], block) : nullptr;
}

XListDef* ListNumberIndex::definitionOf(const XListOvr& listOverride, const XParamBlock& block) const {
    const std::int32_t place = definitionPlace(listOverride.listIlst);
    return place >= 0 ? &block.listDefs[place] : nullptr;
}

std::int32_t ListNumberIndex::definingPlace(const char* styleName) const {
    if (styleName == nullptr || styleName[0] == '\0') return -1;
    const auto found = raisingOutOfMemory(__LINE__, unit::kEngine, [&] { return definingAt.find(styleName); });
    return found != definingAt.end() ? found->second : -1;
}
