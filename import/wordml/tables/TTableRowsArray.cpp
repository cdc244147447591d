#include "import/wordml/tables/TTableRowsArray.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <limits>

#include "foundation/FieldMask.h"
#include "import/wordml/properties/PropertyMerges.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

constexpr int kMaxGridWidths = 64;
// A child of a row that holds a cell: the w:tc itself, or a w:customXml or w:sdt around one.
bool holdsCell(const xmlNode* child) {
    return xmlIsElement(child, "w", "tc") || xmlIsElement(child, "w", "customXml") || xmlIsElement(child, "w", "sdt");
}

// The cell element of a row child: the w:tc itself, or the first w:tc inside a w:customXml or w:sdt.
xmlNode* cellOf(xmlNode* child) {
    if (xmlIsElement(child, "w", "tc")) return child;
    return xmlFindElement(child->children, "w", "tc", 1);
}

// A cell's own w:tcPr (the first), or null: asked for every cell and every paragraph in a styled table.
xmlNode* cellProperties(const xmlNode* cell) {
    for (xmlNode* child = cell->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "tcPr")) return child;
    }
    return nullptr;
}

}  // namespace

TTableRowsArray::TTableRowsArray(TableRowReaders rowReaders) : readers(std::move(rowReaders)) {
    reset();
}

void TTableRowsArray::copyThroughCell(XRows& target, const XRows& source, int cells) {
    std::memcpy(static_cast<void*>(&target), &source, offsetof(XRows, cells) + static_cast<std::size_t>(cells) * sizeof(XRow));
}

// Past the cells either has in play, both hold the fresh ones.
void TTableRowsArray::copyInPlay(XRows& target, int& targetCellsInPlay, const XRows& source, int sourceCellsInPlay) {
    copyThroughCell(target, source, std::max(targetCellsInPlay, sourceCellsInPlay));
    targetCellsInPlay = sourceCellsInPlay;
}

// The cells the row set's count covers, or all of them when a table style gave its cells whole.
void TTableRowsArray::noteCellsInPlay() {
    const int counted = testMaskBit(rowDefinition.changeBits, kRowsWholeCellsBit) == 1
                            ? kMaxRowCells
                            : std::clamp<int>(rowDefinition.rows, 0, kMaxRowCells);
    definitionCellsInPlay = std::max(definitionCellsInPlay, counted);
}

void TTableRowsArray::reset() {
    cellsRead = false;
    if (definitionEmpty) return;
    // Every row of every table starts from the fresh row set.
    noteCellsInPlay();
    copyThroughCell(rowDefinition, freshRowSet(), definitionCellsInPlay);
    definitionCellsInPlay = 0;
    definitionEmpty = true;
}

// A definition copied whole from the kept row or the table's head needs no reset before: the copy goes as
// far as the cells either has in play.
void TTableRowsArray::readRow(XRule* rule, XForm* form, xmlNode* row, const xmlNode* textCell) {
    const bool cellsKept = row != nullptr && row == keptRow;
    // The kept row belongs to the table read last.
    xmlNode* tableElement = cellsKept ? parts.table : row != nullptr ? xmlNextElement(row, "w", "tbl") : nullptr;
    if (tableElement == nullptr) {
        reset();
        return;
    }
    cellsRead = false;
    const TableParts& found = partsOf(tableElement);
    // A table without properties still lists its cells, so its rows end.
    std::string styleId;
    if (cellsKept) {
        // The kept definition replaces all of this one below: of the table's properties, only what they
        // give the records is read.
        if (found.properties != nullptr) styleId = readers.readTableStyle(found.properties, rule, form);
        definitionEmpty = false;
    } else {
        styleId = readTableHead(found, rule, form);
    }
    // The band sizes count only when the table is met first.
    if (table.currentTable() != tableElement) {
        const XRows* style = styleId.empty() ? nullptr : readers.styleRows(styleId);
        table.setTable(tableElement, style != nullptr ? &style->tblStyleRowBandSize : nullptr,
                       style != nullptr ? &style->tblStyleColBandSize : nullptr);
    }
    cellsRead = true;
    if (!cellsKept) {
        keptRow = nullptr;
        cells.clear();
        // A fresh map, so that a long row before never makes clearing a short one slow.
        if (!wrappedCellPositions.empty()) wrappedCellPositions = {};
    }
    const RowWalk walk = walkRow(row, styleId, textCell, rule, form, cellsKept);
    if (cellsKept) {
        noteCellsInPlay();
        copyInPlay(rowDefinition, definitionCellsInPlay, keptDefinition, keptCellsInPlay);
        if (const auto position = keptCellPosition(row, textCell))
            formatTextCell(textCell, styleId, walk.rowMask, *position, form);
    } else if (walk.propertiesFirst) {
        noteCellsInPlay();
        copyInPlay(keptDefinition, keptCellsInPlay, rowDefinition, definitionCellsInPlay);
        keptRow = row;
    }
}

