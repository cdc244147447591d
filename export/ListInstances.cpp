#include "export/ListInstances.h"

#include "export/RunFont.h"
#include "export/SymbolFontText.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"

namespace {

ListLevelLabel labelOf(const XListLevel& level, const XParamBlock& block) {
    return ListLevelLabel{level.levelText, level.levelTextLength, level.levelNfc, level.levelFollow,
                          drawsSymbolCodePage(runFont(level.levelForm, block))};
}
}  // namespace

void ListInstances::reset() {
    indexed = false;
    numbers = ListNumberIndex();
    instances.clear();
}

void ListInstances::index(const XParamBlock& block) {
    numbers = ListNumberIndex(block);
    indexed = true;
}

ListInstance ListInstances::resolve(const XListOvr& listOverride, XListDef& definition, const XParamBlock& block) const {
    // A definition that only refers to a numbering style shows the levels of the one that defines it.
    const XListDef& shown = *findListDefByName(&definition, &block, numbers);
    ListInstance instance{};
    instance.definitionId = definition.listDefId;
    // Only the head of each level is unpacked (or cleared) into one record, and only the head is read:
    // the rest of the record, its rule's 12 KB of table cells, is left as it is, since clearing it for
    // every list cost more than making all of its labels.
    XListLevel shownHead;
    for (int level = 0; level < kListLevels; ++level) {
        const bool replaced = replacesLevel(listOverride, level);
        if (!replaced) unpackDefinitionLevelHead(shown, level, shownHead);
        const XListLevel& own = replaced ? (*listOverride.levels)[level] : shownHead;
        instance.levels[level] = labelOf(own, block);
        instance.restarts[level] = restartsLevel(listOverride, level);
        instance.starts[level] = instance.restarts[level] ? listOverride.startOverride[level] : own.levelStartAt;
    }
    return instance;
}

ListInstance* ListInstances::find(std::int32_t listNumber, const XParamBlock& block) {
    if (!indexed) index(block);
    const auto known = instances.find(listNumber);
    if (known != instances.end()) return &known->second;
    const std::int32_t place = numbers.overridePlace(listNumber);
    if (place < 0) return nullptr;
    const XListOvr& listOverride = block.listOvrs[place];
    XListDef& definition = *numbers.definitionOf(listOverride, block);
    return raisingOutOfMemory(__LINE__, unit::kTextExport, [&] {
        return &instances.emplace(listNumber, resolve(listOverride, definition, block)).first->second;
    });
}
