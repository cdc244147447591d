/*
 * Turns the cell list and the rule list of a table into rows of cells with borders, all held in
 * rows_. The steps build on each other: the rows come from the cells' bottom edges, the cells are
 * then put into the rows they reach, and the rules are matched against the edges of the placed
 * cells. Long rows are split last, because splitting moves cells to the left and repeats a row's
 * top and bottom, after which rules would no longer meet the right edges. Rows stay ordered by
 * bottom and cells by right edge, which the early exits of the loops rely on.
 */
#include "import/appleworks/AppleWorksTable.h"

#include <algorithm>
#include <iterator>
#include <new>

#include "foundation/CFail.h"
#include "import/appleworks/file/AppleWorksFamily.h"
#include "model/records/cell/XRow.h"

namespace appleworks {

namespace {

// The count in the list's first two bytes is limited to the entries the block has room for.
std::int32_t entryCount(const BlockView& list, std::int32_t entrySize) {
    if (list.empty()) return 0;
    return list.entriesThatFit(list.u16(0), tablezone::kEntriesStart, entrySize);
}

std::int32_t cellOffset(std::int32_t index) {
    return tablezone::kEntriesStart + index * tablezone::kCellEntrySize;
}

}  // namespace

// The fraction is dropped towards zero: 2560 to 2815 all give 10. Edges that differ by less than a
// unit can so fall on the same row or column.
std::int16_t wholeTableUnits(std::int32_t fixed) {
    return static_cast<std::int16_t>(fixed / 256);
}

AppleWorksTable::AppleWorksTable(const BlockView& cells, const BlockView& lines) {
    collectRows(cells);
    placeCells(cells);
    applyLines(lines);
    splitLongRows();
}

// A stored row holds at most kMaxRowCells cells. The cells past that go on in rows of their own with the
// same top and bottom, in order, moved left so that the continuation starts at the table's left edge.
void AppleWorksTable::splitLongRows() {
    constexpr std::size_t kLimit = kMaxRowCells;
    try {
        // The size is read anew on each turn, so a continuation inserted at r + 1 is looked at
        // next and split again if needed: with a limit of n, 2n + 1 cells end as rows of n, n and
        // 1.
        for (std::size_t r = 0; r < rows_.size(); ++r) {
            if (rows_[r].cells.size() <= kLimit) continue;
            AppleWorksTableRow rest;
            rest.top = rows_[r].top;
            rest.bottom = rows_[r].bottom;
            rest.cells.assign(std::make_move_iterator(rows_[r].cells.begin() + kLimit),
                              std::make_move_iterator(rows_[r].cells.end()));
            rows_[r].cells.resize(kLimit);
            // Taken before the loop, which sets this same cell's left to 0. With a shift of 300, a
            // cell from 300 to 340 goes to 0 to 40.
            const std::int16_t shift = rest.cells.front().left;
            for (AppleWorksTableCell& cell : rest.cells) {
                cell.left = static_cast<std::int16_t>(cell.left - shift);
                cell.right = static_cast<std::int16_t>(cell.right - shift);
            }
            // The insertion may move the rows in memory, so they are reached by index and no
            // reference is kept across it.
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(r) + 1, std::move(rest));
        }
    } catch (const std::bad_alloc&) {
        throwFail(result::kOutOfMemory, __LINE__, kUnit);
    }
}

// Makes one row for each different bottom edge: cells with bottoms 20, 50 and 20 give the rows 0
// to 20 and 20 to 50.
void AppleWorksTable::collectRows(const BlockView& cells) {
    const std::int32_t count = entryCount(cells, tablezone::kCellEntrySize);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int16_t bottom = wholeTableUnits(cells.i32(cellOffset(i) + 8));
        const bool known = std::any_of(rows_.begin(), rows_.end(),
                                       [bottom](const AppleWorksTableRow& row) { return row.bottom == bottom; });
        if (!known) {
            AppleWorksTableRow row;
            row.bottom = bottom;
            rows_.insert(std::upper_bound(rows_.begin(), rows_.end(), bottom,
                                          [](std::int16_t b, const AppleWorksTableRow& r) { return b < r.bottom; }),
                         row);
        }
    }
    // A row starts where the row above ends, whatever its cells' own tops say.
    std::int16_t top = 0;
    for (AppleWorksTableRow& row : rows_) {
        row.top = top;
        top = row.bottom;
    }
}