// The head is what the grid and the table's properties make of the fresh row set, whatever row reads
// it; what the properties give the records is laid on for every row.
std::string TTableRowsArray::readTableHead(const TableParts& found, XRule* rule, XForm* form) {
    std::string styleId;
    if (found.headKept) {
        if (found.properties != nullptr) styleId = readers.readTableStyle(found.properties, rule, form);
        noteCellsInPlay();
        copyInPlay(rowDefinition, definitionCellsInPlay, tableHead, tableHeadCellsInPlay);
        definitionEmpty = false;
        return styleId;
    }
    reset();
    definitionEmpty = false;
    if (found.grid != nullptr) readGrid(found.grid);
    if (found.properties != nullptr) styleId = readers.readTable(found.properties, rule, form, &rowDefinition);
    noteCellsInPlay();
    copyInPlay(tableHead, tableHeadCellsInPlay, rowDefinition, definitionCellsInPlay);
    parts.headKept = true;
    return styleId;
}

TTableRowsArray::RowWalk TTableRowsArray::walkRow(xmlNode* row, const std::string& styleId, const xmlNode* textCell,
                                                  XRule* rule, XForm* form, bool cellsKept) {
    RowWalk walk;
    bool cellsMet = false;
    bool onHeadCells = true;
    for (xmlNode* child = row->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "tblPrEx")) {
            walk.propertiesFirst = walk.propertiesFirst && !cellsMet;
            onHeadCells = false;
            readers.readTable(child, rule, form, &rowDefinition);
        } else if (xmlIsElement(child, "w", "trPr")) {
            walk.propertiesFirst = walk.propertiesFirst && !cellsMet;
            walk.rowMask = readers.readRow(child, &rowDefinition);
        } else if (holdsCell(child)) {
            if (cellsKept) break;
            cellsMet = true;
            readCell(child, styleId, walk.rowMask, textCell, onHeadCells, form);
        }
    }
    return walk;
}

// Right edges of the first 64 grid columns; a column without a width takes no slot.
const TTableRowsArray::TableParts& TTableRowsArray::partsOf(xmlNode* tableElement) {
    if (parts.table == tableElement) return parts;
    parts = TableParts{tableElement, nullptr, nullptr, false, {}};
    // The first of each counts, as a search from the first child would find it.
    for (xmlNode* child = tableElement->children; child != nullptr; child = child->next) {
        if (parts.properties == nullptr && xmlIsElement(child, "w", "tblPr")) parts.properties = child;
        else if (parts.grid == nullptr && xmlIsElement(child, "w", "tblGrid")) parts.grid = child;
    }
    return parts;
}

