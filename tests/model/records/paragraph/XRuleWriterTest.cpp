/*
 * Writes XRule records into storage elements and checks the stored keys and children, what the
 * reader makes of them, the colours offered to the parameter block, and the state left by a
 * failure. The change mask of a record decides what is stored. Round trips read an element back
 * over a record with other contents, so a member that was stored can be told from one that was
 * not. Failure tests write the record whole, then make one write or allocation fail and expect the
 * beginning of the whole trail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "foundation/memory/Memory.h"
#include "model/params/ParamBlockTables.h"
#include "model/records/ChangeMask.h"
#include "model/records/RecordTables.h"
#include "model/records/paragraph/XRuleReader.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/storage/AttributeWriteFailure.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/records/RecordFilling.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/storage/ElementTree.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using elementtree::attribute;
using elementtree::attributeNames;
using elementtree::child;
using elementtree::childNames;
using elementtree::countOf;
using elementtree::placeOfNth;
using elementtree::startOf;
using recordfill::Kind;
using writertest::colourTexts;

// Replaces the mask: bits set earlier are cleared, so exactly the listed fields are marked.
void setBits(XRule& rule, std::initializer_list<int> bits) {
    std::memset(rule.changeBits, 0, sizeof rule.changeBits);
    for (int bit : bits) setMaskBit(rule.changeBits, bit);
}

// Four units: a bullet, a blank, an a and an e with an acute accent. Records point at this array
// without owning it, so it must not be freed through them.
char16_t gLevelText[] = u"\u2022 a\u00E9";

// A record whose stored members all hold values of the kind, with counts inside the arrays and a level
// text, every change bit set.
XRule filledRule(Kind kind, std::int16_t tabs, std::int16_t columns, std::int16_t cells) {
    XRule rule;
    initXRule(&rule);
    // Filling writes to the members named in the table, so the counts, masks and level text that
    // must hold set values are assigned after it.
    recordfill::fillRecord(kXRuleTable, &rule, kind);
    rule.tabs.tabs = tabs;
    rule.rows.grid.numOfColumns = columns;
    rule.rows.rows = cells;
    setChangeMaskNumber(rule.rows.changeBits, 0x0123456789ABCDEFull);
    rule.level.text = gLevelText;
    rule.level.textLength = 4;
    writertest::setAllChangeBits(rule.changeBits);
    return rule;
}

// Adds the eight colours of a cell in the order a write offers them: the six borders, then the
// shading's tint and fill. Tests compare the colour table as a sequence, so this order matters.
void appendCellColours(std::vector<RGBColor>& colours, const XRow& cell) {
    const XTblBorders& b = cell.tcBorders;
    for (const BorderSpec* border : {&b.top, &b.left, &b.bottom, &b.right, &b.insideH, &b.insideV})
        colours.push_back(border->borderTint);
    colours.push_back(cell.shd.patternTint);
    colours.push_back(cell.shd.patternFill);
}

// Rule elements in a storage in memory, and a parameter block for the colours.
class XRuleWriterTest : public writertest::WriterTest {
protected:
    // A new run element with the rule written into it.
    xmlNode* written(const XRule& rule, XParamBlock* colours = nullptr, std::int16_t expected = 0) {
        // The stream ends with this call, while callers go on to use the node; it lives on in the
        // fixture's storage.
        CStream element(storage.rootStream(), "Rule000", 1);
        EXPECT_EQ(writeXRule(&element, &rule, colours), expected);
        return element.getNode();
    }
};

// ---- a table story ----

// The record of the run that ends row `row` (0 or 1) of a table of three cells on a grid of 1440, 1440
// and 2880 twips, indented to the left, with a top border and borders and margins of each cell.
XRule tableRowEnd(int row) {
    XRule rule;
    initXRule(&rule);
    rule.cellOfRow = 1;
    rule.lastCellOfRow = 1;
    XRows& rows = rule.rows;
    rows.grid.numOfColumns = 3;
    // Right edges are running sums of the cell widths below: 1440, 1440 + 1440 = 2880, 2880 + 2880
    // = 5760, which is also the table width.
    rows.grid.columnRightPos[0] = 1440;
    rows.grid.columnRightPos[1] = 2880;
    rows.grid.columnRightPos[2] = 5760;
    rows.tblW = {kWidthTwips, 5760};
    rows.tblInd = {kWidthTwips, -360};
    rows.tblBorders.top = {10, 1, {0, 0, 0}, 0};
    rows.tblCellMar.left = {kWidthTwips, 108};
    rows.tblCellMar.right = {kWidthTwips, 108};
    rows.rows = 3;
    const std::int32_t widths[] = {1440, 1440, 2880};
    for (int i = 0; i < 3; ++i) {
        XRow& cell = rows.cells[i];
        cell = kDefaultCell;
        cell.tcW = {kWidthTwips, widths[i]};
        cell.gridSpan = 1;
        // The values depend on the cell and the row, so cells that change places show: cell 2 has
        // a left border of 6 with red 200, and in row 1 its top margin is 20 * 2 + 1 = 41.
        cell.tcBorders.left = {static_cast<std::int16_t>(4 + i), 1, {static_cast<std::uint16_t>(100 * i), 0, 0}, 0};
        cell.tcBorders.bottom = {8, 3, {0, static_cast<std::uint16_t>(200 + row), 0}, 2};
        cell.tcBorders.insideV = {-1, -1, {0, 0, 0}, -1};
        cell.tcMar.top = {kWidthTwips, static_cast<std::int32_t>(20 * i + row)};
        cell.tcMar.right = {kWidthPercent, 250};
        cell.vAlign = static_cast<std::int16_t>(i);
    }
    if (row == 1) {
        rows.trHeight = {kHeightExact, 400};
        rows.cells[1].vmerge = 2;
        rows.cells[2].shd = {1, {0, 0, 65535}, {65535, 65535, 0}};
    }
    return rule;
}

TEST_F(XRuleWriterTest, ATwoRowTableReadsBackCellByCellFromASavedStorage) {
    XRule first = tableRowEnd(0);
    writertest::setAllChangeBits(first.changeBits);  // the first run of a story
    XRule second = tableRowEnd(1);
    // Starts from an empty mask, so that the bits left after markFieldChanges are those of fields
    // that differ from the first run.
    std::memset(second.changeBits, 0, sizeof second.changeBits);
    ASSERT_TRUE(markFieldChanges(kXRuleTable, &second, &first));
    // Bit 45 is the row set's; without it the second row would not be stored and would read back
    // as the first.
    ASSERT_EQ(testMaskBit(second.changeBits, 45), 1);

    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("table.xml");
    {
        // The inner block ends the writing storage before the same path is opened for reading.
        storagetest::FileStorage story(path, storagemode::kWrite);
        CStream rules(story.root(), "RULE", 1);
        CStream run0(&rules, "Rule000", 1);
        ASSERT_EQ(writeXRule(&run0, &first, &block), 0);
        CStream run1(&rules, "Rule001", 1);
        ASSERT_EQ(writeXRule(&run1, &second, &block), 0);
        EXPECT_EQ(attribute(child(run0.getNode(), "ROWSARRAY"), "XRows_tblInd"), "t3w-360");
        ASSERT_EQ(story.storage->save(), 0);
    }
    storagetest::FileStorage story(path, storagemode::kRead);
    CStream rules(story.root(), "RULE", 0);
    XRule read[2];
    initXRule(&read[0]);
    CStream run0(&rules, "Rule000", 0);
    ASSERT_EQ(readXRule(&run0, &read[0]), 0);
    // The second run stores just its changes, so it is read over the first; on a new record, the
    // unmarked members would be missing.
    read[1] = read[0];
    CStream run1(&rules, "Rule001", 0);
    ASSERT_EQ(readXRule(&run1, &read[1]), 0);

    const XRule* writtenRows[] = {&first, &second};
    for (int row = 0; row < 2; ++row) {
        const XRows& want = writtenRows[row]->rows;
        const XRows& have = read[row].rows;
        ASSERT_EQ(have.rows, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(equalXRow(have.cells[i], want.cells[i]))
                << "row " << row << " cell " << i << ": " << recordwalk::firstDifference(kXRowTable, &have.cells[i], &want.cells[i]);
        EXPECT_TRUE(equalXRows(have, want)) << "row " << row << ": " << recordwalk::firstDifference(kXRowsTable, &have, &want);
        EXPECT_TRUE(equalXRule(read[row], *writtenRows[row]))
            << "row " << row << ": " << recordwalk::firstDifference(kXRuleTable, &read[row], writtenRows[row]);
    }
}

// A table whose rows take turns between two row sets stores the first again when it comes back; in a run
// list kept as an image, that row set is copied from the element it was first stored in. The storage
// saves the same document as one whose run elements are the library's (where every row set is written
// key by key), the cells' colours are offered as a write offers them, and every attribute write of the
// record can still be made to fail (a test counting the writes gets the row set written key by key).
TEST_F(XRuleWriterTest, ARowSetStoredAgainInOneListSavesAsWrittenAgainAndOffersItsColours) {
    XRule rows[2] = {tableRowEnd(0), tableRowEnd(1)};
    // Every run marks its row set, so runs 2, 3 and 4 store one that the list already holds: 2 and
    // 4 that of run 0, 3 that of run 1.
    for (XRule& rule : rows) writertest::setAllChangeBits(rule.changeBits);
    const int order[] = {0, 1, 0, 1, 0};
    const auto writeTable = [&](CStorage& into, bool asImage, std::vector<std::vector<std::string>>* colours) {
        CStream list(into.rootStream(), "RULE", 1);
        if (asImage) list.keepAsImage();
        // Without this check the test could compare two documents made the same way.
        ASSERT_EQ(list.getImage() != nullptr, asImage);
        for (std::uint32_t i = 0; i < std::size(order); ++i) {
            // Colours enter the table once, so a table kept from earlier runs would hide whether a
            // repeated row set still offers its own.
            resetColours();
            CStream run(&list, NumberedChild{"Rule", i, 3});
            ASSERT_EQ(writeXRule(&run, &rows[order[i]], &block), 0);
            if (colours != nullptr) colours->push_back(colourTexts(block));
        }
    };
    CStorage library{nullptr, storagemode::kWrite};
    std::vector<std::vector<std::string>> libraryColours;
    writeTable(library, false, &libraryColours);
    CStorage images{nullptr, storagemode::kWrite};
    std::vector<std::vector<std::string>> imageColours;
    writeTable(images, true, &imageColours);
    EXPECT_EQ(storagetest::documentText(images), storagetest::documentText(library));
    EXPECT_EQ(imageColours, libraryColours);
    EXPECT_EQ(imageColours[2], imageColours[0]);

    // The writes of one record of the table, counted in a list of its own.
    std::int64_t writes = 0;
    {
        CStorage counted{nullptr, storagemode::kWrite};
        CStream list(counted.rootStream(), "RULE", 1);
        list.keepAsImage();
        CStream run(&list, NumberedChild{"Rule", 0, 3});
        // The limit lies beyond reach, so nothing fails and the writes are merely counted. The
        // count is read before the scope ends.
        ScopedAttributeWriteFailure counting(INT64_MAX);
        ASSERT_EQ(writeXRule(&run, &rows[0], &block), 0);
        writes = attributeWritesCountedSinceArmed();
    }
    ASSERT_GT(writes, 10);
    for (std::int64_t k = 1; k <= writes; ++k) {
        SCOPED_TRACE("failing write " + std::to_string(k));
        CStorage failing{nullptr, storagemode::kWrite};
        CStream list(failing.rootStream(), "RULE", 1);
        list.keepAsImage();
        CStream first(&list, NumberedChild{"Rule", 0, 3});
        ASSERT_EQ(writeXRule(&first, &rows[0], &block), 0);
        CStream second(&list, NumberedChild{"Rule", 1, 3});
        ASSERT_EQ(writeXRule(&second, &rows[1], &block), 0);
        CStream third(&list, NumberedChild{"Rule", 2, 3});
        // Armed after the first two runs are written, so k counts within the third, which repeats
        // the first row set. If that set were copied here instead of written key by key, fewer
        // writes would be counted and a late k would give 0 instead of the error.
        ScopedAttributeWriteFailure failure(k);
        EXPECT_EQ(writeXRule(&third, &rows[0], &block), result::kOutOfMemory);
    }
}

// A row set is stored as what differs from the fresh row set, so a row at the fresh values is a bare
// element; each stored row set is read whole, on top of the fresh one, whatever the run before held (but
// for the columns and cells past its counts, which no row set stores).
TEST_F(XRuleWriterTest, ARowSetStoresWhatDiffersFromTheFreshOneAndReadsBackWhole) {
    XRule fresh;
    initXRule(&fresh);
    // Takes the place of the row set that initXRule gives, which differs from the fresh one, as
    // the DEFROW stored for the row end below shows.
    fresh.rows = freshRowSet();
    fresh.cellOfRow = 1;
    XRule rowEnd = tableRowEnd(1);
    XRule afterRow;
    initXRule(&afterRow);  // the next paragraph, whose row set is the record's starting one
    afterRow.cellOfRow = 1;
    XRule runs[] = {fresh, rowEnd, afterRow};
    for (XRule& run : runs) writertest::setAllChangeBits(run.changeBits);

    std::vector<std::unique_ptr<CStream>> written;
    for (int i = 0; i < 3; ++i) {
        written.push_back(newElement(("Rule00" + std::to_string(i)).c_str()));
        ASSERT_EQ(writeXRule(written.back().get(), &runs[i], nullptr), 0) << i;
    }
    const xmlNode* bare = child(written[0]->getNode(), "ROWSARRAY");
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(attributeNames(bare).empty());
    EXPECT_TRUE(childNames(bare).empty());
    // The row end keeps its grid, its borders and margins and its cells (the default cell with the
    // borders that the starting record gives it), and none of the placement it leaves at 0.
    const xmlNode* row = child(written[1]->getNode(), "ROWSARRAY");
    EXPECT_EQ(childNames(row),
              (std::vector<std::string>{"TBLGRID", "TBLBORDERS", "TBLCELLMAR", "DEFROW", "row000", "row001", "row002"}));

    XRule read;
    // The same record is read into three times and not reset, so each row set is read over what
    // the one before left.
    initXRule(&read);
    for (int i = 0; i < 3; ++i) {
        // The columns and cells past the counts are never stored: they keep what the record held.
        XRows expected = runs[i].rows;
        // Worked out before the read, while the record still holds the old entries. For the row
        // end with its 3 columns and 3 cells, entries 3 and up come from there.
        for (int c = expected.grid.numOfColumns; c < kMaxGridColumns; ++c)
            expected.grid.columnRightPos[c] = read.rows.grid.columnRightPos[c];
        for (int c = expected.rows; c < kMaxRowCells; ++c) expected.cells[c] = read.rows.cells[c];
        ASSERT_EQ(readXRule(written[i].get(), &read), 0) << i;
        EXPECT_TRUE(equalXRows(read.rows, expected))
            << i << ": " << recordwalk::firstDifference(kXRowsTable, &read.rows, &expected);
    }
}

// ---- list texts and tab stops ----

struct ListTextCase {
    const char* title;
    const char16_t* text;  // null: none
    std::uint32_t length;
};

TEST_F(XRuleWriterTest, ListTextsReadBackWithEveryUnitAndAnEmptyOneClearsThePrevious) {
    static const char16_t spaced[] = u"1.\u00A0a b";
    // Ten units: the character above U+FFFF takes two of them.
    static const char16_t wide[] = u"\u00E9 \u20AC\U0001F600\u4E2D%+&<";
    static const char16_t bullet[] = u"\u2022";
    const ListTextCase cases[] = {
        {"a blank and a no-break space", spaced, 6},
        {"non-ASCII, a surrogate pair and characters that need escaping", wide, 10},
        {"no text after a text", nullptr, 0},
        {"a bullet", bullet, 1},
        {"a text of length 0 after a text", bullet, 0},
    };
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("levels.xml");
    {
        storagetest::FileStorage story(path, storagemode::kWrite);
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            XRule rule;
            initXRule(&rule);
            // Bit 43 marks the level, the one field these runs store besides the head.
            setBits(rule, {43});
            rule.level.ls = static_cast<std::int32_t>(i + 1);
            std::strcpy(rule.level.font, "Symbol Pi \xC3\xA9");
            rule.level.text = const_cast<char16_t*>(cases[i].text);
            rule.level.textLength = cases[i].length;
            CStream run(story.root(), ("Rule00" + std::to_string(i)).c_str(), 1);
            ASSERT_EQ(writeXRule(&run, &rule, nullptr), 0) << cases[i].title;
        }
        ASSERT_EQ(story.storage->save(), 0);
    }
    storagetest::FileStorage story(path, storagemode::kRead);
    XRule previous;
    initXRule(&previous);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        XRule rule = previous;  // as a story reads its runs
        CStream run(story.root(), ("Rule00" + std::to_string(i)).c_str(), 0);
        ASSERT_EQ(readXRule(&run, &rule), 0) << cases[i].title;
        EXPECT_EQ(rule.level.ls, static_cast<std::int32_t>(i + 1));
        EXPECT_STREQ(rule.level.font, "Symbol Pi \xC3\xA9");
        // A null text and a length of 0 read back alike, as no text at all, even though the run
        // before had one.
        if (cases[i].text == nullptr || cases[i].length == 0) {
            EXPECT_EQ(rule.level.text, nullptr) << cases[i].title;
            EXPECT_EQ(rule.level.textLength, 0u) << cases[i].title;
        } else {
            ASSERT_NE(rule.level.text, nullptr) << cases[i].title;
            EXPECT_EQ(std::u16string(rule.level.text, rule.level.textLength), std::u16string(cases[i].text, cases[i].length))
                << cases[i].title;
        }
        // Each text the reader made is freed once the next record no longer points at it. The
        // comparison keeps a shared pointer from being freed while it is in use.
        if (previous.level.text != nullptr && previous.level.text != rule.level.text) freeMemory(previous.level.text);
        previous = rule;
    }
    freeMemory(previous.level.text);
}

TEST_F(XRuleWriterTest, TabCountsAreBoundedByTheSixtyFiveStops) {
    struct TabCase {
        std::int16_t count;
        std::int16_t stored;
    };
    // The count is held between 0 and 65: 66 is stored as 65 and -1 as 0.
    for (const TabCase tabCase : {TabCase{0, 0}, TabCase{3, 3}, TabCase{65, 65}, TabCase{66, 65}, TabCase{-1, 0}}) {
        XRule rule;
        initXRule(&rule);
        setBits(rule, {44});
        recordfill::fillRecord(kXTabsTable, &rule.tabs, Kind::kNegative);
        rule.tabs.tabs = tabCase.count;
        const xmlNode* element = written(rule);
        const xmlNode* tabs = child(element, "TABSARRAY");
        ASSERT_NE(tabs, nullptr);
        EXPECT_EQ(attribute(tabs, "XTabs_tabs"), std::to_string(tabCase.stored)) << tabCase.count;
        const std::vector<std::string> stops = childNames(tabs);
        ASSERT_EQ(stops.size(), static_cast<std::size_t>(tabCase.stored)) << tabCase.count;
        if (!stops.empty()) {
            // Stops are numbered from 0, so the last of 65 is tab064 and the last of 3 is tab002.
            EXPECT_EQ(stops.back(), tabCase.stored == 65 ? "tab064" : "tab002");
        }

        XRule read;
        initXRule(&read);
        // Other values and a count of 5 that no case stores, so what matches afterwards was read
        // and not left over.
        recordfill::fillRecord(kXTabsTable, &read.tabs, Kind::kDistinct);
        read.tabs.tabs = 5;
        // A stream without an element of its own, pointed at the node that the write left, gives
        // the reader that same element.
        CStream stream(nullptr, nullptr, 0);
        stream.setNode(const_cast<xmlNode*>(element));
        ASSERT_EQ(readXRule(&stream, &read), 0);
        EXPECT_EQ(read.tabs.tabs, tabCase.stored);
        for (int i = 0; i < tabCase.stored; ++i) {
            EXPECT_EQ(std::memcmp(&read.tabs.tab[i], &rule.tabs.tab[i], sizeof(XTab)), 0) << tabCase.count << ", stop " << i;
        }
    }
}

TEST_F(XRuleWriterTest, ColumnAndCellCountsAreBoundedByTheirArrays) {
    struct CountCase {
        std::int16_t columns;
        std::int16_t cells;
        std::int16_t storedColumns;
        std::int16_t storedCells;
        const char* lastCell;
    };
    // Counts above 65 are cut to 65 and negative ones become 0. The last child shows where writing
    // stopped: row064 for 65 cells, DEFROW when no cell follows.
    for (const CountCase countCase : {CountCase{70, 66, 65, 65, "row064"}, CountCase{-1, -3, 0, 0, "DEFROW"},
                                      CountCase{65, 65, 65, 65, "row064"}}) {
        XRule rule = filledRule(Kind::kDistinct, 0, countCase.columns, countCase.cells);
        const xmlNode* rows = child(written(rule), "ROWSARRAY");
        ASSERT_NE(rows, nullptr);
        // A count of 0 is the fresh row set's, which the writer leaves out; so is a grid of no columns,
        // whatever the columns past its count hold.
        EXPECT_EQ(attribute(rows, "XRows_rows"), countCase.storedCells == 0 ? "<absent>" : std::to_string(countCase.storedCells));
        const std::vector<std::string> children = childNames(rows);
        const std::size_t gridElements = countCase.storedColumns == 0 ? 0 : 1;
        // Four children are there in each case, and the grid and the cells come on top: 4 + 1 + 65
        // = 70 for the large counts, 4 for the negative ones.
        EXPECT_EQ(children.size(), 4u + gridElements + static_cast<std::size_t>(countCase.storedCells));
        EXPECT_EQ(children.back(), countCase.lastCell);
        const xmlNode* grid = child(rows, "TBLGRID");
        if (gridElements == 0) {
            EXPECT_EQ(grid, nullptr);
            continue;
        }
        EXPECT_EQ(attribute(grid, "XTblGrid_numOfColumns"), std::to_string(countCase.storedColumns));
        EXPECT_EQ(attributeNames(grid).size(), 1u + static_cast<std::size_t>(countCase.storedColumns));
    }
}

// ---- which keys and children for which bits ----

TEST_F(XRuleWriterTest, OnlyTheMarkedFieldsAreStoredInBitOrder) {
    struct BitCase {
        const char* title;
        std::vector<int> bits;
        // The mask as a number. Bit 0 is the top bit of the first byte, and the first byte is the
        // lowest: bit 0 gives 128, bits 0 to 3 give 128 + 64 + 32 + 16 = 240, and bit 8, the top
        // of the second byte, gives 128 * 256 = 32768.
        const char* changeBits;
        std::vector<std::string> optionalKeys;
        std::vector<std::string> children;
    };
    std::vector<int> unused;
    for (int bit = 46; bit < 64; ++bit) unused.push_back(bit);
    const BitCase cases[] = {
        {"no bit", {}, "0", {}, {}},
        {"bit 0", {0}, "128", {"XRule_styleTag"}, {}},
        {"bits 0 to 3", {0, 1, 2, 3}, "240", {"XRule_styleTag", "XRule_language", "XRule_direction", "XRule_justification"}, {}},
        {"bit 8", {8}, "32768", {"XRule_indentRight"}, {}},
        {"bits 46 to 63, which have no field", unused, "18446465897267724288", {}, {}},
        {"the frame type without the frame", {41}, "70368744177664", {"XRule_frameType"}, {}},
        {"the frame without the frame type", {42}, "35184372088832", {}, {"FRAME"}},
        {"a box needs no line record", {24, 38}, "10737418240", {"XRule_borderType", "XRule_borderBottom"}, {}},
        {"tabs before the row set", {45, 44}, "13194139533312", {}, {"TABSARRAY", "ROWSARRAY"}},
    };
    for (const BitCase& bitCase : cases) {
        // The record has stops, columns and a cell, so a missing child is due to the mask and not
        // to an empty field.
        XRule rule = filledRule(Kind::kDistinct, 2, 2, 1);
        std::memset(rule.changeBits, 0, sizeof rule.changeBits);
        // The listed order is lost in the mask: bits 45 and 44 still store the tab stops before
        // the row set.
        for (int bit : bitCase.bits) setMaskBit(rule.changeBits, bit);
        const xmlNode* element = written(rule, &block);
        // The head: these three keys are there even when no bit is set.
        std::vector<std::string> keys = {"XRule_changeBits", "XRule_uniqueBits", "XRule_position"};
        keys.insert(keys.end(), bitCase.optionalKeys.begin(), bitCase.optionalKeys.end());
        EXPECT_EQ(attributeNames(element), keys) << bitCase.title;
        EXPECT_EQ(attribute(element, "XRule_changeBits"), bitCase.changeBits) << bitCase.title;
        EXPECT_EQ(childNames(element), bitCase.children) << bitCase.title;
    }
}

// A story's first run is written against the fresh record with every bit set: only what differs from it
// is stored, however its bytes differ (cells past the count are never compared).
TEST_F(XRuleWriterTest, AgainstTheFreshRecordOnlyTheFieldsThatDifferAreStored) {
    struct BaselineCase {
        const char* title;
        void (*change)(XRule& rule);
        std::vector<std::string> optionalKeys;
        std::vector<std::string> children;
    };
    const BaselineCase cases[] = {
        {"the fresh record", [](XRule&) {}, {}, {}},
        {"a moved record", [](XRule& r) { r.position = 40; r.uniqueBits = 9; }, {}, {}},
        {"a cell past the count", [](XRule& r) { r.rows.cells[64].tcW.w = 1; }, {}, {}},
        {"a stop past the count", [](XRule& r) { r.tabs.tab[64].tabIndent = 1; }, {}, {}},
        {"the justification", [](XRule& r) { r.justification = 2; }, {"XRule_justification"}, {}},
        {"a stop in use", [](XRule& r) { r.tabs.tabs = 1; r.tabs.tab[0].tabIndent = 720; }, {}, {"TABSARRAY"}},
        {"the last field and a cell past the count",
         [](XRule& r) { r.rows.cells[64].tcW.w = 1; r.rows.rows = 1; }, {}, {"ROWSARRAY"}},
    };
    static XRule fresh;
    initXRule(&fresh);
    for (const BaselineCase& baselineCase : cases) {
        static XRule rule;
        rule = fresh;
        // With the whole mask set, a field that is left out was left out by the comparison with
        // the fresh record, not by its bit.
        std::memset(rule.changeBits, 0xFF, sizeof rule.changeBits);
        baselineCase.change(rule);
        CStream element(storage.rootStream(), "Rule000", 1);
        // The fourth argument is the record to compare with. A stop changed at index 64 with a
        // count of 0 stores nothing, while a count of 1 with its first stop changed stores
        // TABSARRAY; position and uniqueBits belong to the head and are written either way.
        ASSERT_EQ(writeXRule(&element, &rule, &block, &fresh), 0) << baselineCase.title;
        std::vector<std::string> keys = {"XRule_changeBits", "XRule_uniqueBits", "XRule_position"};
        keys.insert(keys.end(), baselineCase.optionalKeys.begin(), baselineCase.optionalKeys.end());
        EXPECT_EQ(attributeNames(element.getNode()), keys) << baselineCase.title;
        EXPECT_EQ(childNames(element.getNode()), baselineCase.children) << baselineCase.title;
    }
}

TEST_F(XRuleWriterTest, AFreshRecordAndAFullRecordMatchTheirGoldenElements) {
    XRule fresh;
    initXRule(&fresh);
    elementtree::expectGoldenElement("xrule-fresh.xml", written(fresh));
    elementtree::expectGoldenElement("xrule-all-bits.xml", written(filledRule(Kind::kDistinct, 2, 3, 2)));
}

// ---- round trips ----

// What reading the written record on top of `target` must give: every member whose change bit is set
// (and the head) from the written record, every other member as the target held it.
XRule expectedAfterReading(const XRule& rule, const XRule& target) {
    XRule expected = target;
    for (const FieldSpec& row : kXRuleTable.fields) {
        // Rows marked kAlways make up the head and are taken over whatever the mask says; the
        // others need their bit.
        if (row.bit != kAlways && testMaskBit(rule.changeBits, row.bit) != 1) continue;
        std::memcpy(fieldAddress(row, &expected), fieldAddress(row, &rule), row.size);
    }
    if (testMaskBit(rule.changeBits, 43) == 1) {  // a text is read up to its end: the bytes after it stay
        // The loop copied the font array whole. The target's bytes are put back first and the text
        // is laid over them up to its terminator: ab over wxyz leaves a, b, 0, z.
        std::memcpy(expected.level.font, target.level.font, sizeof expected.level.font);
        std::strcpy(expected.level.font, rule.level.font);
    }
    return expected;
}

TEST_F(XRuleWriterTest, EveryMarkedFieldReadsBackEqualAndTheOthersKeepTheirValues) {
    struct RoundTrip {
        const char* title;
        XRule rule;
    };
    XRule fresh;
    initXRule(&fresh);
    // Counts of 65 fill the arrays, so no stop, column or cell lies past its count and whole
    // members can be compared.
    XRule evenBits = filledRule(Kind::kDistinct, 65, 65, 65);
    std::memset(evenBits.changeBits, 0, sizeof evenBits.changeBits);
    // Even here and odd below: together the two cases cover the mask, and each leaves the fields
    // of the other as the target had them.
    for (int bit = 0; bit < 64; bit += 2) setMaskBit(evenBits.changeBits, bit);
    XRule oddBits = filledRule(Kind::kNegative, 65, 65, 65);
    std::memset(oddBits.changeBits, 0, sizeof oddBits.changeBits);
    for (int bit = 1; bit < 64; bit += 2) setMaskBit(oddBits.changeBits, bit);
    const RoundTrip cases[] = {
        {"a fresh record", fresh},
        {"every member its own value, every bit", filledRule(Kind::kDistinct, 65, 65, 65)},
        {"negative members, every bit", filledRule(Kind::kNegative, 65, 65, 65)},
        {"-32768, 32767, -1, INT32_MIN, INT32_MAX, channels 65535, escaped texts", filledRule(Kind::kExtremes, 65, 65, 65)},
        {"the even bits", evenBits},
        {"the odd bits", oddBits},
    };
    for (const RoundTrip& roundTrip : cases) {
        XRule target = filledRule(Kind::kExtremes, 65, 65, 65);
        // With no text in the target, a text found after reading was made by the reader and can be
        // freed here.
        target.level.text = nullptr;
        target.level.textLength = 0;
        const XRule& rule = roundTrip.rule;
        XRule expected = expectedAfterReading(rule, target);

        CStream element(storage.rootStream(), "Rule000", 1);
        ASSERT_EQ(writeXRule(&element, &rule, &block), 0) << roundTrip.title;
        XRule read = target;
        ASSERT_EQ(readXRule(&element, &read), 0) << roundTrip.title;

        // A text comes back if the level is marked and its text is neither null nor of length 0.
        // Bit 43 is odd, so the even-bits case has none.
        const bool levelStored = testMaskBit(rule.changeBits, 43) == 1 && rule.level.text != nullptr && rule.level.textLength > 0;
        if (levelStored) {
            ASSERT_NE(read.level.text, nullptr) << roundTrip.title;
            EXPECT_EQ(std::u16string(read.level.text, read.level.textLength), std::u16string(rule.level.text, rule.level.textLength));
            // The reader keeps the text in memory of its own, so the expected pointer, which still
            // names the written record's text, is replaced.
            expected.level.text = read.level.text;
        }
        EXPECT_TRUE(equalXRule(read, expected)) << roundTrip.title << ": " << recordwalk::firstDifference(kXRuleTable, &read, &expected);
        if (levelStored) freeMemory(read.level.text);
    }
}

// ---- colours ----

TEST_F(XRuleWriterTest, ColoursComeFromTheCellsThenTheParagraphThenTheTableBorders) {
    // 37 colours in all: three cells, the default one first, with 8 each, 2 of the paragraph's
    // shading, 5 of its borders and 6 of the table's.
    const XRule rule = filledRule(Kind::kDistinct, 0, 0, 2);
    std::vector<RGBColor> expected;
    appendCellColours(expected, rule.rows.defRow);
    appendCellColours(expected, rule.rows.cells[0]);
    appendCellColours(expected, rule.rows.cells[1]);
    expected.push_back(rule.shading.patternTint);
    expected.push_back(rule.shading.patternFill);
    for (const BorderSpec* border : {&rule.borderTop, &rule.borderLeft, &rule.borderBottom, &rule.borderRight, &rule.borderBetween})
        expected.push_back(border->borderTint);
    const XTblBorders& table = rule.rows.tblBorders;
    for (const BorderSpec* border : {&table.top, &table.left, &table.bottom, &table.right, &table.insideH, &table.insideV})
        expected.push_back(border->borderTint);
    written(rule, &block);
    EXPECT_EQ(colourTexts(block), colourTexts(expected));  // the row set's shading is not among them
}

TEST_F(XRuleWriterTest, OnlyTheColoursOfStoredFieldsAreOfferedAndNoneWithoutABlock) {
    XRule rule = filledRule(Kind::kDistinct, 0, 0, 1);
    // Bit 37 is the left border and bit 45 the row set, so the shading and the other four
    // paragraph borders must stay out. 8 + 8 + 1 + 6 = 23 colours are expected.
    setBits(rule, {37, 45});
    std::vector<RGBColor> expected;
    appendCellColours(expected, rule.rows.defRow);
    appendCellColours(expected, rule.rows.cells[0]);
    expected.push_back(rule.borderLeft.borderTint);
    const XTblBorders& table = rule.rows.tblBorders;
    for (const BorderSpec* border : {&table.top, &table.left, &table.bottom, &table.right, &table.insideH, &table.insideV})
        expected.push_back(border->borderTint);
    const std::vector<std::string> withBlock = elementtree::trail(written(rule, &block));
    EXPECT_EQ(colourTexts(block), colourTexts(expected));

    // Without a block: the same element, and the colours of every field stay out of the table.
    EXPECT_EQ(elementtree::trail(written(rule, nullptr)), withBlock);
    writertest::setAllChangeBits(rule.changeBits);
    written(rule, nullptr);
    EXPECT_EQ(colourTexts(block), colourTexts(expected));
}

// ---- failures ----

TEST_F(XRuleWriterTest, AFailedAttributeEndsTheRecordAndKeepsWhatWasWrittenBefore) {
    const XRule rule = filledRule(Kind::kDistinct, 2, 3, 2);
    // The trail lists elements and attributes one after another; this whole one is the measure for
    // the cut ones.
    const std::vector<std::string> full = elementtree::trail(written(rule));
    const std::size_t attributes = countOf(full, true);
    for (std::size_t k = 1; k <= attributes; ++k) {
        std::vector<std::string> trail;
        {
            ScopedAttributeWriteFailure failure(static_cast<std::int64_t>(k));
            trail = elementtree::trail(written(rule, &block, result::kOutOfMemory));
        }
        // A failure at attribute k leaves the entries that stand before it, with the elements
        // already opened for it.
        ASSERT_EQ(trail, startOf(full, placeOfNth(full, k, true))) << "failure at attribute " << k;
        // The cells' colours may be in the table by then, but the paragraph's and the table's are
        // not offered once a key has failed, wherever that was. The table is not reset between
        // rounds, so this holds for the earlier failures as well.
        EXPECT_EQ(findColor(&rule.shading.patternTint, &block), -1) << "failure at attribute " << k;
        EXPECT_EQ(findColor(&rule.rows.tblBorders.top.borderTint, &block), -1) << "failure at attribute " << k;
    }
}

TEST_F(XRuleWriterTest, AnElementThatCannotBeMadeEndsTheRecord) {
    const XRule rule = filledRule(Kind::kDistinct, 2, 3, 2);
    const std::vector<std::string> full = elementtree::trail(written(rule));
    // The run element is the test's own; the writer makes all the others.
    const std::size_t made = countOf(full, false) - 1;
    for (std::size_t k = 1; k <= made; ++k) {
        // The k-th element made: only the storage's own allocations are counted.
        platform::failNthAllocation(static_cast<std::int64_t>(k), platform::ThrowingNew::kIgnored);
        const std::vector<std::string> trail = elementtree::trail(written(rule, nullptr, result::kOutOfMemory));
        // Disarmed before the assertion, which ends the test when it fails and would leave the
        // failure armed for later code.
        platform::disarmAllocationFailure();
        // The trail begins with the run element, so the k-th element the writer makes is number k
        // + 1: for k = 1 what remains is the run element with the keys written before its first
        // child.
        ASSERT_EQ(trail, startOf(full, placeOfNth(full, k + 1, false))) << "failure at element " << k;
    }
}

TEST_F(XRuleWriterTest, ACellThatFailsFailsTheParagraph) {
    const XRule rule = filledRule(Kind::kDistinct, 0, 0, 3);
    const std::vector<std::string> full = elementtree::trail(written(rule));
    const auto firstKeyOfCell1 = std::find_if(full.begin(), full.end(), [](const std::string& entry) {
        return entry.find("/row001@XRow_attributes=") != std::string::npos;
    });
    ASSERT_NE(firstKeyOfCell1, full.end());
    const std::size_t place = static_cast<std::size_t>(firstKeyOfCell1 - full.begin());
    // Turns the place in the trail into a number of attribute writes: the entries up to and
    // including this one are counted, without the elements.
    const std::size_t ordinal = countOf(startOf(full, place + 1), true);

    std::vector<std::string> trail;
    {
        ScopedAttributeWriteFailure failure(static_cast<std::int64_t>(ordinal));
        trail = elementtree::trail(written(rule, &block, result::kOutOfMemory));
    }
    EXPECT_EQ(trail, startOf(full, place));  // no later cell
    // Colours are offered cell by cell: the default cell and cell 0 were complete, while cell 1
    // failed before its own.
    std::vector<RGBColor> offered;
    appendCellColours(offered, rule.rows.defRow);
    appendCellColours(offered, rule.rows.cells[0]);
    EXPECT_EQ(colourTexts(block), colourTexts(offered));  // neither the paragraph's nor the table's
}

// The element and the record are required, while the block may be null, as other tests here rely
// on. A refused call leaves the element without attributes.
TEST_F(XRuleWriterTest, NullArgumentsAreRefused) {
    XRule rule;
    initXRule(&rule);
    CStream element(storage.rootStream(), "Rule000", 1);
    EXPECT_EQ(writeXRule(nullptr, &rule, nullptr), result::kNullObject);
    EXPECT_EQ(writeXRule(&element, nullptr, nullptr), result::kNullObject);
    EXPECT_TRUE(elementtree::attributes(element.getNode()).empty());
}

}  // namespace
