// The progress of the cell walk: the bar at the position just reached of the sheet's grid, and the status
// that counts the cells (uistring::kReadingCellStatus), at most every 80 ms. A position costs under a microsecond (a workbook of
// 800,000 positions converts in 0.7 s of processor time) and reading the clock some 40 ns, a cost that
// would show; read every 256 positions it does not.
#include "import/spreadsheet/CXLMLImporter.h"
#include "model/params/XParamBlock.h"
#include "resources/UIStringIds.h"

namespace {

constexpr std::int32_t kPositionsPerClockRead = 256;

}  // namespace

void CXLMLImporter::startCellProgress() {
    cellProgress.restart();
    cellsBeforeClock = 1;
}

void CXLMLImporter::reportCellProgress() {
    ProgressSink* sink = block->progressWindow;
    if (sink == nullptr || --cellsBeforeClock > 0) return;
    cellsBeforeClock = kPositionsPerClockRead;
    if (!cellProgress.due()) return;
    // The positions reached, row by row; the grid's size was checked to fit 32 bits when the sheet began.
    const auto done = static_cast<std::int32_t>(static_cast<std::int64_t>(lastColumn) * (row - 1) + column - 1);
    const auto total = static_cast<std::int32_t>(cellTotal);
    sink->setBar(done, total);
    const UniFormatValue values[] = {done, total};
    sink->setStatus(uistring::kReadingCellStatus, values);
}
