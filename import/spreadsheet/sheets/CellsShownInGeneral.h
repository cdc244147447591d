#pragma once
// The number cells of a workbook whose format could not show their value and which are written in the
// General format instead (ExFormat.h: a code the engine cannot read, a date out of the calendar, a
// number too long for its code). They are counted over every sheet as the cells are written, the first
// kept with its sheet, place and code, and told in one warning once the workbook is read. A cell costs
// its count; only the first is written down. The same count, told by another teller, keeps the cells
// shown in Western digits where their format asks for native numerals (warnCellsShownInWesternDigits).
#include <cstdint>
#include <string>
#include <string_view>

#include "import/spreadsheet/sheets/CellReference.h"

struct XParamBlock;

class CellsShownInGeneral {
public:
    // Adds the warning for count cells, the first at cell (as "B3") of the sheet, under the code.
    using Teller = void (*)(XParamBlock& block, std::int64_t count, const std::string& sheet, const std::string& cell,
                            std::u16string_view code);

    CellsShownInGeneral();
    explicit CellsShownInGeneral(Teller teller) : teller(teller) {}

    // Counts the cell; the first is kept with its sheet (its name as the workbook writes it) and code.
    void add(const std::string& sheet, const CellPosition& cell, std::u16string_view code);
    // Adds the warning that tells them to the block's; nothing when there are none.
    void tell(XParamBlock& block) const;

private:
    Teller teller;
    std::int64_t count = 0;
    std::string firstSheet;
    CellPosition first;
    std::u16string firstCode;
};
