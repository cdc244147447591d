/*
 * Exercises the table-driven record writer through small records written into an in-memory element
 * tree. Most tests hand a record and its table to writeRecordRows and then compare the attribute
 * and child names found under the element, so order counts as much as presence. The rest check how
 * a child element is created and kept, how colours reach the parameter block, and how indexed key
 * names are built. The fixture supplies a fresh storage and element for each test; the first-run
 * helper makes its own pair for each change it tries.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "model/params/XParamBlock.h"
#include "model/records/RecordTables.h"
#include "model/records/RecordWriting.h"
#include "model/records/cell/XRow.h"
#include "model/records/character/XForm.h"
#include "model/records/section/XPage.h"
#include "model/storage/CStorage.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/storage/ElementTree.h"
#include "tests/model/storage/StorageTestSupport.h"

namespace {

using strings = std::vector<std::string>;

class RecordWritingTest : public ::testing::Test {
protected:
    // The element is built on this storage's root stream, so the storage has to be declared first:
    // members are constructed in declaration order and destroyed in reverse.
    CStorage storage{nullptr, storagemode::kWrite};
    CStream element{storage.rootStream(), "Record", 1};
};

// The failure is armed for the first allocation and covers just the child's construction. The
// empty child list shows that a constructor that fails leaves no half-made FIELD node behind.
TEST_F(RecordWritingTest, AChildWhoseStreamCannotBeAllocatedFailsInTheStoryUnitAndAddsNoElement) {
    const CFail failure = storagetest::failureOf([&] {
        platform::ScopedAllocationFailure failing(1);
        ChildElement child(element, "FIELD");
    });
    EXPECT_EQ(failure.error, result::kOutOfMemory);
    EXPECT_STREQ(failure.fileName, "BStory");
    EXPECT_EQ(elementtree::childNames(element.getNode()), strings{});
}

TEST_F(RecordWritingTest, AChildStaysInTheDocumentAfterItsHolderIsGone) {
    {
        // The inner scope destroys the holder before the tree is read, so the node must belong to
        // the document and not to the ChildElement. The pattern supplies the key and the argument
        // its value: "width %d" with 5 becomes @width=5.
        ChildElement child(element, "COLUMNS");
        child->writeValues(nullptr, 0, "width %d", 5);
    }
    EXPECT_EQ(elementtree::treeLines(element.getNode()), (strings{"<Record>", "  <COLUMNS>", "    @width=5"}));
}

TEST_F(RecordWritingTest, AWholeRecordIgnoresItsChangeMask) {
    XPage page;
    initXPage(&page, 0);
    int handWritten = 0;
    // The false argument asks for the whole record, whatever its change bits say. The callback
    // just counts the hand-written row and writes nothing, which is why no COLUMNS child appears
    // among the expected names.
    writeRecordRows(element, kXPageTable, &page, false, [&](const FieldSpec&, CStream&, const void*) { ++handWritten; });
    EXPECT_EQ(elementtree::attributeNames(element.getNode()).size(), 40u);  // 3 head keys, 37 optional
    EXPECT_EQ(elementtree::childNames(element.getNode()),
              (strings{"FOOTNOTEFORMAT", "ENDNOTEFORMAT", "LINENUMBER", "PAGENUMBER"}));
    EXPECT_EQ(handWritten, 1);
}

// A story's first run, every change bit set, written against the fresh record: the head keys and, of the
// optional keys, exactly those whose values differ, in table order; each key of the table in turn, then
// the first and the last together.
template <typename Record>
void checkFirstRunKeys(const RecordTable& table, const Record& fresh) {
    // Holds positions in table.fields, not bit numbers. Head keys (kAlways) are left out because
    // they are written whether or not they differ, and rows stored as children are left out
    // because this check is about attributes.
    std::vector<std::size_t> optionalKeys;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldSpec& row = table.fields[i];
        if (row.storage == FieldStorage::kAttribute && row.bit != kAlways) optionalKeys.push_back(i);
    }
    // With two or more optional keys, front() and back() are valid and name different rows for the
    // combined case.
    ASSERT_GE(optionalKeys.size(), 2u);
    std::vector<std::vector<std::size_t>> changes;
    for (const std::size_t row : optionalKeys) changes.push_back({row});
    changes.push_back({optionalKeys.front(), optionalKeys.back()});
    for (const std::vector<std::size_t>& changed : changes) {
        SCOPED_TRACE(std::string(table.name) + " " + table.fields[changed.front()].name);
        Record record = fresh;
        // Adding one to the first byte is enough to make the field unequal, even at 255, where the
        // byte wraps to 0.
        for (const std::size_t row : changed) ++*static_cast<unsigned char*>(fieldAddress(table.fields[row], &record));
        // With every bit set the mask filters nothing, so any key that is missing was dropped by
        // the comparison with the fresh record.
        std::memset(&record, 0xFF, 8);  // the change mask, its first member
        strings expected;
        // The expectation comes from equalField over the whole table and not from the list of
        // changed rows, so it follows table order.
        for (const FieldSpec& row : table.fields) {
            if (row.storage != FieldStorage::kAttribute) continue;
            if (row.bit == kAlways || !equalField(row, &record, &fresh)) expected.push_back(row.key);
        }
        CStorage written(nullptr, storagemode::kWrite);
        CStream element(written.rootStream(), "Run", 1);
        // Passing the fresh record as the last argument turns on the comparison. Children equal to
        // their fresh counterpart must be left out too, hence the empty child list.
        writeRecordRows(element, table, &record, true, [](const FieldSpec&, CStream&, const void*) {}, &fresh);
        EXPECT_EQ(elementtree::attributeNames(element.getNode()), expected);
        EXPECT_EQ(elementtree::childNames(element.getNode()), strings{});
    }
}

TEST_F(RecordWritingTest, AFirstRunStoresItsHeadAndTheKeysThatDifferFromTheFreshRecord) {
    XForm form;
    initXForm(&form);
    checkFirstRunKeys(kXFormTable, form);
    XPage page;
    initXPage(&page, 0);
    checkFirstRunKeys(kXPageTable, page);
}

TEST_F(RecordWritingTest, HandWrittenRowsOfAChildsTableComeWithTheChildInTheirPlace) {
    XForm form;
    initXForm(&form);
    // Bits 37 and 38 select the FFDATA child and the cellStyle row that follows it. The callback
    // must see the child's own hand-written row first, with the child's stream and data, and then
    // the row of the outer record.
    setMaskBit(form.changeBits, 37);
    setMaskBit(form.changeBits, 38);
    strings seen;
    writeRecordRows(element, kXFormTable, &form, true, [&](const FieldSpec& row, CStream& where, const void* record) {
        seen.push_back(std::string(row.name) + " in " + elementtree::text(where.getNode()->name) +
                       (record == &form ? " of the record" : record != nullptr ? " of its form-field data" : ""));
        // The child's own keys are all written before its hand-written row.
        if (std::strcmp(row.name, "dd_listEntry") == 0) {
            EXPECT_EQ(elementtree::attributeNames(where.getNode()).size(), 16u);
        }
    });
    EXPECT_EQ(seen, (strings{"dd_listEntry in FFDATA of its form-field data", "cellStyle in Record of the record"}));
}

TEST_F(RecordWritingTest, AHandWrittenRowWithoutCodeStopsTheWalkWhereItStands) {
    XPage page;
    initXPage(&page, 0);
    std::memset(page.changeBits, 0xFF, sizeof page.changeBits);
    // No callback is passed although all bits are set, so the walk fails at the hand-written row
    // after bit 13. The 3 head keys and 14 optional keys written by then stay in the element.
    const CFail failure = storagetest::failureOf([&] { writeRecordRows(element, kXPageTable, &page, true); });
    EXPECT_EQ(failure.error, result::kNullObject);
    const strings names = elementtree::attributeNames(element.getNode());
    ASSERT_EQ(names.size(), 17u);  // the head keys and bits 0 to 13
    EXPECT_EQ(names.back(), "XPage_notEqualWidthColumns");
}

TEST_F(RecordWritingTest, ColoursFollowTheMembersOfTheRecordNotTheOrderOfItsKeys) {
    XTblBorders borders{};
    BorderSpec* inMemberOrder[] = {&borders.top, &borders.left, &borders.bottom, &borders.right, &borders.insideH, &borders.insideV};
    // Red runs from 1 to 6 in member order: top 1, left 2, bottom 3, right 4, then the inside
    // pair. Colours taken in key order would read 2, 4, 1, 3, 5, 6, so the two orders cannot be
    // confused.
    for (std::uint16_t i = 0; i < 6; ++i) inMemberOrder[i]->borderTint = {static_cast<std::uint16_t>(i + 1), 0, 0};
    writeRecordRows(element, kXTblBordersTable, &borders, false);
    EXPECT_EQ(elementtree::attributeNames(element.getNode()),
              (strings{"XTblBorders_left", "XTblBorders_right", "XTblBorders_top", "XTblBorders_bottom",
                       "XTblBorders_insideH", "XTblBorders_insideV"}));

    XParamBlock block{};
    initXParamBlock(nullptr, &block);
    registerRecordColors(kXTblBordersTable, &borders, false, &block);
    // A null block is accepted and adds nothing: the list checked below still holds six colours.
    registerRecordColors(kXTblBordersTable, &borders, false, nullptr);
    EXPECT_EQ(writertest::colourTexts(block), (strings{"r1g0b0", "r2g0b0", "r3g0b0", "r4g0b0", "r5g0b0", "r6g0b0"}));
    disposeXParamBlock(&block);
}

TEST_F(RecordWritingTest, IndexedNamesFillEveryPlaceOfTheirPattern) {
    EXPECT_STREQ(IndexedName("row%03d", 64).c_str(), "row064");
    // The doubled percent signs come out as a single one, so the result is itself a pattern, ready
    // to take the column's values. The index goes into both numbered places.
    EXPECT_STREQ(IndexedName("XColumn_columnWidth%02d %%d XColumn_columnSpace%02d %%d", 11).c_str(),
                 "XColumn_columnWidth11 %d XColumn_columnSpace11 %d");
    // The width is a minimum, so a longer number is written in full.
    EXPECT_STREQ(IndexedName("XTblGrid_columnRightPos%02d", -32768).c_str(), "XTblGrid_columnRightPos-32768");
}

// Names are written without the C library's formatter for the patterns' own forms: each must read as
// snprintf writes it, at the edges of widths and counts too, and other forms still go through it.
TEST_F(RecordWritingTest, IndexedNamesReadAsSnprintfWritesThem) {
    // The edges include numbers wider than their field (1000 in %03d), a sign that counts towards
    // the width (-7 gives -07), and a literal percent between two places (5 gives 5%05).
    const struct {
        const char* pattern;
        int index;
    } cases[] = {
        {"Form%07d", 0},          {"Form%07d", 1234567},   {"Form%07d", 12345678},  {"Picture%06d", 999999},
        {"tab%03d", 64},          {"row%03d", 1000},       {"LEVEL%03d", 8},        {"cell%d", 2147483647},
        {"%d%%%02d", 5},          {"key%09d", 7},          {"plain", 3},            {"x%5d", 12},
        {"neg%03d", -7},          {"hex%02x", 255},        {"", 1},
    };
    for (const auto& item : cases) {
        char expected[64];
        // The index is passed twice for patterns with two places; snprintf ignores arguments that
        // a pattern does not use.
        std::snprintf(expected, sizeof expected, item.pattern, item.index, item.index);
        EXPECT_STREQ(IndexedName(item.pattern, item.index).c_str(), expected) << item.pattern << " " << item.index;
    }
    // A name past the room is cut where the general formatter cuts it.
    const std::string longPattern = std::string(70, 'n') + "%03d";
    // The room is 63 characters and the terminator, so the 70 letters are cut to 63 and the number
    // never appears.
    char expected[64];
    std::snprintf(expected, sizeof expected, longPattern.c_str(), 5, 5);
    EXPECT_STREQ(IndexedName(longPattern.c_str(), 5).c_str(), expected);
}

}  // namespace
