// The definition of a table row, written in full: the row's placement, size, spacing and margins, then
// each cell's merging, borders, shading, text flow, margins, width and right edge. A cell border left to
// the table (style -1) takes the table's outer border on the table's edge and its inside border
// elsewhere.
//
// A row of a dozen cells is a few hundred words: they are gathered in lines (RTFWordLine.h), each line
// sent before anything written another way (a border, a shading, a placement), so the bytes are those of
// writing every word on its own.
//
// The table's left edge ("\trleft") and its cells' right edges ("\cellx") are measured from one origin:
// the edge of the table, a left cell margin to the left of its indent, so the first cell's text stands
// at the indent. Every cell states its four margins: readers take a cell's padding from its own words
// only, and a table whose style sets no margins has the usual ones.
#include <algorithm>
#include <utility>

#include "export/rtf/CRTFFile.h"
#include "export/rtf/RTFStoryPlacer.h"
#include "export/rtf/layout/RTFShadingWriter.h"
#include "export/rtf/tables/RTFTableWords.h"
#include "export/rtf/text/RTFWordLine.h"
#include "model/records/ValueRecords.h"
#include "model/records/cell/XRow.h"

namespace {

constexpr std::int16_t kTwips = 3;
constexpr std::int16_t kInheritedBorder = -1;

void writeRowSpacing(CRTFFile& emitter, RTFWordLine& line, const XRows& rows) {
    const WidthSpec& spacing = rows.tblCellSpacing;
    if (spacing.w != 0 && spacing.type == kTwips) {
        line.send();
        emitter.writeFormat("\\trspdl%d\\trspdt%d\\trspdb%d\\trspdr%d", spacing.w, spacing.w, spacing.w, spacing.w);
        emitter.writeFormat("\\trspdfl3\\trspdft3\\trspdfb3\\trspdfr3");
    }
    // The gap is half the cell's left and right margins.
    const long long gap = rtfRowGap(rows.tblCellMar);
    if (gap != 0) line.add("\\trgaph", gap);
    line.add("\\trleft", rtfTableEdge(rows));
    // The row's left and right margins are 0 and every cell states its own: readers that take the row's
    // left margin as the distance from the table's edge to its text would move the table by it.
    line.add("\\trpaddl0\\trpaddfl3\\trpaddr0\\trpaddfr3");
    line.send();
    const std::pair<const WidthSpec&, char> margins[] = {{rows.tblCellMar.top, 't'}, {rows.tblCellMar.bottom, 'b'}};
    for (const auto& [margin, side] : margins) {
        if (margin.w > 0 && margin.type == kTwips) {
            emitter.writeFormat("\\trpadd%c%d\\trpaddf%c%d", side, margin.w, side, margin.type);
        }
    }
}

void writeRowProperties(CRTFFile& emitter, const XRows& rows) {
    writeRTFTablePlacement(emitter, rows.tblpPr, rows.tblOverlap);
    RTFWordLine line(emitter);
    if (rows.tblHeader == 1) line.add("\\trhdr");
    // Style numbers count from 1; -1 and 0 name no style.
    if (rows.styleTag > 0) line.add("\\ts", static_cast<long long>(rows.styleTag) - 1);
    if (rows.tblLayout == 1) line.add("\\trautofit1");
    if (rows.cantSplit == 1) line.add("\\trkeep");
    line.add("\\trftsWidth", rows.tblW.type);
    line.add("\\trwWidth", rows.tblW.w);
    line.add(rows.bidiVisual == 1 ? "\\rtlrow" : "\\ltrrow");
    line.add(rtfRowAlignmentWord(rows.jc));
    line.add("\\tblindtype", rows.tblInd.type);
    line.add("\\tblind", rows.tblInd.w);
    line.add("\\trrh", rtfRowHeight(rows.trHeight));
    writeRowSpacing(emitter, line, rows);
}

// Where a cell stands in its table, for the borders it takes from the table.
struct CellPlace {
    bool firstRow;
    bool lastRow;
    bool firstCell;
    bool lastCell;
};

void writeCellBorders(CRTFFile& emitter, const XTblBorders& own, const XTblBorders& table, const CellPlace& place) {
    const struct {
        const char* word;
        const BorderSpec& border;
        const BorderSpec& inherited;
    } sides[] = {
        {"\\clbrdrt", own.top, place.firstRow ? table.top : table.insideH},
        {"\\clbrdrl", own.left, place.firstCell ? table.left : table.insideV},
        {"\\clbrdrb", own.bottom, place.lastRow ? table.bottom : table.insideH},
        {"\\clbrdrr", own.right, place.lastCell ? table.right : table.insideV},
        // The diagonals sit in the inside places of a cell's borders and are never inherited.
        {"\\cldglu", own.insideH, own.insideH},
        {"\\cldgll", own.insideV, own.insideV},
    };
    for (const auto& side : sides) {
        const BorderSpec& chosen = side.border.borderType == kInheritedBorder ? side.inherited : side.border;
        if (chosen.borderType == 0) continue;
        emitter.writeWord(side.word);
        emitter.writeBorder(chosen);
    }
}

void writeCellMargins(RTFWordLine& line, const XTblMargins& own, const XTblMargins& table) {
    // Readers take the "l" words for the top margin and the "t" words for the left one.
    const std::pair<std::int32_t, char> sides[] = {
        {rtfCellMargin(own.top, table.top, 0), 'l'},
        {rtfCellMargin(own.bottom, table.bottom, 0), 'b'},
        {rtfCellMargin(own.left, table.left, kUsualCellSideMargin), 't'},
        {rtfCellMargin(own.right, table.right, kUsualCellSideMargin), 'r'},
    };
    for (const auto& [margin, side] : sides) {
        if (margin == 0) continue;
        const char padding[] = {'\\', 'c', 'l', 'p', 'a', 'd', side};
        const char paddingUnit[] = {'\\', 'c', 'l', 'p', 'a', 'd', 'f', side};
        line.add(std::string_view(padding, sizeof padding), margin);
        line.add(std::string_view(paddingUnit, sizeof paddingUnit), kTwips);
    }
}

// The cell's preferred width; a cell without one in twips takes the width of the grid columns it spans.
WidthSpec cellWidth(const XRow& cell, std::int32_t left, std::int32_t right) {
    if (cell.tcW.type == kTwips && cell.tcW.w > 0) return cell.tcW;
    return WidthSpec{kTwips, std::max(right - left, 0)};
}

void writeCellLayout(RTFWordLine& line, const XRow& cell) {
    line.add(rtfHorizontalMergeWord(cell.hmerge));
    line.add(rtfVerticalMergeWord(cell.vmerge));
}

void writeCellText(RTFWordLine& line, const XRow& cell) {
    line.add(rtfCellTextFlowWord(cell.textFlow));
    line.add(rtfCellVerticalAlignmentWord(cell.vAlign));
    if (cell.noWrap == 1) line.add("\\clNoWrap");
    if (cell.tcFitText == 1) line.add("\\clFitText");
}

// The right edge of the grid column at the index, read within the grid: a cell that spans past the
// grid's last column ends at that column's edge.
std::int32_t columnEdge(const XTblGrid& grid, std::int32_t column) {
    const std::int32_t columns =
        grid.numOfColumns > 0 && grid.numOfColumns <= kMaxGridColumns ? grid.numOfColumns : kMaxGridColumns;
    return grid.columnRightPos[std::clamp(column, 0, columns - 1)];
}

}  // namespace


