#include "export/ListInstances.h"

#include "foundation/FailureCode.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"

namespace {
constexpr const char* kUnit = "BL_TEXT(exp)";
}  // namespace

void ListInstances::reset() {
    indexed = false;
    overrideAt.clear();
    definitionAt.clear();
    instances.clear();
}

// The first of several overrides or definitions that share a number is the one that counts, as the
// list tables' other readers take it.
void ListInstances::index(const XParamBlock& block) {
    const std::int32_t definitions = clampListCount(block.listDefCount, block.listDefs, sizeof(XListDef));
    const std::int32_t overrides = clampListCount(block.listOvrCount, block.listOvrs, sizeof(XListOvr));
    raisingOutOfMemory(__LINE__, kUnit, [&] {
        for (std::int32_t i = 0; i < definitions; ++i) definitionAt.emplace(block.listDefs[i].listDefId, i);
        // An override whose definition is missing gives way to a later one of the same number.
        for (std::int32_t i = 0; i < overrides; ++i)
            if (definitionAt.count(block.listOvrs[i].listIlst) != 0) overrideAt.emplace(block.listOvrs[i].listIlfo, i);
    });
    indexed = true;
}

ListInstance ListInstances::resolve(const XListOvr& listOverride, XListDef& definition, const XParamBlock& block) const {
    // A definition that only refers to a numbering style shows the levels of the one that defines it.
    const XListDef& shown = *findListDefByName(&definition, &block);
    ListInstance instance{};
    instance.definitionId = definition.listDefId;
    for (int level = 0; level < kListLevels; ++level) {
        const XListLevel* own =
            replacesLevel(listOverride, level) ? &(*listOverride.levels)[level] : &definitionLevel(shown, level);
        instance.levels[level] = own;
        instance.restarts[level] = restartsLevel(listOverride, level);
        instance.starts[level] = instance.restarts[level] ? listOverride.startOverride[level] : own->levelStartAt;
    }
    return instance;
}

ListInstance* ListInstances::find(std::int32_t listNumber, const XParamBlock& block) {
    if (!indexed) index(block);
    const auto known = instances.find(listNumber);
    if (known != instances.end()) return &known->second;
    const auto place = overrideAt.find(listNumber);
    if (place == overrideAt.end()) return nullptr;
    const XListOvr& listOverride = block.listOvrs[place->second];
    XListDef& definition = block.listDefs[definitionAt.at(listOverride.listIlst)];
    return raisingOutOfMemory(__LINE__, kUnit, [&] {
        return &instances.emplace(listNumber, resolve(listOverride, definition, block)).first->second;
    });
}
