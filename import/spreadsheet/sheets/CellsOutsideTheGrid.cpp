#include "import/spreadsheet/sheets/CellsOutsideTheGrid.h"

namespace {

std::string cellCount(std::int64_t count) {
    return std::to_string(count) + (count == 1 ? " cell" : " cells");
}

}  // namespace

std::string cellsOutsideTheGridReason(const std::string& sheetName, std::int64_t before, std::int64_t past) {
    std::string reason = "the sheet \"" + sheetName + "\" holds ";
    if (before > 0) reason += cellCount(before) + " before row 1, where a sheet begins";
    if (before > 0 && past > 0) reason += ", and ";
    if (past > 0) reason += cellCount(past) + " past column XFD or row 1048576, where a sheet ends";
    return reason;
}
