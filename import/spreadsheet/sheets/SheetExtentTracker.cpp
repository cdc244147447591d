#include "import/spreadsheet/sheets/SheetExtentTracker.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "foundation/text/NameCompare.h"
#include "import/spreadsheet/sheets/PlacedSharedStrings.h"
#include "model/story/RepeatedText.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Whether a cell's type is "str" as the walk matches types (the name rule, NameCompare.h). Every cell
// passes here, so a type is told apart by its first letter where it can be (an "s" without more is the
// shared string's), and only a type that may match is compared by the rule.
bool isStringType(std::string_view type) {
    const std::size_t letter = !type.empty() && type[0] == '-' ? 1 : 0;
    if (type.size() <= letter + 1 || (type[letter] | 0x20) != 's') return false;
    if (type == "str") return true;
    // Under the rule "str" matches nothing longer than "-s-t-r-".
    char text[8];
    if (type.size() >= sizeof text) return false;
    type.copy(text, type.size());
    text[type.size()] = '\0';
    return sameName(text, "str");
}

}  // namespace

void SheetExtentTracker::startRoot(bool cellSheet) {
    ++depth;
    sawRoot = true;
    worksheet = cellSheet;
}

void SheetExtentTracker::start(const char* localName, bool inSheetNamespace, const char* reference,
                               std::string_view type) {
    ++depth;
    // Most elements of a sheet lie inside its cells, deeper than any child of "sheetData".
    if (cellDepth >= 0) {
        startCellChild(localName, inSheetNamespace);
        return;
    }
    if (!worksheet || !inSheetNamespace) return;
    if (sameName(localName, "row")) {
        cursor.enterRow(reference != nullptr ? std::optional(rowNumberOf(reference)) : std::nullopt);
    } else if (sameName(localName, "c")) {
        extent->hasCells = true;
        cell = cursor.place(reference);
        cellDepth = depth;
        cellHolds = false;
        childHoldsText = false;
        hasFormula = false;
        hasValueChild = false;
        isStringCell = isStringType(type);
        isSharedStringCell = sharedStringBytes != nullptr && type == "s";
        indexRead = false;
        indexDepth = -1;
        if (cell.side != GridSide::kInside) return;  // no place to be in order with
        const CellPosition& place = cell.position;
        const bool follows = place.row > previousCell.row || (place.row == previousCell.row && place.column > previousCell.column);
        if (!follows) extent->inOrder = false;
        previousCell = place;
    }
}

// Every element inside a cell passes here: the name tests stay the few a cell's result needs.
void SheetExtentTracker::startCellChild(const char* localName, bool inSheetNamespace) {
    if (formulaDepth >= 0 || !inSheetNamespace) return;
    if (sameName(localName, "f")) {
        formulaDepth = depth;
        hasFormula = true;
    } else if (isStringCell && depth == cellDepth + 1 && sameName(localName, "v")) {
        hasValueChild = true;
    } else if (isSharedStringCell && depth == cellDepth + 1 && sameName(localName, "v")) {
        indexDepth = depth;
        indexReadable = true;
        indexRead = false;
        sharedStringIndex = 0;
    }
}

void SheetExtentTracker::end() {
    if (depth == indexDepth) {
        indexDepth = -1;
        indexRead = indexReadable && indexRead;
    }
    if (depth == formulaDepth) formulaDepth = -1;
    if (depth == cellDepth) endCell();
    --depth;
}

void SheetExtentTracker::endCell() {
    cellDepth = -1;
    if (cell.side != GridSide::kInside) {
        if (cellHolds) ++(cell.side == GridSide::kBefore ? extent->cellsBeforeTheSheet : extent->cellsPastTheSheet);
        return;
    }
    const CellPosition& place = cell.position;
    // A formula cell is a field of the grid whether or not its result was stored: one without is written
    // empty, at the place a spreadsheet program shows its result, so the rows keep the workbook's shape.
    if (cellHolds || hasFormula) {
        extent->lastRow = std::max(extent->lastRow, place.row);
        extent->lastColumn = std::max(extent->lastColumn, place.column);
    }
    const std::uint64_t shownBytes =
        isSharedStringCell && indexRead ? storedBytes(sharedStringIndex, (*sharedStringBytes)(sharedStringIndex)) : 0;
    extent->sharedStringBytes += shownBytes;
    if (placed != nullptr) placed->add(place, shownBytes);
    if (!hasFormula) return;
    const bool storedResult = childHoldsText || (isStringCell && hasValueChild);
    (storedResult ? extent->withStoredResult : extent->withoutResult).add(place);
}

// What a showing of the string adds to the story at least: its bytes, or, for a long one shown before, the
// one unit of a record. Called from inside the XML library's handlers, so it never raises: without memory
// to note the string, it counts the record, which keeps the sum from passing what the story holds.
std::uint64_t SheetExtentTracker::storedBytes(std::uint64_t index, std::uint64_t bytes) noexcept {
    constexpr std::uint64_t kStoredRecordBytes = 3;  // the code's escaped form, "%1F"
    if (bytes < static_cast<std::uint64_t>(kLeastRepeatedUnits)) return bytes;
    try {
        return longStringsShown.insert(index).second ? bytes : kStoredRecordBytes;
    } catch (...) {
        return kStoredRecordBytes;
    }
}

void SheetExtentTracker::text(std::string_view piece, bool plain) {
    if (cellDepth < 0 || formulaDepth >= 0) return;
    if (depth == indexDepth) readSharedStringIndex(piece, plain);
    cellHolds = true;
    if (depth > cellDepth) childHoldsText = true;
}

// Digits alone, in any number of pieces, make the index; anything else (blanks, a reference) leaves the cell
// uncounted, as does an index past any table's.
void SheetExtentTracker::readSharedStringIndex(std::string_view piece, bool plain) {
    constexpr std::uint64_t kPastAnyIndex = std::uint64_t{1} << 40;
    indexReadable = indexReadable && plain;
    for (const char unit : piece) {
        indexReadable = indexReadable && unit >= '0' && unit <= '9';
        if (!indexReadable) return;
        sharedStringIndex = sharedStringIndex * 10 + static_cast<std::uint64_t>(unit - '0');
        indexReadable = sharedStringIndex < kPastAnyIndex;
        indexRead = true;
    }
}