void CRTFFile::writeRowDefinition(const XRows& rows, std::int16_t advance) {
    const std::int16_t depth = placer->tableDepth();
    const std::int32_t rowIndex = placer->tableRowIndex();
    // The table's own row count decides its last row, whatever story the table sits in.
    const std::int32_t rowCount = placer->tableRowCount();
    if (depth > 1) writeFormat("{\\*\\nesttableprops");
    writeWord("\\trowd\\itap", depth);
    writeWord("\\irow", rowIndex);
    if (rowCount == rowIndex + 1) writeWord("\\lastrow");
    writeRowProperties(*this, rows);

    const long long origin = rtfTableEdge(rows);
    const int cellCount = std::clamp<int>(rows.rows, 0, kMaxRowCells);
    std::int32_t spanned = 0;
    std::int32_t cellLeft = 0;
    RTFWordLine line(*this);
    for (int i = 0; i < cellCount; ++i) {
        const XRow& cell = cellOfRow(rows, i);
        const CellPlace place{rowIndex == 0, rowIndex == rowCount - 1, i == 0, i == cellCount - 1};
        writeCellLayout(line, cell);
        line.send();
        writeCellBorders(*this, cell.tcBorders, rows.tblBorders, place);
        writeCellShading(cell.shd);
        writeCellText(line, cell);
        writeCellMargins(line, cell.tcMar, rows.tblCellMar);
        if (cell.gridSpan > 1) spanned += cell.gridSpan - 1;
        const std::int32_t cellRight = columnEdge(rows.grid, i + spanned);
        const WidthSpec width = cellWidth(cell, cellLeft, cellRight);
        line.add("\\clftsWidth", width.type);
        line.add("\\clwWidth", width.w);
        line.add("\\cellx", origin + cellRight);
        cellLeft = cellRight;
    }
    line.send();
    writeFormat(" ");
    if (advance == 1) placer->nextTableRow();
}

void CRTFFile::writeCellShading(const ShadingSpec& shading) {
    writeRTFShading(*this, shading, kCellShadingWords);
}
