#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "model/records/paragraph/RecentRowSetReads.h"
#include "model/records/paragraph/XRuleReader.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "tests/model/records/WriterTestSupport.h"

namespace {

// A table row set of `cells` cells on as many grid columns, each cell with borders of its own (children
// of the cell's element); `colour` sets the last cell's bottom border, deepest in the stored element.
XRule tableRun(std::int16_t cells, std::uint16_t colour) {
    XRule rule;
    initXRule(&rule);
    writertest::setAllChangeBits(rule.changeBits);
    rule.cellOfRow = 1;
    XRows& rows = rule.rows;
    rows.grid.numOfColumns = cells;
    rows.rows = cells;
    rows.tblW = {kWidthTwips, 1440 * cells};
    for (int i = 0; i < cells; ++i) {
        rows.grid.columnRightPos[i] = static_cast<std::int16_t>(1440 * (i + 1));
        XRow& cell = rows.cells[i];
        cell = kDefaultCell;
        cell.tcW = {kWidthTwips, 1440};
        cell.gridSpan = 1;
        cell.tcBorders.left = {static_cast<std::int16_t>(4 + i), 1, {static_cast<std::uint16_t>(100 * i), 0, 0}, 0};
        cell.tcBorders.bottom = {8, 3, {0, static_cast<std::uint16_t>(i + 1 == cells ? colour : 0), 0}, 2};
    }
    return rule;
}

// What a run read on top of: every byte one pattern, so what a reading keeps from it shows.
XRule filledRecord(unsigned char pattern) {
    XRule rule;
    std::memset(static_cast<void*>(&rule), pattern, sizeof rule);
    rule.level.text = nullptr;
    rule.level.textLength = 0;
    return rule;
}

std::string runName(std::uint32_t index) {
    char name[16];
    std::snprintf(name, sizeof name, "Rule%03u", index);
    return name;
}

class RecentRowSetReadsTest : public ::testing::Test {
protected:
    // Runs whose row sets take turns: the first comes back three times, the second (differing from it only
    // in one border colour of its last cell) twice, and a smaller one once between them.
    void SetUp() override {
        list.keepAsImage();
        ASSERT_NE(list.getImage(), nullptr);
        const XRule kinds[] = {tableRun(3, 1), tableRun(3, 2), tableRun(1, 1)};
        for (std::uint32_t i = 0; i < std::size(kOrder); ++i) {
            CStream run(&list, NumberedChild{"Rule", i, 3});
            ASSERT_EQ(writeXRule(&run, &kinds[kOrder[i]], nullptr), 0);
        }
    }

    static constexpr int kOrder[] = {0, 1, 0, 2, 0, 1};
    CStorage storage{nullptr, storagemode::kWrite};
    CStream list{storage.rootStream(), "RULE", 1};
};

// Reading with the kept readings gives, byte for byte, what reading each row set key by key gives, over
// records that differ past the counts (a kept reading must not carry the grid columns or cells that the
// record it was made on held), and it tells apart row sets that differ deep inside a cell.
TEST_F(RecentRowSetReadsTest, ARunReadsTheSameWithTheKeptReadingsAsWithout) {
    RecentRowSetReads reads;
    for (std::uint32_t i = 0; i < std::size(kOrder); ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        CStream run(&list, runName(i).c_str(), 0);
        const auto pattern = static_cast<unsigned char>(0x30 + i);
        XRule remembered = filledRecord(pattern);
        XRule plain = filledRecord(pattern);
        ASSERT_EQ(readXRule(&run, &remembered, &reads), 0);
        ASSERT_EQ(readXRule(&run, &plain), 0);
        EXPECT_EQ(std::memcmp(&remembered, &plain, sizeof plain), 0);
        EXPECT_EQ(remembered.rows.rows, kOrder[i] == 2 ? 1 : 3);
    }
}

// A row set is found again by its content, in another element; a row set of other content is not, nor
// the same one asked for in another store.
TEST_F(RecentRowSetReadsTest, AKeptReadingIsFoundByContentWithinItsStoreOnly) {
    const auto rowSetOf = [&](std::uint32_t index) {
        CStream run(&list, runName(index).c_str(), 0);
        const CStream::ImagePlace place = run.getImagePlace();
        const ImageElement* found = place.store->findChild(run.getImage(), "ROWSARRAY");
        EXPECT_NE(found, nullptr);
        return found;
    };
    CStream first(&list, runName(0).c_str(), 0);
    const ElementImages* store = first.getImagePlace().store;
    RecentRowSetReads reads;
    XRule read = filledRecord(0x5A);
    ASSERT_EQ(readXRule(&first, &read, &reads), 0);

    XRows rows = filledRecord(0x33).rows;
    EXPECT_FALSE(reads.restore(store, *rowSetOf(1), rows));
    EXPECT_FALSE(reads.restore(nullptr, *rowSetOf(2), rows));
    EXPECT_TRUE(reads.restore(store, *rowSetOf(2), rows));
    EXPECT_EQ(rows.cells[2].tcBorders.bottom.borderTint.green, 1);
}

}  // namespace
