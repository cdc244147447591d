/*
 * Reads named elements of one XML fixture with `readXPage` and compares the result with a record
 * built by hand. Each read starts from a copy of `previous`, whose column, footnote and line
 * number fields carry marked values, so a field the element leaves out must come back unchanged.
 * The expected record is therefore `previous` plus the values the element gives.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "model/records/ChangeMask.h"
#include "model/records/RecordTables.h"
#include "model/records/section/XPageReader.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/storage/StorageTestSupport.h"

namespace {

class XPageReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        initXPage(&previous, 1);
        // Each slot gets its own number, 100 to 111 for widths and 200 to 211 for spaces, so a
        // shifted slot or a swapped pair shows up in the comparison.
        for (int i = 0; i < kColumnSlots; ++i) {
            previous.columnWidth[i] = static_cast<std::int16_t>(100 + i);
            previous.columnSpace[i] = static_cast<std::int16_t>(200 + i);
        }
        previous.footnote.startAt = 9;
        std::strcpy(previous.footnote.separator, "previous");
        previous.lineNumber.countBy = 4;
    }

    XPage readRun(const char* name) {
        CStream element(runs.root(), name, 0);
        // Reading into a copy leaves `previous` intact, which lets one test read several runs and
        // still build its expectations from the same start.
        XPage page = previous;
        EXPECT_EQ(readXPage(&element, &page), 0) << name;
        return page;
    }

    void expectEqual(const XPage& actual, const XPage& expected) {
        EXPECT_TRUE(equalXPage(actual, expected)) << recordwalk::firstDifference(kXPageTable, &actual, &expected);
    }

    storagetest::FileStorage runs = storagetest::fixture("xpage-runs.xml");
    XPage previous;
};

TEST_F(XPageReaderTest, AHeadOnlyRunIsThePreviousRunWithANewHead) {
    XPage expected = previous;
    setChangeMaskNumber(expected.changeBits, 4);
    expected.uniqueBits = -2;
    expected.position = 0;
    expectEqual(readRun("HeadOnly"), expected);
}

TEST_F(XPageReaderTest, EveryChildIsReadAndEveryColumnPair) {
    XPage expected = previous;
    std::memset(expected.changeBits, 0xFF, sizeof expected.changeBits);
    expected.uniqueBits = 3;
    expected.position = 50;
    expected.columns = 2;
    expected.pageWidth = -1;
    expected.borderTop = {-1, -2, {3, 4, 5}, -6};
    expected.evenHeaderRef = -1;
    expected.firstFooterRef = 7;
    for (int i = 0; i < kColumnSlots; ++i) {
        // Signs alternate by slot: 1000, -1001, 1002 and so on, while the spaces run 0, -10, -20.
        expected.columnWidth[i] = static_cast<std::int16_t>((1000 + i) * (i % 2 == 1 ? -1 : 1));
        expected.columnSpace[i] = static_cast<std::int16_t>(-10 * i);
    }
    expected.lineNumber.hasLineNumber = 1;
    expected.lineNumber.countBy = 5;
    expected.lineNumber.fromText = -1;
    expected.pageNumber.format = 3;
    expected.pageNumber.startAt = -3;
    expected.footnote.format = 2;
    std::strcpy(expected.footnote.separator, "\xE2\x80\x94\xE2\x80\x94");
    expected.endnote.startAt = -4;
    std::strcpy(expected.endnote.separatorContinuous, "cont");
    expectEqual(readRun("Full"), expected);
}

TEST_F(XPageReaderTest, MissingKeysAndChildrenKeepTheirValues) {
    XPage columnZero = previous;
    setChangeMaskNumber(columnZero.changeBits, 1);
    columnZero.uniqueBits = 0;
    columnZero.position = 60;
    // Only slot 0 changes; slot 1 must still hold 101 and 201 from `previous`.
    columnZero.columnWidth[0] = 500;
    columnZero.columnSpace[0] = -20;
    expectEqual(readRun("ColumnZeroOnly"), columnZero);

    XPage endnoteOnly = previous;
    setChangeMaskNumber(endnoteOnly.changeBits, 1);
    endnoteOnly.uniqueBits = 0;
    endnoteOnly.position = 70;
    endnoteOnly.endnote.hasNotes = 0;
    // The footnote separator must stay "previous", which would expose a reader that mixes up the
    // two note formats.
    std::strcpy(endnoteOnly.endnote.separator, "end");
    expectEqual(readRun("EndnoteOnly"), endnoteOnly);
}

TEST_F(XPageReaderTest, AForeignSeparatorIsCutToItsFieldOnACharacterBoundary) {
    const XPage page = readRun("LongSeparator");
    std::string expected = "ab";
    // 2 + 126 * 2 makes 254 bytes. One more two-byte character would need 256, so a cut at 255
    // bytes would leave half a character.
    for (int i = 0; i < 126; ++i) expected += "\xC3\xA9";
    EXPECT_EQ(std::string(page.footnote.separator), expected);
    EXPECT_STREQ(page.footnote.separatorContinuous, previous.footnote.separatorContinuous);
}

TEST_F(XPageReaderTest, AFailureOfTheOwnKeysIsTheResultAndNothingIsRead) {
    // A stream without a node makes the very first keys fail, and the record must then equal its
    // starting state.
    CStream nothing(nullptr, nullptr, 0);
    XPage page = previous;
    EXPECT_EQ(readXPage(&nothing, &page), result::kOutOfMemory);
    EXPECT_TRUE(equalXPage(page, previous));
}

}  // namespace
