#pragma once
// What the first pass over a sheet part learns from each element start, end and run of text, whichever
// reader hands them over: whether its root is a sheet that may hold cells (a worksheet, a dialog sheet or
// a macro sheet: SheetNames.h), whether it holds a cell, the last row and column of a cell that
// holds a value (text outside its formula) or a formula, whether the cells stand in row order, and the
// formula cells saved with a result and those saved without.
//
// A formula cell holds no result when no child but its formula holds text: programs that write
// formulas without computing them leave "v" out, or write it empty ("<f>A1+A2</f><v></v>"). A string
// cell (t="str") with a "v" child is the exception: an empty "v" there is the stored result "", which
// spreadsheet programs write for a formula such as IF(A1>0,"",A1). Blanks between a cell's children
// are no result: the walk reads none there.
//
// Told the size of each shared string, it also sums what the sheet's shared-string cells show: a cell of
// type "s" whose "v" child holds nothing but the digits of an index adds that string's bytes; given
// somewhere to note them, it notes every cell inside the grid with its place and those bytes
// (PlacedSharedStrings.h). A long string shown again is counted once: the sheet's story may hold it once
// and a record for each later showing (model/story/RepeatedText.h), which counts as the one unit it is.
// The sum stays what the story holds at least, whatever fonts and formats decide about each showing.
//
// A cell outside the grid (CellCursor.h) that holds a value is counted on its side of the grid, and is
// none of the grid's otherwise: it neither reaches the extent nor puts the part out of order.
#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "import/spreadsheet/sheets/CellCursor.h"
#include "import/spreadsheet/sheets/SheetExtent.h"

class PlacedSharedStrings;

class SheetExtentTracker {
public:
    explicit SheetExtentTracker(SheetExtent* extent, const SharedStringBytes* sharedStringBytes = nullptr,
                                PlacedSharedStrings* placed = nullptr)
        : extent(extent), sharedStringBytes(sharedStringBytes), placed(placed) {}

    // The part's root, first: cellSheet when it is a sheet that may hold cells (isCellSheetRoot).
    void startRoot(bool cellSheet);
    // Every element below the root. inSheetNamespace: the element is in the SpreadsheetML namespace or in
    // none. reference: its unprefixed "r" attribute, or null. type: its "t" attribute, the first of any
    // namespace as the walk takes a cell's type (empty when it has none); looked at for a cell only.
    void start(const char* localName, bool inSheetNamespace, const char* reference, std::string_view type);
    void end();
    // A run of text; plain: as the parser hands it on (no reference, no CR still to fold).
    void text(std::string_view piece, bool plain = true);

    bool rootSeen() const { return sawRoot; }
    // The root is a worksheet, dialog sheet or macro sheet: its cells are the sheet's.
    bool isWorksheet() const { return worksheet; }
    // Whether an element named "f" would now open a formula: the name test is wanted only then.
    bool insideCell() const { return cellDepth >= 0; }

private:
    void startCellChild(const char* localName, bool inSheetNamespace);
    void endCell();
    void readSharedStringIndex(std::string_view piece, bool plain);
    std::uint64_t storedBytes(std::uint64_t index, std::uint64_t bytes) noexcept;

    SheetExtent* extent;
    const SharedStringBytes* sharedStringBytes;
    PlacedSharedStrings* placed;
    CellCursor cursor;
    int depth = 0;
    int cellDepth = -1;
    int formulaDepth = -1;
    bool sawRoot = false;
    bool worksheet = false;
    PlacedCell cell;
    CellPosition previousCell;  // of the cell before inside the grid, in the part's order; row 0 before the first
    // What the cell being read has shown so far.
    bool cellHolds = false;        // text outside its formula
    bool childHoldsText = false;   // text inside a child other than its formula
    bool hasFormula = false;
    bool isStringCell = false;     // t="str"
    bool hasValueChild = false;    // a "v" child, looked for in a string cell only
    // A shared-string cell's index, read from its "v" child as its text comes, when sizes are told.
    bool isSharedStringCell = false;  // t="s"
    int indexDepth = -1;              // of the "v" child being read
    bool indexReadable = false;       // digits alone so far, and not too many
    bool indexRead = false;           // the "v" child ended with at least one digit
    std::uint64_t sharedStringIndex = 0;
    // The long shared strings the sheet has shown (each some kilobytes of the table at least).
    std::unordered_set<std::uint64_t> longStringsShown;
};
