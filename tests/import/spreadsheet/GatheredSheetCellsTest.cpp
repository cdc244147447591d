#include <gtest/gtest.h>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "import/spreadsheet/sheets/GatheredSheetCells.h"

namespace {

// Cells from the last row up: the order a sheet out of row order may give them in.
class RowsBackwards {
public:
    explicit RowsBackwards(std::int32_t rows) : row(rows + 1) {}
    const SheetCell* operator()() {
        if (--row < 1) return nullptr;
        cell.position = {1, row};
        cell.hasValue = true;
        cell.value = std::to_string(row);
        return &cell;
    }

private:
    std::int32_t row;
    SheetCell cell;
};

TEST(GatheredSheetCells, HandsOutInRowOrderAndStopEndsALongGathering) {
    RowsBackwards cells(100000);
    GatheredSheetCells gathered([&] { return cells(); }, {1, 100000});
    for (std::int32_t row = 1; row <= 100000; ++row) {
        const SheetCell* next = gathered.next();
        ASSERT_NE(next, nullptr);
        ASSERT_EQ(next->position.row, row);
    }
    EXPECT_EQ(gathered.next(), nullptr);

    // Stop heard while the cells are gathered ends the conversion quietly; what was gathered is freed
    // apart, and is gone once the frees are waited for.
    const StopPollScope stop([] { return true; });
    RowsBackwards stoppedCells(100000);
    EXPECT_EQ(failureCode([&] { GatheredSheetCells({[&] { return stoppedCells(); }}, {1, 100000}); }),
              result::kStopQuietly);
    waitForBackgroundReleases();
}

}  // namespace
