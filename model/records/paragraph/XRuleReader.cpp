#include "model/records/paragraph/XRuleReader.h"

#include <array>
#include <cstddef>
#include <cstring>

#include "foundation/CFail.h"
#include "model/BoundedCount.h"
#include "model/records/PresentChild.h"
#include "model/records/RecordKeys.h"
#include "model/records/RecordTables.h"
#include "model/records/cell/XRowReader.h"
#include "model/storage/ElementImage.h"
#include "model/storage/IndexedKeyNames.h"
#include "model/storage/IndexedName.h"

namespace {

// The rows the reader walks, looked up by name once: a long story has thousands of paragraph elements.
struct RuleRows {
    const FieldSpec& frame = tableRow(kXRuleTable, "frame");
    const FieldSpec& level = tableRow(kXRuleTable, "level");
    const FieldSpec& tabs = tableRow(kXRuleTable, "tabs");
    const FieldSpec& rows = tableRow(kXRuleTable, "rows");
    const FieldSpec& tab = tableRow(kXTabsTable, "tab");
    const FieldSpec& grid = tableRow(kXRowsTable, "grid");
    const FieldSpec& columnRightPos = tableRow(kXTblGridTable, "columnRightPos");
    const FieldSpec& defRow = tableRow(kXRowsTable, "defRow");
    const FieldSpec& cells = tableRow(kXRowsTable, "cells");
    const FieldSpec& tblpPr = tableRow(kXRowsTable, "tblpPr");
    const FieldSpec& tblBorders = tableRow(kXRowsTable, "tblBorders");
    const FieldSpec& tblCellMar = tableRow(kXRowsTable, "tblCellMar");
};

const RuleRows& ruleRows() {
    static const RuleRows rows;
    return rows;
}

// Most paragraph elements store no level, tab stops or table rows; an absent child is passed over
// without raising a failure for it (thousands of them made loading a long story slow). A child present
// is read as far as it reads: a failure keeps what was read before it.
template <typename Read>
void readPresentChildAsFar(CStream& element, const FieldSpec& row, Read&& read) {
    failureCode([&] { readPresentChild(element, row.element, read); });
}

void readLevel(CStream& child, XLevel& level) {
    char16_t* text = nullptr;
    std::int32_t length = 0;
    child.readValues(&text, &length, nullptr);
    level.text = text;
    level.textLength = text != nullptr ? static_cast<std::uint32_t>(length) : 0;
    readRecordKeys(child, kXLevelTable, &level);
}

void readTabs(CStream& child, XTabs& tabs) {
    readRecordKeys(child, kXTabsTable, &tabs);
    tabs.tabs = boundedCount(tabs.tabs, kMaxTabs);
    const char* pattern = ruleRows().tab.element;
    for (int i = 0; i < tabs.tabs; ++i) {
        CStream stop(&child, IndexedName(pattern, i).c_str(), 0);
        readRecordKeys(stop, kXTabTable, &tabs.tab[i]);
    }
}

// The column keys of a grid kept as an image, found in one walk over its attributes rather than a search
// of them for each column (an image holds each name once), then read column by column as those
// searches read them.
void readImageColumns(CStream& child, const ImageElement& image, const FieldSpec& row, XTblGrid& grid) {
    static const IndexedKeyNames<kMaxGridColumns> keys(row.key);
    std::array<ImageAttribute, kMaxGridColumns> attributes;  // only those marked found are read
    std::array<bool, kMaxGridColumns> found{};
    ElementImages::visitAttributes(&image, [&](const ImageAttribute& attribute) {
        const int column = keys.indexOf(child.imageName(attribute.name));
        if (column < 0 || column >= grid.numOfColumns || found[column]) return;
        found[column] = true;
        attributes[column] = attribute;
    });
    for (int i = 0; i < grid.numOfColumns; ++i) {
        if (found[i]) child.readImageAttribute(attributes[i], row.letter, &grid.columnRightPos[i]);
    }
}

// The column count, then one key per column, "XTblGrid_columnRightPos07" for column 7.
void readGrid(CStream& child, XTblGrid& grid) {
    readRecordKeys(child, kXTblGridTable, &grid);
    grid.numOfColumns = boundedCount(grid.numOfColumns, kMaxGridColumns);
    const FieldSpec& row = ruleRows().columnRightPos;
    if (const ImageElement* image = child.getImage()) {
        readImageColumns(child, *image, row, grid);
        return;
    }
    for (int i = 0; i < grid.numOfColumns; ++i) {
        child.readAttribute(IndexedName(row.key, i).c_str(), row.letter, &grid.columnRightPos[i]);
    }
}

// The cells in use, each read on top of the fresh cell: the writer left out what equals it.
void readCells(CStream& rowSet, XRows& rows) {
    const XRows& fresh = freshRowSet();
    rows.defRow = fresh.defRow;
    readXRow(&rowSet, ruleRows().defRow.element, &rows.defRow);
    rows.rows = boundedCount(rows.rows, kMaxRowCells);
    const char* pattern = ruleRows().cells.element;
    for (int i = 0; i < rows.rows; ++i) {
        rows.cells[i] = fresh.cells[i];
        readXRow(&rowSet, IndexedName(pattern, i).c_str(), &rows.cells[i]);  // an absent cell stays fresh
    }
}

// A row set is stored whole as what differs from the fresh one (XRuleWriter.h), so what it stores is read
// on top of the fresh row set; the columns and cells past its counts, which it never stores, keep what the
// record held. Answers whether every cell was read.
bool readStoredRowSet(CStream& rowSet, XRows& rows) {
    const XTblGrid heldGrid = rows.grid;
    std::memcpy(static_cast<void*>(&rows), &freshRowSet(), offsetof(XRows, defRow));
    rows.rows = freshRowSet().rows;
    readRecordKeys(rowSet, kXRowsTable, &rows);
    rows.rows = boundedCount(rows.rows, kMaxRowCells);
    // A grid like the fresh one is not stored: most row sets have none to read.
    readPresentChildAsFar(rowSet, ruleRows().grid, [&](CStream& grid) { readGrid(grid, rows.grid); });
    // The count as read may be unclamped when the grid failed halfway.
    const int columns = boundedCount(rows.grid.numOfColumns, kMaxGridColumns);
    for (int i = columns; i < kMaxGridColumns; ++i) rows.grid.columnRightPos[i] = heldGrid.columnRightPos[i];
    for (const FieldSpec* row : {&ruleRows().tblpPr, &ruleRows().tblBorders, &ruleRows().tblCellMar})
        readChildRecord(rowSet, *row, &rows);
    const std::int16_t cells = failureCode([&] { readCells(rowSet, rows); });
    return cells == result::kSuccess;
}

// A row set read before by the walk is copied from what that reading made (RecentRowSetReads.h); a row
// set read whole is kept for the next ones. Cells that failed to read left cells of the record before
// past the failure, and such a reading is not kept.
void readRowSet(CStream& rowSet, XRows& rows, RecentRowSetReads* reads) {
    const ImageElement* image = reads != nullptr ? rowSet.getImage() : nullptr;
    if (image == nullptr) {
        readStoredRowSet(rowSet, rows);
        return;
    }
    const ElementImages* store = rowSet.getImagePlace().store;
    if (reads->restore(store, *image, rows)) return;
    if (readStoredRowSet(rowSet, rows)) reads->keep(store, *image, rows);
}

}  // namespace

std::int16_t readXRule(CStream* element, XRule* rule) {
    return readXRule(element, rule, nullptr);
}

std::int16_t readXRule(CStream* element, XRule* rule, RecentRowSetReads* rowSetReads) {
    if (element == nullptr || rule == nullptr) return result::kNullObject;
    const std::int16_t keys = failureCode([&] { readRecordKeys(*element, kXRuleTable, rule); });
    if (keys != result::kSuccess) return keys;
    // Most paragraph runs store keys alone: an element without children spares the four look-ups below,
    // each of which would find nothing.
    if (!element->hasChildren()) return result::kSuccess;

    const RuleRows& rows = ruleRows();
    readChildRecord(*element, rows.frame, rule);
    readPresentChildAsFar(*element, rows.level, [&](CStream& level) { readLevel(level, rule->level); });
    readPresentChildAsFar(*element, rows.tabs, [&](CStream& tabs) { readTabs(tabs, rule->tabs); });
    readPresentChildAsFar(*element, rows.rows, [&](CStream& rowSet) { readRowSet(rowSet, rule->rows, rowSetReads); });
    return result::kSuccess;
}
