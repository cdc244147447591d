// The list numbers and bullets the text writers put in front of listed paragraphs: counted definition by
// definition across its list numbers, in each level's number format, with the deeper levels starting
// over; only a paragraph's first run is labelled, never a table row's end mark.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "export/ListLabel.h"
#include "foundation/memory/Memory.h"
#include "model/params/XParamBlock.h"
#include "model/records/paragraph/XRule.h"
#include "model/story/StoryKinds.h"
#include "model/tables/CFontArray.h"
#include "model/tables/ListRecords.h"

namespace {

constexpr std::int16_t kDecimal = 0;
constexpr std::int16_t kUpperRoman = 1;
constexpr std::int16_t kLowerLetter = 4;
constexpr std::int16_t kDecimalZero = 22;
constexpr std::int16_t kBullet = 23;
constexpr std::int16_t kFollowNothing = 2;

struct LevelSpec {
    std::int16_t format;
    std::u16string text;
    std::int16_t start;
    const char* font = nullptr;  // the font the level draws its text in, none when null
};

// A list number: the definition it names, the start overrides it holds (level, start) and the levels it
// replaces (level, spec).
struct NumberSpec {
    std::int32_t number;
    std::int32_t definition;
    std::vector<std::pair<int, std::int16_t>> starts = {};
    std::vector<std::pair<int, LevelSpec>> replaced = {};
};

// Lists whose definitions (ids 7, 8, …, in order) and numbers are given; nothing follows a number, so the
// labels are the numbers alone.
class ListLabelTest : public ::testing::Test {
protected:
    ListLabelTest() { block.fonts = &fonts; }

    std::int16_t fontId(const char* name) {
        XFont font{};
        std::snprintf(font.fontPCName, sizeof font.fontPCName, "%s", name);
        return fonts.add(font);
    }
    // One definition, id 7, with the levels given, and list number 1 of it.
    void define(const std::vector<LevelSpec>& levels) { defineLists({levels}, {{1, 7}}); }
    void defineLists(const std::vector<std::vector<LevelSpec>>& definitions, const std::vector<NumberSpec>& numbers) {
        TearDown();  // lists defined before
        texts.clear();
        for (const auto& levels : definitions) texts.insert(texts.end(), levels.begin(), levels.end());
        for (const NumberSpec& number : numbers)
            for (const auto& level : number.replaced) texts.push_back(level.second);
        block.listDefs = static_cast<XListDef*>(allocMemory(static_cast<std::int32_t>(sizeof(XListDef) * definitions.size())));
        block.listOvrs = static_cast<XListOvr*>(allocMemory(static_cast<std::int32_t>(sizeof(XListOvr) * numbers.size())));
        std::memset(static_cast<void*>(block.listDefs), 0, sizeof(XListDef) * definitions.size());
        std::memset(static_cast<void*>(block.listOvrs), 0, sizeof(XListOvr) * numbers.size());
        block.listDefCount = static_cast<std::int16_t>(definitions.size());
        block.listOvrCount = static_cast<std::int16_t>(numbers.size());
        std::size_t text = 0;
        for (std::size_t d = 0; d < definitions.size(); ++d) {
            block.listDefs[d].listDefId = 7 + static_cast<std::int32_t>(d);
            for (std::size_t i = 0; i < definitions[d].size(); ++i) {
                auto level = editDefinitionLevel(block.listDefs[d], static_cast<int>(i));
                fill(*level, texts[text++]);
            }
        }
        for (std::size_t n = 0; n < numbers.size(); ++n) {
            XListOvr& entry = block.listOvrs[n];
            entry.listIlfo = numbers[n].number;
            entry.listIlst = numbers[n].definition;
            for (const auto& [level, start] : numbers[n].starts) {
                entry.startOverride[level] = start;
                ++entry.listOverrideCount;
            }
            for (const auto& replaced : numbers[n].replaced) {
                fill((*ownOverrideLevels(entry))[replaced.first], texts[text++]);
                ++entry.listOverrideCount;
            }
        }
    }
    void TearDown() override {
        for (std::int32_t n = 0; n < block.listOvrCount; ++n) freeMemory(block.listOvrs[n].levels);
        // The levels' texts are the test's own; only the levels were made here.
        for (std::int32_t d = 0; d < block.listDefCount; ++d)
            for (int level = 0; level < kListLevels; ++level) dropDefinitionLevel(block.listDefs[d], level);
        freeMemory(block.listDefs);
        freeMemory(block.listOvrs);
        block.listDefs = nullptr;
        block.listOvrs = nullptr;
        block.listDefCount = 0;
        block.listOvrCount = 0;
    }
    // The labels of whole paragraphs at these levels of list 1, one after the other.
    std::vector<std::u16string> labelsAt(const std::vector<std::int16_t>& levels) {
        std::vector<std::u16string> labels;
        for (const std::int16_t ilvl : levels) labels.push_back(labelOf(1, ilvl));
        return labels;
    }
    // The label of a whole paragraph of the list number at the level.
    std::u16string labelOf(std::int32_t number, std::int16_t ilvl) {
        XRule rule{};
        rule.level.ls = number;
        rule.level.ilvl = ilvl;
        return label.labelBefore(rule, block, storycode::kParagraphEnd);
    }

