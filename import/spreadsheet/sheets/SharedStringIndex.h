#pragma once
// The value of a cell of type "s": the 0-based number of a string of the workbook's shared-string table
// (CStringsArray.h), written in digits. White space around the digits is not part of the number, as
// for any number in XML. A value that is empty, or only white space, names no string: the cell is empty.
// Any other value that names no string of the table (letters, a sign, an exponent, a number past the
// table's last string, or any number at all in a workbook without shared strings) would lose the
// cell's text without a word, so the workbook is refused with the reason sharedStringRefusal gives.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "import/spreadsheet/sheets/CellReference.h"

struct SharedStringIndex {
    enum class Kind { kNone, kNumber, kNotANumber };
    Kind kind = Kind::kNone;
    // The number, for kNumber: negative for a minus sign; held at the 64-bit limits when longer, where it
    // lies outside every table all the same.
    std::int64_t number = 0;
    std::string_view written;  // the value without the white space around it
};

SharedStringIndex readSharedStringIndex(std::string_view value);

// What the workbook's shared strings offer the cells: whether the workbook has the part at all, and how
// many strings it holds.
struct SharedStringTableSize {
    bool hasPart = false;
    std::size_t count = 0;
};

// Why a workbook is refused for a cell whose index names no shared string, in the user's words: the
// sheet, the cell's reference, its index as written, and what the table holds.
std::u16string sharedStringRefusal(const std::string& sheetName, CellPosition cell, const SharedStringIndex& index,
                                   SharedStringTableSize table);
