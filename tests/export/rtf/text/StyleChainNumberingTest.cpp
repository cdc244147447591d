// Which paragraph styles number their paragraphs through their based-on chains, answered once per style:
// a chain's answer is its first numbering style's, a loop or a missing style ends it, and the answers
// follow the table they were given for.
#include "export/rtf/text/StyleChainNumbering.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/tables/CStyleArray.h"

namespace {

// A table whose style i (1-based) is based on bases[i - 1] and numbers when numbered[i - 1].
void fill(CStyleArray& table, const std::vector<std::int32_t>& bases, const std::vector<bool>& numbered) {
    for (std::size_t i = 0; i < bases.size(); ++i) {
        XStyle* style = newXStyle();
        style->styleBase = bases[i];
        style->styleRule.level.ls = numbered[i] ? 3 : 0;
        table.add(style);
    }
}

TEST(StyleChainNumbering, AChainAnswersWithItsFirstNumberingStyle) {
    CStyleArray table;
    // 1 numbers; 2 -> 1; 3 -> 2; 4 names no base; 5 -> 6 -> 5 (a loop); 7 -> 5 (into the loop);
    // 8 -> 99 (no such style); 9 -> 8 but numbers itself.
    fill(table, {-1, 1, 2, -1, 6, 5, 5, 99, 8}, {true, false, false, false, false, false, false, false, true});
    StyleChainNumbering numbering;
    const struct {
        std::int32_t tag;
        bool numbers;
    } cases[] = {{3, true}, {2, true}, {1, true}, {4, false}, {7, false}, {5, false}, {6, false},
                 {8, false}, {9, true}, {0, false}, {-1, false}, {10, false}};
    // Asked twice, so that the answers kept agree with those walked.
    for (int round = 0; round < 2; ++round) {
        for (const auto& c : cases) EXPECT_EQ(numbering.numbers(table, c.tag), c.numbers) << "style " << c.tag;
    }
}

// The deepest style of a long chain, then every style of it: each answered, the root's numbering found
// through all of them.
TEST(StyleChainNumbering, ALongChainIsAnsweredThroughout) {
    constexpr std::int32_t kStyles = 5000;
    std::vector<std::int32_t> bases(kStyles);
    std::vector<bool> numbered(kStyles, false);
    for (std::int32_t i = 0; i < kStyles; ++i) bases[static_cast<std::size_t>(i)] = i;  // style i + 1 on style i
    numbered[0] = true;
    CStyleArray table;
    fill(table, bases, numbered);
    StyleChainNumbering numbering;
    EXPECT_TRUE(numbering.numbers(table, kStyles));
    for (std::int32_t tag = 1; tag <= kStyles; ++tag) ASSERT_TRUE(numbering.numbers(table, tag)) << tag;
}

TEST(StyleChainNumbering, AnotherTableIsAnsweredAfresh) {
    CStyleArray numberingTable;
    fill(numberingTable, {-1}, {true});
    CStyleArray plainTable;
    fill(plainTable, {-1}, {false});
    StyleChainNumbering numbering;
    EXPECT_TRUE(numbering.numbers(numberingTable, 1));
    EXPECT_FALSE(numbering.numbers(plainTable, 1));
}

}  // namespace
