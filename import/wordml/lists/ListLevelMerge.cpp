// A numbered paragraph takes the paragraph formatting of its list level: every field that the level's
// rule states is laid over what the paragraph's own properties gave, the same merge a style's rule gets.
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "foundation/FieldMask.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/lists/TListDefsArray.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "model/records/PackedRecord.h"

namespace {

// The rule of the definition's level as the merge reads it: up to the cells of its row set, and those
// cells in use only when the rule states its row set. The whole level (its form, its section record and
// 65 cells beside the rule) is some 12 KB to unpack for every numbered paragraph. A level the
// definition lacks reads as a cleared one, as definitionLevel gives it.
void unpackLevelRule(const XListDef& definition, std::int16_t index, XRule& rule) {
    constexpr std::size_t kRuleAt = offsetof(XListLevel, levelRule);
    constexpr std::size_t kCellsAt = offsetof(XRule, rows) + offsetof(XRows, cells);
    const PackedRecord* packed = definition.levels[index];
    if (packed == nullptr) {
        std::memset(static_cast<void*>(&rule), 0, kCellsAt);
        return;
    }
    packed->unpackPart(&rule, sizeof(XListLevel), kRuleAt, kCellsAt);
    if (testMaskBit(rule.changeBits, kRuleRowsBit) != 1) return;
    const auto cells = static_cast<std::size_t>(std::clamp<int>(rule.rows.rows, 0, kMaxRowCells));
    packed->unpackPart(rule.rows.cells, sizeof(XListLevel), kRuleAt + kCellsAt, cells * sizeof(XRow));
}

}  // namespace

void CWordMLImporter::mergeListLevel(XRule* rule) {
    if (rule == nullptr || lists == nullptr || rule->level.ls == 0) return;
    const std::int16_t index = rule->level.ilvl;
    if (index < 0 || index >= kListLevels) return;
    if (const TListDef* definition = lists->findDefForOvr(rule->level.ls)) {
        XRule levelRule;
        unpackLevelRule(definition->def, index, levelRule);
        mergeRuleProperties(rule, &levelRule);
    }
}
