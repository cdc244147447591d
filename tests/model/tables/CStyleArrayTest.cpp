#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "model/tables/CStyleArray.h"
#include "platform/process/AllocationFailure.h"

namespace {

XStyle* styleNamed(const char* name) {
    XStyle* style = newXStyle();
    std::strcpy(style->styleName, name);
    return style;
}

void giveSubStyles(XStyle* style, int count) {
    for (int i = 0; i < count; ++i) style->subStyles[i] = styleNamed("sub");
    style->styleSubCount = static_cast<std::int16_t>(count);
}

// The table keeps the styles in the order given, reads each back as it was given (its sub-styles the
// same ones), and releases them, with their sub-styles at any depth, when it goes (the sanitizer build
// checks that nothing leaks or is freed twice).
TEST(CStyleArray, TheTableOwnsItsStylesAndTheirSubStyles) {
    CStyleArray styles;
    XStyle* table = styleNamed("Table Grid");
    giveSubStyles(table, 4);
    giveSubStyles(table->subStyles[2], 2);
    table->styleRule.tabs.tabs = 1;
    table->styleRule.tabs.tab[kMaxTabs - 1].tabIndent = 1440;
    table->styleForm.txtSize = 24;
    table->stylePage.pageWidth = 12240;
    const XStyle given = *table;
    styles.add(styleNamed("Normal"));
    styles.add(table);
    EXPECT_EQ(styles.getCount(), 2);
    EXPECT_STREQ(styles.get(1)->styleName, "Normal");
    ASSERT_NE(styles.get(2), nullptr);
    EXPECT_TRUE(equalXStyle(*styles.get(2), given));
    EXPECT_EQ(styles.get(2)->subStyles[2]->styleSubCount, 2);
    EXPECT_EQ(styles.get(0), nullptr);
    EXPECT_EQ(styles.get(3), nullptr);
}

// A style read stays whole while its reader holds it, however many styles are read after it: the table
// keeps only the last few unpacked, and a reader walking a chain of styles holds the earlier ones.
TEST(CStyleArray, AStyleReadStaysWholeWhileItIsHeld) {
    CStyleArray styles;
    constexpr int kStyles = 60;
    for (int i = 1; i <= kStyles; ++i) {
        XStyle* style = styleNamed(("Style " + std::to_string(i)).c_str());
        style->styleIndx = i;
        styles.add(style);
    }
    const StyleRecord first = styles.get(1);
    for (int round = 0; round < 3; ++round)
        for (int i = kStyles; i >= 1; --i) EXPECT_EQ(styles.get(i)->styleIndx, i);
    EXPECT_STREQ(first->styleName, "Style 1");
    EXPECT_EQ(first->styleIndx, 1);
}

// A chain walked style by style, again and again, longer than the styles kept by default: once the walk
// says how long it is, the second walk finds every style of it still unpacked, even those its reader holds.
TEST(CStyleArray, AChainLongerThanTheStylesKeptStaysUnpackedForTheNextWalk) {
    CStyleArray styles;
    constexpr int kChain = 40;
    static_assert(kChain > CStyleArray::kUnpackedKept && kChain < CStyleArray::kMostUnpackedKept);
    for (int i = 1; i <= kChain; ++i) {
        XStyle* style = styleNamed(("Style " + std::to_string(i)).c_str());
        style->styleIndx = i;
        styles.add(style);
    }
    styles.keepUnpacked(kChain);
    std::vector<StyleRecord> firstWalk;
    for (int i = kChain; i >= 1; --i) firstWalk.push_back(styles.get(i));
    for (int i = kChain; i >= 1; --i) {
        const StyleRecord again = styles.get(i);
        EXPECT_EQ(again.get(), firstWalk[static_cast<std::size_t>(kChain - i)].get()) << "style " << i;
        EXPECT_EQ(again->styleIndx, i);
    }
}

TEST(CStyleArray, ANullStyleIsRefusedWith22) {
    CStyleArray styles;
    try {
        styles.add(nullptr);
        FAIL() << "a null style was taken";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, 22);
    }
    EXPECT_EQ(styles.getCount(), 0);
}

// A style handed over is the table's even when there is no room for it: it is released, not leaked.
TEST(CStyleArray, AStyleThatCannotBeAppendedIsReleased) {
    CStyleArray styles;
    for (int i = 0; i < 24; ++i) styles.add(newXStyle());
    XStyle* extra = styleNamed("extra");
    giveSubStyles(extra, 1);
    platform::failNthAllocation(1);
    EXPECT_THROW(styles.add(extra), CFail);
    platform::disarmAllocationFailure();
    EXPECT_EQ(styles.getCount(), 24);
}

struct SubCountCase {
    std::int16_t stored;
    std::int32_t used;
};

// Only the first 0 to 9 entries count, whatever the record claims.
TEST(XStyle, TheSubStyleCountIsTakenWithinTheRecord) {
    const SubCountCase cases[] = {{-3, 0}, {0, 0}, {4, 4}, {13, 13}, {14, 13}, {32767, 13}};
    for (const auto& c : cases) {
        XStyle style{};
        style.styleSubCount = c.stored;
        EXPECT_EQ(subStyleCount(style), c.used) << c.stored;
    }
}

// A sub-style that stands in a style twice, or points back up to its own parent, is released once.
TEST(XStyle, RepeatedAndCyclicSubStylesAreReleasedOnce) {
    XStyle* style = styleNamed("outer");
    XStyle* shared = styleNamed("shared");
    style->subStyles[0] = shared;
    style->subStyles[1] = shared;
    style->subStyles[2] = style;
    style->styleSubCount = 3;
    shared->subStyles[0] = style;
    shared->subStyles[1] = shared;
    shared->styleSubCount = 2;
    disposeXStyle(style);
    EXPECT_EQ(style, nullptr);
    XStyle* none = nullptr;
    disposeXStyle(none);
}

// Sub-styles nested deeper than any document goes are not walked; the walk ends instead of recursing on.
TEST(XStyle, DisposalOfADeepChainEnds) {
    XStyle* top = styleNamed("0");
    XStyle* at = top;
    for (int depth = 1; depth < kMaxStyleDepth; ++depth) {
        giveSubStyles(at, 1);
        at = at->subStyles[0];
    }
    disposeXStyle(top);  // exactly kMaxStyleDepth levels: all of them are released
    EXPECT_EQ(top, nullptr);
}

}  // namespace
