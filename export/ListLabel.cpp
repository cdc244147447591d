#include "export/ListLabel.h"

#include "export/SymbolFontText.h"
#include "export/numbering/ListNumberText.h"
#include "export/numbering/NumberFormatCodes.h"
#include "export/rtf/head/RTFLevelFollow.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/params/ParamBlockTables.h"
#include "model/params/XParamBlock.h"
#include "model/records/paragraph/XRule.h"
#include "model/story/StoryKinds.h"
#include "model/tables/ListRecords.h"

namespace {
// A number text longer than this is no list number: it is cut, as the RTF writer cuts it.
constexpr std::int32_t kLongestLabel = 0x7FFF;

constexpr std::int16_t kBullet = numberformat::kBullet;

bool endsParagraph(std::int32_t unit) {
    return unit == storycode::kParagraphEnd || unit == storycode::kCellEnd || unit == storycode::kSectionBreak;
}

// The character a bullet from a symbol font other than Symbol (its code in U+F000 to U+F0FF) or the
// hollow "o" shows. A code not listed shows as a plain bullet.
char16_t shownBullet(char16_t unit) {
    switch (unit) {
        case 0xF0A7: return u'\u25AA';  // Wingdings' small square
        case 0xF0A8: return u'\u25FB';  // Wingdings' square frame
        case 0xF0D8: return u'\u27A2';  // Wingdings' arrowhead
        case 0xF0FC: return u'\u2713';  // Wingdings' check mark
        case 0xF076: return u'\u2756';  // Wingdings' diamond of four
        case u'o': return u'\u25E6';    // the hollow bullet, a letter of a plain font
        default: return unit >= 0xF000 && unit <= 0xF0FF ? u'\u2022' : unit;
    }
}

// A unit of a level's own text as a reader sees it: drawn from the Symbol font, what the font shows
// there; a bullet of another font, what the bullet shows.
char16_t shownLevelUnit(char16_t unit, bool symbolFont, bool bullet) {
    if (symbolFont) return symbolFontCharacter(unit);
    return bullet ? shownBullet(unit) : unit;
}
}  // namespace

void ListLabel::reset() {
    due = true;
    instances.reset();
    definitions.clear();
}

ListLabel::Counts& ListLabel::count(ListInstance& instance, std::int32_t level) {
    Counts& counts = definitions[instance.definitionId];
    // A start override numbers its level, and the levels under it, afresh at the number's first paragraph.
    if (!instance.begun) {
        for (std::int32_t restarted = 0; restarted < kListLevels; ++restarted) {
            if (!instance.restarts[restarted]) continue;
            for (std::int32_t deeper = restarted; deeper < kListLevels; ++deeper) counts.started[deeper] = false;
            break;
        }
        instance.begun = true;
    }
    // A level skipped on the way down counts as used once, at its start, as if an item had stood
    // there: a later item at that level shows the number after it.
    for (std::int32_t shallower = 0; shallower < level; ++shallower) {
        if (counts.started[shallower]) continue;
        counts.value[shallower] = instance.starts[shallower];
        counts.started[shallower] = true;
    }
    if (counts.started[level]) {
        if (counts.value[level] < INT32_MAX) ++counts.value[level];
    } else {
        counts.value[level] = instance.starts[level];
        counts.started[level] = true;
    }
    for (std::int32_t deeper = level + 1; deeper < kListLevels; ++deeper) counts.started[deeper] = false;
    return counts;
}

std::u16string ListLabel::numberText(const ListInstance& instance, std::int32_t level, const Counts& counts) {
    const ListLevelLabel& own = instance.levels[level];
    if (own.text == nullptr || own.textLength <= 0) return {};
    const std::u16string_view text(own.text,
                                   static_cast<std::size_t>(own.textLength > kLongestLabel ? kLongestLabel : own.textLength));
    std::u16string label;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit == u'%' && at + 1 < text.size() && text[at + 1] >= u'1' && text[at + 1] <= u'9') {
            const std::int32_t other = text[++at] - u'1';
            const std::int32_t value = counts.started[other] ? counts.value[other] : instance.starts[other];
            label += listNumberText(value, instance.levels[other].numberFormat);
        } else {
            label.push_back(shownLevelUnit(unit, own.symbolFont, own.numberFormat == kBullet));
        }
    }
    return label;
}

// Word 2003's number text, drawn in the font the paragraph names for it.
std::u16string ListLabel::readyMadeText(const XLevel& level, bool bullet) {
    std::u16string text(level.text, level.textLength > kLongestLabel ? kLongestLabel : level.textLength);
    const bool symbolFont = drawsSymbolCodePage(level.font, sizeof level.font);
    for (char16_t& unit : text) unit = shownLevelUnit(unit, symbolFont, bullet);
    return text;
}

std::u16string ListLabel::labelBefore(const XRule& rule, const XParamBlock& block, std::int32_t lastUnit) {
    const bool starts = due && rule.lastCellOfRow != 1;
    due = endsParagraph(lastUnit);
    const XLevel& level = rule.level;
    if (!starts || level.ls == 0) return {};
    ListInstance* instance = instances.find(level.ls, block);
    if (instance == nullptr) return {};
    const std::int32_t ilvl = level.ilvl >= 0 && level.ilvl < kListLevels ? level.ilvl : 0;
    return raisingOutOfMemory(__LINE__, unit::kTextExport, [&] {
        const Counts& counts = count(*instance, ilvl);
        const ListLevelLabel& own = instance->levels[ilvl];
        std::u16string label = level.text != nullptr && level.textLength > 0
                                   ? readyMadeText(level, own.numberFormat == kBullet)
                                   : numberText(*instance, ilvl, counts);
        if (label.empty()) return label;
        const std::int16_t follow = rtfLevelFollow(own.follow);
        if (follow == kRTFFollowTab) label.push_back(u'\t');
        if (follow == kRTFFollowSpace) label.push_back(u' ');
        return label;
    });
}
