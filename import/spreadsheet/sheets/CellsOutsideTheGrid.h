#pragma once
// Why a sheet holding values outside its grid is refused (SheetMeasure.h): such a cell has no place to be
// written at, and writing the sheet without it, or at another cell's place, would change the sheet in
// silence. The reason names the sheet and counts the cells on each side of the grid:
//   the sheet "Data" holds 2 cells before row 1, where a sheet begins
//   the sheet "Data" holds 4 cells past column XFD or row 1048576, where a sheet ends
//   the sheet "Data" holds 1 cell before row 1, where a sheet begins, and 4 cells past column XFD ...
#include <cstdint>
#include <string>

// before: cells above the first row (row 0); past: cells past the last column or row. Neither is negative,
// and one at least is above 0.
std::string cellsOutsideTheGridReason(const std::string& sheetName, std::int64_t before, std::int64_t past);
