/*
 * Checks what `writeXPage` puts into an element and which border tints it adds to the colour table
 * in `block`. Most tests clear the change bits of a sample record, set the ones of interest, write
 * a new element through the fixture and inspect its keys, children and colours. The colour table
 * outlives a single write, so tests that compare several writes call `resetColours` in between.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "model/records/RecordTables.h"
#include "model/records/section/XPageReader.h"
#include "model/records/section/XPageWriter.h"
#include "model/storage/AttributeWriteFailure.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/records/RecordFilling.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/records/section/XPageSamples.h"
#include "tests/model/storage/ElementTree.h"

namespace {

using elementtree::attribute;
using elementtree::attributeNames;
using elementtree::childNames;
using recordfill::Kind;
using pagesample::freshPageAllBits;
using pagesample::samplePage;
using strings = std::vector<std::string>;
using writertest::bitRange;

class XPageWriterTest : public writertest::WriterTest {
protected:
    const xmlNode* write(const XPage& page, std::int16_t expectedResult = 0, XParamBlock* colours = nullptr) {
        elements.push_back(newElement("Page000"));
        // The result check does not end the test, so a caller that expects a failure can still
        // examine the partly written element.
        EXPECT_EQ(writeXPage(elements.back().get(), &page, colours == nullptr ? &block : colours), expectedResult);
        return elements.back()->getNode();
    }

    // Keeps each element alive until the test ends, because the nodes returned by `write` are used
    // after it returns. The pointers also keep the streams in place when the vector grows.
    std::vector<std::unique_ptr<CStream>> elements;
};

// ---- what the element holds ----

TEST_F(XPageWriterTest, BitsBeyondTheLastFieldChangeNothing) {
    XPage throughBit41 = samplePage();
    std::memset(throughBit41.changeBits, 0, sizeof throughBit41.changeBits);
    for (int bit = 0; bit <= 41; ++bit) setMaskBit(throughBit41.changeBits, bit);
    strings lines = elementtree::treeLines(write(throughBit41));
    // Must be taken before the reset below, since the second write uses the same `block`.
    const strings colors = writertest::colourTexts(block);

    resetColours();
    strings allLines = elementtree::treeLines(write(samplePage()));
    // 212205744160767 is 0xC0FFFFFFFFFF: five full bytes for bits 0 to 39, and 0xC0 for bits 40
    // and 41, which are the high bits of the sixth byte. The other value is 64 set bits.
    ASSERT_EQ(lines[1], "  @XPage_changeBits=212205744160767");
    ASSERT_EQ(allLines[1], "  @XPage_changeBits=18446744073709551615");
    // The mask line is the one place where the two elements may differ. The assertions above make
    // sure that index 1 really is that line before it is erased.
    lines.erase(lines.begin() + 1);
    allLines.erase(allLines.begin() + 1);
    EXPECT_EQ(allLines, lines);
    EXPECT_EQ(writertest::colourTexts(block), colors);
}

TEST_F(XPageWriterTest, TheColumnListHoldsAllTwelveSlotsWhateverTheColumnCount) {
    // 13 is one more than the slots and 32767 is the 16-bit maximum; neither may lengthen the
    // list, and 0 may not shorten it.
    for (const std::int16_t columns : {std::int16_t{0}, std::int16_t{1}, std::int16_t{13}, std::int16_t{32767}}) {
        SCOPED_TRACE(columns);
        XPage page = samplePage();
        page.columns = columns;
        page.notEqualWidthColumns = 0;
        const xmlNode* element = write(page);
        EXPECT_EQ(attribute(element, "XPage_columns"), std::to_string(columns));
        const xmlNode* list = elementtree::child(element, "COLUMNS");
        ASSERT_NE(list, nullptr);
        std::vector<std::pair<std::string, std::string>> expected;
        for (int i = 0; i < kColumnSlots; ++i) {
            char width[32];
            char space[32];
            // The index is padded to two digits, so slot 3 is `XColumn_columnWidth03`. Comparing
            // vectors also fixes the order: width, then space, slot by slot.
            std::snprintf(width, sizeof width, "XColumn_columnWidth%02d", i);
            std::snprintf(space, sizeof space, "XColumn_columnSpace%02d", i);
            expected.emplace_back(width, std::to_string(page.columnWidth[i]));
            expected.emplace_back(space, std::to_string(page.columnSpace[i]));
        }
        EXPECT_EQ(elementtree::attributes(list), expected);
    }
}

// ---- colours ----

struct BorderTintCase {
    const char* title;
    std::vector<int> bits;
    // Adjusts the sample before writing; null leaves it as it is. A plain function pointer
    // suffices because the lambdas capture nothing.
    void (*change)(XPage&);
    strings colors;
};

TEST_F(XPageWriterTest, TheTintsOfTheWrittenBorderSidesEnterTheTableTopLeftBottomRight) {
    const BorderTintCase cases[] = {
        {"all four sides", bitRange(25, 29), nullptr, {"r65535g0b0", "r0g65535b0", "r0g0b0", "r0g0b65535"}},
        {"every bit", bitRange(0, 63), nullptr, {"r65535g0b0", "r0g65535b0", "r0g0b0", "r0g0b65535"}},
        {"the automatic colour and a repeated one", bitRange(26, 29),
         [](XPage& page) {
             // The automatic colour adds no entry, and the right side repeats the green of the
             // left, so four sides shrink to two entries or, with only green and black left,
             // exactly the list below.
             page.borderTop.borderTint = kAutoColor;
             page.borderRight.borderTint = page.borderLeft.borderTint;
         },
         {"r0g65535b0", "r0g0b0"}},
        {"bottom and right, then top", {28, 29, 26}, [](XPage& page) { page.borderTop.borderTint = {5, 5, 5}; },
         {"r5g5b5", "r0g0b0", "r0g0b65535"}},
        {"the empty border of a fresh record", {27}, [](XPage& page) { page = freshPageAllBits(); }, {"r0g0b0"}},
        {"the border type alone", {25}, nullptr, {}},
        {"everything but the sides", bitRange(0, 25), nullptr, {}},
    };
    for (const BorderTintCase& test : cases) {
        SCOPED_TRACE(test.title);
        resetColours();
        XPage page = samplePage();
        // Has to run before the mask is cleared: the fresh record case replaces the whole page,
        // change bits included, and would otherwise bring all bits back.
        if (test.change != nullptr) test.change(page);
        std::memset(page.changeBits, 0, sizeof page.changeBits);
        // The mask keeps no order, so bits given as 28, 29, 26 still put the top tint first.
        for (int bit : test.bits) setMaskBit(page.changeBits, bit);
        write(page);
        EXPECT_EQ(writertest::colourTexts(block), test.colors);
    }
}

// ---- failures ----

TEST_F(XPageWriterTest, AFailureAtABorderKeyKeepsTheKeysAndChildrenBeforeIt) {
    XPage page = samplePage();
    std::memset(page.changeBits, 0, sizeof page.changeBits);
    for (const int bit : {14, 21, 25, 26, 27, 33, 34, 41}) setMaskBit(page.changeBits, bit);
    // The head keys, a width and a space key per column slot, the 8 footnote keys, the border type and the top side.
    ScopedAttributeWriteFailure failure(3 + 2 * kColumnSlots + 8 + 2 + 1);
    const xmlNode* element = write(page, result::kOutOfMemory);
    EXPECT_EQ(attributeNames(element),
              (strings{"XPage_changeBits", "XPage_uniqueBits", "XPage_position", "XPage_borderType", "XPage_borderTop"}));
    EXPECT_EQ(childNames(element), (strings{"COLUMNS", "FOOTNOTEFORMAT"}));
    // The top side was written with a red tint, yet a failed write must leave no colour behind.
    EXPECT_EQ(block.colors->getCount(), 0);
}

}  // namespace