// A cell that reaches over several rows leaves a piece in each. With rows ending at 20, 50 and 80,
// a cell from 20 to 80 skips the first, puts its first piece with the content in the second, and a
// piece without content in the third.
void AppleWorksTable::placeCells(const BlockView& cells) {
    const std::int32_t count = entryCount(cells, tablezone::kCellEntrySize);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t at = cellOffset(i);
        AppleWorksTableCell piece;
        piece.left = wholeTableUnits(cells.i32(at + 4));
        piece.right = wholeTableUnits(cells.i32(at + 12));
        piece.content = cells.i32(at + 24);
        piece.value = cells.i16(at + 30);
        const std::int16_t flagged = cells.u8(at + 28) != 0 ? kCellFlagged : 0;
        const std::int16_t top = wholeTableUnits(cells.i32(at));
        const std::int16_t bottom = wholeTableUnits(cells.i32(at + 8));
        bool spanning = false;
        bool first = true;
        for (AppleWorksTableRow& row : rows_) {
            // A row that ends at or above the cell's top is not touched by it.
            if (top >= row.bottom) continue;
            AppleWorksTableCell rowPiece = piece;
            const bool goesOn = bottom > row.bottom;
            if (goesOn) spanning = true;
            // Each piece of a cell that goes on below carries kCellSpansRows, the last one too,
            // since spanning stays set; kCellFirstPiece goes to the topmost alone.
            rowPiece.flags = static_cast<std::int16_t>(flagged | (spanning ? kCellSpansRows : 0) |
                                                       (goesOn && first ? kCellFirstPiece : 0));
            // Cells with the same right edge keep their order in the file.
            row.cells.insert(std::upper_bound(row.cells.begin(), row.cells.end(), rowPiece.right,
                                              [](std::int16_t r, const AppleWorksTableCell& c) { return r < c.right; }),
                             rowPiece);
            if (!goesOn) break;
            first = false;
            // Later pieces must not name the content again, or it would appear once for each row.
            piece.content = 0;
        }
    }
}

void AppleWorksTable::applyLines(const BlockView& lines) {
    const std::int32_t count = entryCount(lines, tablezone::kLineEntrySize);
    for (std::int32_t i = 0; i < count; ++i) {
        const std::int32_t at = tablezone::kEntriesStart + i * tablezone::kLineEntrySize;
        const std::int32_t y1 = lines.i32(at);
        const std::int32_t x1 = lines.i32(at + 4);
        const std::int32_t y2 = lines.i32(at + 8);
        const std::int32_t x2 = lines.i32(at + 12);
        const std::int16_t style = lines.i16(at + 16);
        // The stored values are compared, before their fractions are dropped. A rule's ends may
        // come in either order, hence min and max; where two rules meet the same edge, the later
        // one's style stays.
        if (y1 == y2) {
            const std::int16_t a = wholeTableUnits(x1);
            const std::int16_t b = wholeTableUnits(x2);
            applyHorizontalLine(std::min(a, b), std::max(a, b), wholeTableUnits(y1), style);
        } else if (x1 == x2) {
            const std::int16_t a = wholeTableUnits(y1);
            const std::int16_t b = wholeTableUnits(y2);
            applyVerticalLine(wholeTableUnits(x1), std::min(a, b), std::max(a, b), style);
        }
        // A slanted rule runs along no cell edge.
    }
}

// A rule on a row boundary borders the cells above it that it spans; only when there are none does it go
// on to the row below, whose cells then get a top border.
void AppleWorksTable::applyHorizontalLine(std::int16_t x1, std::int16_t x2, std::int16_t y, std::int16_t style) {
    bool matched = false;
    bool onTop = false;
    for (AppleWorksTableRow& row : rows_) {
        // With rows 0 to 20 and 20 to 50, a rule at 20 first meets the bottom of the upper row. If
        // no cell there lies under it, the next turn finds it at the top of the lower row and
        // switches to top borders. A third row would start below the rule and end the search.
        if (y == row.top) {
            matched = true;
            onTop = true;
        } else if (y == row.bottom) {
            matched = true;
            onTop = false;
        } else if (y < row.top) {
            return;
        }
        // A rule that runs between two row boundaries matches no row and sets nothing.
        if (!matched) continue;
        bool found = false;
        for (AppleWorksTableCell& cell : row.cells) {
            // The cell has to lie wholly within the rule: one from 0 to 100 borders a cell from 40
            // to 100, but not one from 80 to 120.
            if (cell.left >= x1 && cell.right <= x2) {
                (onTop ? cell.topBorder : cell.bottomBorder) = style;
                found = true;
            }
            if (cell.left >= x2) break;
        }
        if (found) return;
    }
}

// Between two neighbouring cells only the left one gets the border (its right edge).
void AppleWorksTable::applyVerticalLine(std::int16_t x, std::int16_t y1, std::int16_t y2, std::int16_t style) {
    for (AppleWorksTableRow& row : rows_) {
        // The row has to lie wholly within the rule: one from 10 to 50 passes over the row 0 to 20
        // and borders the row 20 to 50.
        if (row.top >= y1 && row.bottom <= y2) {
            for (AppleWorksTableCell& cell : row.cells) {
                // Between cells 0 to 40 and 40 to 100, a rule at 40 meets the right edge of the
                // first and stops there. A left border is thus set where no earlier cell ends at
                // x, as at the table's left edge.
                if (x == cell.left) {
                    cell.leftBorder = style;
                    break;
                }
                if (x == cell.right) {
                    cell.rightBorder = style;
                    break;
                }
                // The rule lies in a gap or inside the cell before, and the cells further on start
                // no nearer to it.
                if (x < cell.left) break;
            }
        }
        if (row.top >= y2) return;
    }
}

}  // namespace appleworks
