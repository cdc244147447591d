/*
 * Writes cells with writeXRow and checks the elements, the result and the colours registered in
 * the parameter block. Elements are compared as trails, flat lists of elements and attributes in
 * the order written, so a write that fails midway must leave an exact prefix of the full trail.
 * The failure tests first take that full trail without a block and then arm a switch for the k-th
 * attribute or allocation. Colours are registered after the whole cell is stored, which is why an
 * earlier failure must leave the colour table empty.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "model/records/RecordTables.h"
#include "model/records/cell/XRowReader.h"
#include "model/records/cell/XRowWriter.h"
#include "model/storage/AttributeWriteFailure.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/records/RecordFilling.h"
#include "tests/model/records/RecordWalk.h"
#include "tests/model/records/WriterTestSupport.h"
#include "tests/model/storage/ElementTree.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using elementtree::countOf;
using elementtree::placeOfNth;
using recordfill::Kind;
using writertest::colourTexts;

XRow filledCell(Kind kind) {
    // Zeroed first, so a member that the filling does not reach has a known value.
    XRow cell{};
    recordfill::fillRecord(kXRowTable, &cell, kind);
    return cell;
}

struct CellCase {
    const char* title;
    XRow cell;
};

const std::vector<CellCase>& cellCases() {
    // Built once and shared by the tests; the position in this list also becomes the last digit of
    // the cell's name in the round trip.
    static const std::vector<CellCase> cases = {
        {"the default cell", kDefaultCell},
        {"a cell of zeros", XRow{}},
        {"every member its own value", filledCell(Kind::kDistinct)},
        {"negative members", filledCell(Kind::kNegative)},
        {"-32768, 32767, -1, INT32_MIN, INT32_MAX and channels 65535", filledCell(Kind::kExtremes)},
    };
    return cases;
}

// A row set element in a storage in memory, and a parameter block for the colours.
class XRowWriterTest : public writertest::WriterTest {
protected:
    // The trail of a fresh row set after one write of the cell.
    std::vector<std::string> writtenTrail(const XRow& cell, XParamBlock* colours, std::int16_t expected) {
        // Each call adds another row set under the same root, but the trail starts at this one, so
        // earlier writes in a test do not show in it.
        CStream rowSet(storage.rootStream(), "ROWSARRAY", 1);
        EXPECT_EQ(writeXRow(&rowSet, "row000", &cell, colours), expected);
        return elementtree::trail(rowSet.getNode());
    }
};

TEST_F(XRowWriterTest, EveryCellReadsBackEqualFromASavedStorage) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("cells.xml");
    {
        storagetest::FileStorage written(path, storagemode::kWrite);
        CStream rowSet(written.root(), "ROWSARRAY", 1);
        for (std::size_t i = 0; i < cellCases().size(); ++i) {
            // One digit is appended to "row00", so index 4 gives "row004"; the reading loop must
            // build the same names to find the cells.
            const std::string name = "row00" + std::to_string(i);
            EXPECT_EQ(writeXRow(&rowSet, name.c_str(), &cellCases()[i].cell, &block), 0) << cellCases()[i].title;
        }
        // An assertion, because the reading half means nothing without the file. The scope then
        // ends the writing storage before the same path is opened for reading.
        ASSERT_EQ(written.storage->save(), 0);
    }
    storagetest::FileStorage read(path, storagemode::kRead);
    CStream rowSet(read.root(), "ROWSARRAY", 0);
    for (std::size_t i = 0; i < cellCases().size(); ++i) {
        const XRow& written = cellCases()[i].cell;
        // A cell is stored as what differs from the fresh cell, which the row set's reader starts from.
        XRow cell = freshRowSet().defRow;
        const std::string name = "row00" + std::to_string(i);
        ASSERT_EQ(readXRow(&rowSet, name.c_str(), &cell), 0) << cellCases()[i].title;
        EXPECT_TRUE(equalXRow(cell, written))
            << cellCases()[i].title << ": " << recordwalk::firstDifference(kXRowTable, &cell, &written);
    }
}

TEST_F(XRowWriterTest, TheDefaultCellAndAFullCellMatchTheirGoldenElements) {
    CStream rowSet(storage.rootStream(), "ROWSARRAY", 1);
    ASSERT_EQ(writeXRow(&rowSet, "DEFROW", &kDefaultCell, nullptr), 0);
    // Distinct values make two swapped members visible in the golden element, which equal values
    // would hide.
    const XRow full = filledCell(Kind::kDistinct);
    ASSERT_EQ(writeXRow(&rowSet, "row000", &full, nullptr), 0);
    const std::vector<const xmlNode*> cells = elementtree::childElements(rowSet.getNode());
    ASSERT_EQ(cells.size(), 2u);
    elementtree::expectGoldenElement("xrow-default.xml", cells[0]);
    elementtree::expectGoldenElement("xrow-distinct.xml", cells[1]);
}

TEST_F(XRowWriterTest, TwoCellsOfOneNameAreTwoSiblingsAFreshCellNoneAndNullArgumentsAreRefused) {
    CStream rowSet(storage.rootStream(), "ROWSARRAY", 1);
    EXPECT_EQ(writeXRow(&rowSet, "row000", &kDefaultCell, nullptr), 0);
    EXPECT_EQ(writeXRow(&rowSet, "row000", &kDefaultCell, nullptr), 0);
    // A cell equal to the fresh one has nothing to store, so the write succeeds without making an
    // element and the count stays at 2.
    EXPECT_EQ(writeXRow(&rowSet, "row001", &freshRowSet().defRow, nullptr), 0);
    EXPECT_EQ(elementtree::childElements(rowSet.getNode()).size(), 2u);

    EXPECT_EQ(writeXRow(nullptr, "row000", &kDefaultCell, nullptr), result::kNullObject);
    EXPECT_EQ(writeXRow(&rowSet, nullptr, &kDefaultCell, nullptr), result::kNullObject);
    // "row001" has no element so far, so a cell made before the null check would raise the count
    // below to 3.
    EXPECT_EQ(writeXRow(&rowSet, "row001", nullptr, nullptr), result::kNullObject);
    EXPECT_EQ(elementtree::childElements(rowSet.getNode()).size(), 2u);
}

TEST_F(XRowWriterTest, ColoursGoToTheTableInTheCellsMemberOrder) {
    const XRow cell = filledCell(Kind::kDistinct);
    const XTblBorders& borders = cell.tcBorders;
    // The six borders go first, in the order top, left, bottom, right, insideH, insideV, then the
    // shading's tint before its fill. Since the colours are distinct, registering two of them in
    // the wrong order changes the list.
    const std::vector<RGBColor> expected = {
        borders.top.borderTint,     borders.left.borderTint,    borders.bottom.borderTint, borders.right.borderTint,
        borders.insideH.borderTint, borders.insideV.borderTint, cell.shd.patternTint,     cell.shd.patternFill,
    };
    const std::vector<std::string> withBlock = writtenTrail(cell, &block, 0);
    EXPECT_EQ(colourTexts(block), colourTexts(expected));

    // Again, and a cell whose colours are all automatic: nothing new but the black and white that its
    // hatch shows in place of them.
    writtenTrail(cell, &block, 0);
    XRow automatic = cell;
    for (BorderSpec* border : {&automatic.tcBorders.top, &automatic.tcBorders.left, &automatic.tcBorders.bottom,
                               &automatic.tcBorders.right, &automatic.tcBorders.insideH, &automatic.tcBorders.insideV})
        border->borderTint = kAutoColor;
    automatic.shd.patternTint = kAutoColor;
    automatic.shd.patternFill = kAutoColor;
    // With this pattern type the automatic tint and fill are shown as black and white. The six
    // automatic borders add nothing, so the table grows from eight colours to ten.
    automatic.shd.patternType = 2;
    writtenTrail(automatic, &block, 0);
    std::vector<RGBColor> withShown = expected;
    withShown.push_back(kBlack);
    withShown.push_back(kWhite);
    EXPECT_EQ(colourTexts(block), colourTexts(withShown));

    // Without a block the cell is written the same.
    EXPECT_EQ(writtenTrail(cell, nullptr, 0), withBlock);
}

TEST_F(XRowWriterTest, AFailedAttributeKeepsTheEarlierOnesAndOffersNoColour) {
    const XRow cell = filledCell(Kind::kDistinct);
    const std::vector<std::string> full = writtenTrail(cell, nullptr, 0);
    // Guards the loop's bound: a key added to the cell changes this count, and the loop would
    // otherwise leave the new attribute untested.
    ASSERT_EQ(countOf(full, true), 20u);  // ten keys, six borders, four margins
    for (std::size_t k = 1; k <= 20; ++k) {
        std::vector<std::string> trail;
        {
            // Armed for this one write only; the scope ends before the trails are compared.
            ScopedAttributeWriteFailure failure(static_cast<std::int64_t>(k));
            trail = writtenTrail(cell, &block, result::kOutOfMemory);
        }
        // Cuts the full trail just before its k-th attribute. With k = 20 the nineteen earlier
        // attributes must still be there, since a failed write does not take back what it stored.
        const std::vector<std::string> before(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(placeOfNth(full, k, true)));
        EXPECT_EQ(trail, before) << "failure at attribute " << k;
        EXPECT_EQ(block.colors->getCount(), 0) << "failure at attribute " << k;
    }
}

TEST_F(XRowWriterTest, AnElementThatCannotBeMadeStopsTheCell) {
    const XRow cell = filledCell(Kind::kDistinct);
    const std::vector<std::string> full = writtenTrail(cell, nullptr, 0);
    ASSERT_EQ(countOf(full, false), 4u);  // the row set, the cell, "TCBORDERS", "TCMAR"
    // Three elements belong to the write itself: k = 1 stops the cell, k = 2 "TCBORDERS" and k = 3
    // "TCMAR".
    for (std::size_t k = 1; k <= 3; ++k) {
        // The k-th element made: only the storage's own allocations are counted.
        platform::failNthAllocation(static_cast<std::int64_t>(k), platform::ThrowingNew::kIgnored);
        const std::vector<std::string> trail = writtenTrail(cell, &block, result::kOutOfMemory);
        platform::disarmAllocationFailure();
        // The row set element is the test's own, made before the switch counts.
        const std::vector<std::string> before(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(placeOfNth(full, k + 1, false)));
        EXPECT_EQ(trail, before) << "failure at element " << k;
        EXPECT_EQ(block.colors->getCount(), 0) << "failure at element " << k;
    }
    // A colour that cannot be stored comes after the whole cell.
    platform::failNthAllocation(4, platform::ThrowingNew::kIgnored);
    EXPECT_EQ(writtenTrail(cell, &block, result::kOutOfMemory), full);
    platform::disarmAllocationFailure();
    EXPECT_EQ(block.colors->getCount(), 0);
}

}  // namespace
