#pragma once
// What one sheet's extent may cost. A sheet's grid runs from A1 to its last row and column, and each
// place of it is at least an empty field of the CSV ("" and a comma, or the line end after the last
// field of a row): a sheet whose few cells stand far apart (A1 and XFD1048576) would make gigabytes of
// empty fields from a file of a few kilobytes, and hours of work. Such a sheet is refused before
// anything is converted; a sheet just under the limit converts in well under a gigabyte of memory.
#include <cstdint>

// The most CSV the empty grid of one sheet's extent may make, in bytes.
constexpr std::int64_t kSheetExtentCsvLimit = 512LL * 1000 * 1000;

// The CSV the empty grid from A1 to the last column and row makes, in bytes.
constexpr std::int64_t extentCsvBytes(std::int32_t lastColumn, std::int32_t lastRow) {
    if (lastColumn <= 0 || lastRow <= 0) return 0;
    return static_cast<std::int64_t>(lastRow) * (3 * static_cast<std::int64_t>(lastColumn) + 1);
}
