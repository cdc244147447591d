#pragma once
// The one sheet of a workbook a conversion is asked for (--sheet NAME-OR-NUMBER): a number counts the
// workbook's sheets in the order its sheet list gives them, from 1, every sheet counted (chart sheets,
// empty and hidden sheets too), so the person finds the sheet where a spreadsheet program shows it; a
// name is the sheet's own as the workbook stores it (UTF-8), or the same name in other letter case, as
// spreadsheet programs match sheet names (simple case folding, every script): a sheet named exactly so is
// taken first, and a name that two sheets share once folded, neither exactly, chooses neither.
//
// A choice that names no sheet fails the file with a reason that lists the workbook's sheets in order:
// another sheet is never taken in its place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SheetChoice {
    // Digits alone choose by number; anything else by name (see parseSheetChoice).
    bool byNumber = false;
    // The place from 1; a count of digits no workbook reaches is held at the largest value.
    std::uint64_t number = 0;
    // The name chosen, or the number's digits as they were given (for the reason a failure gives).
    std::string text;
};

// What the person gave, read as a choice.
SheetChoice parseSheetChoice(std::string_view given);

// The chosen sheet's index among the names (the workbook's sheets in order, from 0), or why none is it.
struct SheetMatch {
    std::optional<std::size_t> index;
    std::string failure;  // set when index is not
};

SheetMatch matchSheetChoice(const SheetChoice& choice, const std::vector<std::string>& names);