void TTableRowsArray::readGrid(xmlNode* grid) {
    std::int32_t edge = 0;
    std::int16_t count = 0;
    for (xmlNode* column = grid->children; column != nullptr && count < kMaxGridWidths; column = column->next) {
        if (!xmlIsElement(column, "w", "gridCol")) continue;
        std::int16_t present = 0;
        const std::int32_t width = xmlGetAttrInt(column, nullptr, "w", &present);
        if (present == 0) continue;
        edge = std::clamp<std::int64_t>(static_cast<std::int64_t>(edge) + width, std::numeric_limits<std::int16_t>::min(),
                                        std::numeric_limits<std::int16_t>::max());
        rowDefinition.grid.columnRightPos[count++] = static_cast<std::int16_t>(edge);
    }
    rowDefinition.grid.numOfColumns = count;
}

// Every cell is listed; the first kMaxRowCells are described. A cell's properties are its own w:tcPr,
// never those of a table nested in it.
void TTableRowsArray::readCell(xmlNode* child, const std::string& styleId, std::int32_t rowMask,
                               const xmlNode* textCell, bool onHeadCells, XForm* form) {
    xmlNode* cell = cellOf(child);
    if (cell == nullptr) return;
    const std::int32_t position = table.getCellPosition(child);
    cells.push_back(cell);
    if (cell != child) wrappedCellPositions.emplace(cell, position);
    if (cell == textCell) formatTextCell(cell, styleId, rowMask, position, form);
    if (rowDefinition.rows >= kMaxRowCells) return;
    const std::int16_t index = rowDefinition.rows++;
    definitionCellsInPlay = std::max(definitionCellsInPlay, index + 1);
    if (!styleId.empty()) layStyleCell(styleId, index, onHeadCells);
    xmlNode* properties = cellProperties(cell);
    readers.readCell(styleId, rowMask, position, properties, &rowDefinition, index);
}

// The style's default cells depend only on the style and the entry they lie on: on an entry as the
// table's head left it, they are laid once per table and index.
void TTableRowsArray::layStyleCell(const std::string& styleId, std::int16_t index, bool onHeadCells) {
    if (!readers.styleCell) return;
    // An entry outside the cells (a count below 0 from a style) is the reader's to refuse.
    if (!onHeadCells || index < 0) {
        readers.styleCell(styleId, &rowDefinition, index);
        return;
    }
    XRow& cell = rowDefinition.cells[index];
    if (parts.styledCellsKept.test(static_cast<std::size_t>(index))) {
        cell = styledCells[index];
    } else {
        readers.styleCell(styleId, &rowDefinition, index);
        styledCells[index] = cell;
        parts.styledCellsKept.set(static_cast<std::size_t>(index));
    }
}

// A cell that is a child of the row was listed with its place among the table's cells, which stays the
// table's while its row is kept.
std::optional<std::int32_t> TTableRowsArray::keptCellPosition(const xmlNode* row, const xmlNode* textCell) const {
    if (textCell == nullptr) return std::nullopt;
    if (textCell->parent == row && xmlIsElement(textCell, "w", "tc")) return table.getCellPosition(textCell);
    const auto place = wrappedCellPositions.find(textCell);
    if (place == wrappedCellPositions.end()) return std::nullopt;
    return place->second;
}

void TTableRowsArray::formatTextCell(const xmlNode* cell, const std::string& styleId, std::int32_t rowMask,
                                     std::int32_t position, XForm* form) const {
    if (styleId.empty() || !readers.formatCellText) return;
    readers.formatCellText(styleId, rowMask, position, cellProperties(cell),
                           rowDefinition.tblLook, form);
}

// The cells past the count are never read from a paragraph record: only those in use go over.
void TTableRowsArray::storeRowDefinition(XRule* rule) const {
    copyThroughCell(rule->rows, rowDefinition, std::clamp<int>(rowDefinition.rows, 0, kMaxRowCells));
}

void TTableRowsArray::checkCellEnd(const xmlNode* cell, const xmlNode* nextParagraphCell, bool* endsCell,
                                   bool* lastOfRow) const {
    *endsCell = false;
    *lastOfRow = false;
    if (cell == nullptr) return;
    *endsCell = nextParagraphCell != cell;
    if (*endsCell) *lastOfRow = cellsRead && !cells.empty() && cells.back() == cell;
}