    CFontArray fonts;
    XParamBlock block{};
    std::vector<LevelSpec> texts;  // the level texts, in the order filled
    ListLabel label;

private:
    void fill(XListLevel& level, LevelSpec& spec) {
        level.levelNfc = spec.format;
        level.levelStartAt = spec.start;
        level.levelFollow = kFollowNothing;
        level.levelText = spec.text.data();
        level.levelTextLength = static_cast<std::int32_t>(spec.text.size());
        if (spec.font != nullptr) level.levelForm.txtFontHAnsi = fontId(spec.font);
    }
};

TEST_F(ListLabelTest, NumbersCountInTheirLevelsFormats) {
    struct Case {
        const char* what;
        LevelSpec level;
        std::int32_t paragraphs;
        std::vector<std::u16string> expected;  // the last labels
    };
    const std::vector<Case> cases = {
        {"letters go on past z", {kLowerLetter, u"%1)", 25}, 4, {u"y)", u"z)", u"aa)", u"bb)"}},
        {"Roman numerals stop at 3999", {kUpperRoman, u"%1.", 3998}, 3, {u"MMMCMXCVIII.", u"MMMCMXCIX.", u"4000."}},
        {"zero-padded below ten", {kDecimalZero, u"%1", 9}, 2, {u"09", u"10"}},
        {"Symbol's bullet", {kBullet, u"\uF0B7", 1}, 1, {u"\u2022"}},
        {"a bullet of no known font by its Wingdings code", {kBullet, u"\uF0A7", 1}, 1, {u"\u25AA"}},
        {"the same code drawn from Symbol", {kBullet, u"\uF0A7", 1, "Symbol"}, 1, {u"\u2663"}},
        {"Symbol's bullet by its code", {kBullet, u"\u00B7", 1, "Symbol"}, 1, {u"\u2022"}},
        {"a Wingdings bullet", {kBullet, u"\uF0D8", 1, "Wingdings"}, 1, {u"\u27A2"}},
        {"a number's own text drawn from Symbol", {kDecimal, u"%1\u00AE", 3, "Symbol"}, 1, {u"3\u2192"}},
    };
    for (const auto& item : cases) {
        define({item.level});
        label.reset();
        const std::vector<std::u16string> all = labelsAt(std::vector<std::int16_t>(item.paragraphs, 0));
        EXPECT_EQ(std::vector<std::u16string>(all.end() - static_cast<std::ptrdiff_t>(item.expected.size()), all.end()),
                  item.expected)
            << item.what;
    }
}

// A second level starts over under each first-level item. A level skipped on the way down counts as
// used once, at its start, as if an item had stood there: the first-level item after second-level
// items that opened the list is its second.
TEST_F(ListLabelTest, DeeperLevelsStartOver) {
    define({{kDecimal, u"%1.", 5}, {kLowerLetter, u"%1.%2", 1}});
    EXPECT_EQ(labelsAt({1, 1, 0, 1, 0, 1}), (std::vector<std::u16string>{u"5.a", u"5.b", u"6.", u"6.a", u"7.", u"7.a"}));
}

// Word's count of skipped levels: an item two levels down leaves the level between used once, so the
// next item there is its second ("b." where a count of shown items gives "a."); a shallower item after
// deeper ones only goes on from the levels it shares with them.
TEST_F(ListLabelTest, ASkippedLevelCountsAsUsedOnce) {
    const std::vector<LevelSpec> levels = {{kDecimal, u"%1.", 1}, {kLowerLetter, u"%2.", 1}, {kUpperRoman, u"%3.", 1}};
    struct Case {
        const char* what;
        std::vector<std::int16_t> paragraphs;
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {"level 1 skipped under an item", {0, 2, 1, 0}, {u"1.", u"I.", u"b.", u"2."}},
        {"two levels skipped at the start", {2, 1, 0}, {u"I.", u"b.", u"2."}},
        {"skipped again under the next item", {0, 2, 0, 2, 1}, {u"1.", u"I.", u"2.", u"I.", u"b."}},
        {"no level skipped", {0, 1, 2, 1}, {u"1.", u"a.", u"I.", u"b."}},
    };
    for (const Case& c : cases) {
        define(levels);
        label.reset();
        EXPECT_EQ(labelsAt(c.paragraphs), c.expected) << c.what;
    }
}

// Runs in story order, each with its paragraph record: only the first run of a paragraph is labelled.
// A table row's end mark carries its row's last paragraph record (list and all) but is no paragraph:
// it neither shows a label nor counts, so the next row, a table in a cell and the paragraph after the
// table number on from the last listed paragraph.
TEST_F(ListLabelTest, ALabelBelongsToItsParagraphsFirstRunOnly) {
    define({{kDecimal, u"%1.", 1}});
    struct Run {
        const char* what;
        std::int32_t list;
        bool rowEnd;
        char16_t lastUnit;
        std::u16string expected;
    };
    const Run runs[] = {
        {"a paragraph's first run", 1, false, u'x', u"1."},
        {"its later run", 1, false, storycode::kParagraphEnd, u""},
        {"a cell's paragraph", 1, false, storycode::kCellEnd, u"2."},
        {"the row's last cell, its end mark apart", 1, false, u'x', u"3."},
        {"", 1, false, storycode::kCellEnd, u""},
        {"the row's end mark", 1, true, storycode::kCellEnd, u""},
        {"the next row's first paragraph", 0, false, storycode::kCellEnd, u""},
        {"a table in the next cell", 1, false, storycode::kCellEnd, u"4."},
        {"the inner row's end mark", 1, true, storycode::kCellEnd, u""},
        {"the outer cell's paragraph after the inner table", 1, false, storycode::kCellEnd, u"5."},
        {"the outer row's end mark", 1, true, storycode::kCellEnd, u""},
        {"the paragraph after the table", 0, false, storycode::kParagraphEnd, u""},
        {"the list again", 1, false, storycode::kParagraphEnd, u"6."},
        {"a list that is not defined", 2, false, storycode::kParagraphEnd, u""},
    };
    for (const Run& run : runs) {
        XRule rule{};
        rule.level.ls = run.list;
        rule.lastCellOfRow = run.rowEnd ? 1 : 0;
        EXPECT_EQ(label.labelBefore(rule, block, run.lastUnit), run.expected) << run.what;
    }
}

// The numbers of one definition share its counts: a list goes on from number to number. A start
// override numbers its level afresh at its number's first paragraph only, and the numbers that follow
// go on from there; a replaced level shows its own format in the shared count. Two definitions count
// apart however their paragraphs interleave.
TEST_F(ListLabelTest, TheNumbersOfOneDefinitionCountOn) {
    const std::vector<std::vector<LevelSpec>> definitions = {
        {{kDecimal, u"%1.", 1}, {kLowerLetter, u"%2)", 1}},  // 7
        {{kUpperRoman, u"%1.", 1}},                           // 8
    };
    const std::vector<NumberSpec> numbers = {
        {1, 7},
        {2, 7},
        {3, 7, {{0, 1}}},
        {4, 8},
        {5, 8},
        {6, 7, {{1, 5}}},
        {7, 7, {{0, 10}}},
        {8, 7, {}, {{1, {kUpperRoman, u"(%2)", 1}}}},
        {9, 99},  // a number of a definition that is missing
    };
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, std::int16_t>> paragraphs;  // (number, level)
        std::vector<std::u16string> expected;
    };
    const Case cases[] = {
        {"a second number goes on", {{1, 0}, {1, 0}, {2, 0}, {2, 0}}, {u"1.", u"2.", u"3.", u"4."}},
        {"a start override restarts at its first paragraph only",
         {{1, 0}, {1, 0}, {1, 0}, {3, 0}, {3, 0}, {1, 0}, {2, 0}},
         {u"1.", u"2.", u"3.", u"1.", u"2.", u"3.", u"4."}},
        {"two definitions interleaved", {{1, 0}, {4, 0}, {2, 0}, {5, 0}, {1, 0}, {4, 0}},
         {u"1.", u"I.", u"2.", u"II.", u"3.", u"III."}},
        {"a start override on the second level", {{1, 0}, {6, 1}, {6, 1}, {1, 1}, {2, 0}, {6, 1}},
         {u"1.", u"e)", u"f)", u"g)", u"2.", u"e)"}},
        // The restarted level is skipped by the number's first paragraph: it counts as used at its start.
        {"a first paragraph under the restarted level", {{1, 0}, {7, 1}, {7, 0}, {1, 0}},
         {u"1.", u"a)", u"11.", u"12."}},
        {"a replaced level in the shared count", {{1, 0}, {1, 1}, {8, 1}, {1, 1}},
         {u"1.", u"a)", u"(II)", u"c)"}},
        {"a number whose definition is missing", {{9, 0}, {1, 0}}, {u"", u"1."}},
    };
    for (const Case& c : cases) {
        defineLists(definitions, numbers);
        label.reset();
        std::vector<std::u16string> labels;
        for (const auto& [number, level] : c.paragraphs) labels.push_back(labelOf(number, level));
        EXPECT_EQ(labels, c.expected) << c.what;
    }
}

// Word 2003 brings each paragraph's number text ready-made, with the font it is drawn in.
TEST_F(ListLabelTest, ReadyMadeTextInTheSymbolFontShowsItsCharacters) {
    define({{kBullet, u"\uF0B7", 1}});
    struct Case {
        const char* what;
        std::u16string text;
        const char* font;
        std::u16string expected;
    };
    const Case cases[] = {
        {"Symbol's bullet", u"\uF0B7", "Symbol", u"\u2022"},
        {"a Symbol arrow by its code", u"\u00DE", "symbol", u"\u21D2"},
        {"a Wingdings bullet", u"\uF0A7", "Wingdings", u"\u25AA"},
        {"a number in a text font", u"4.", "Times New Roman", u"4."},
    };
    for (const Case& c : cases) {
        std::u16string text = c.text;
        XRule rule{};
        rule.level.ls = 1;
        rule.level.text = text.data();
        rule.level.textLength = static_cast<std::uint32_t>(text.size());
        std::snprintf(rule.level.font, sizeof rule.level.font, "%s", c.font);
        label.reset();
        EXPECT_EQ(label.labelBefore(rule, block, storycode::kParagraphEnd), c.expected) << c.what;
    }
}

}  // namespace
