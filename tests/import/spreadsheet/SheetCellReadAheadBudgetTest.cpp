// The thread that reads a worksheet's cells ahead works for the conversion that made the read-ahead: what
// it takes counts against that conversion's memory budget, as it would if the cells were read in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/ThreadMemoryBudget.h"
#include "import/spreadsheet/sheets/SheetCellReadAhead.h"
#include "package/PartByteStream.h"
#include "tests/import/spreadsheet/WorksheetPartText.h"

namespace {

// The part's bytes, each read noting the budget the reading thread counts against.
class BudgetNotingPart : public PartByteStream {
public:
    BudgetNotingPart(const std::string& bytes, std::vector<const ConversionMemoryBudget*>& noted)
        : bytes(bytes), noted(noted) {}
    std::int32_t read(char* into, std::int32_t room) override {
        noted.push_back(&memoryBudgetOfThisThread());
        const std::size_t count = std::min<std::size_t>({static_cast<std::size_t>(room), bytes.size() - offset, 64});
        bytes.copy(into, count, offset);
        offset += count;
        return static_cast<std::int32_t>(count);
    }

private:
    const std::string& bytes;
    std::size_t offset = 0;
    std::vector<const ConversionMemoryBudget*>& noted;
};

TEST(SheetCellReadAhead, ReadsAgainstTheBudgetOfTheConversionThatMadeIt) {
    const ConversionBudgetScope conversion([] { return std::uint64_t{1} << 40; });
    const ConversionMemoryBudget* ours = &memoryBudgetOfThisThread();
    std::string rows;
    for (int row = 1; row <= 200; ++row) rows += "<row><c><v>" + std::to_string(row) + "</v></c></row>";
    const std::string part = worksheettest::sheet("<sheetData>" + rows + "</sheetData>");
    // Written by the reading thread, and read here only once the read-ahead has joined it.
    std::vector<const ConversionMemoryBudget*> noted;
    int cells = 0;
    {
        SheetCellReadAhead ahead([&] { return std::make_unique<BudgetNotingPart>(part, noted); });
        while (ahead.next() != nullptr) ++cells;
        EXPECT_TRUE(ahead.error().empty());
    }
    EXPECT_EQ(cells, 200);
    ASSERT_FALSE(noted.empty());
    for (const ConversionMemoryBudget* budget : noted) EXPECT_EQ(budget, ours);
}

}  // namespace
