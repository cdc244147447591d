#pragma once
// The table row of the run being delivered: its row definition (grid, table, row and cell properties)
// and its cells, rebuilt for every run. The definition travels to the export side on the row-end mark,
// the extra unit 16 after a row's last cell.
//
// Every cell of the row is listed, with or without its own properties, so that the last cell always
// closes its row; the definition describes the first kMaxRowCells of them (the rest keep their text).
//
// Each paragraph of a row reads the row again, but the walk over its cells is made once per row: a row
// of many cells would otherwise cost the square of its cells. The row's own properties and the table's
// style, which lay the table style onto each paragraph's records, are read for every paragraph; the rest
// of the definition (the grid, the table's other properties, the cells) and the place of every cell are
// kept from the row's first read. Only a row
// whose properties all come before its cells, as the schema orders them, is kept so; a row in any
// other order is walked whole for each paragraph, so that its properties still apply in their order.
//
// Likewise each row of a table reads the same table properties and grid, and lays the same table style
// on the same cells: what the table's properties and grid make of the fresh row set (the table's head)
// is read with its first row and copied for the others, and so is each cell as the style's default
// cells leave it, as long as no w:tblPrEx of the row came before the cell.
#include <libxml/tree.h>

#include <bitset>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/CBase.h"
#include "import/wordml/tables/TTable.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"

// The property readers the row walk calls (CWordMLImporter's table, row and cell readers).
struct TableRowReaders {
    // A w:tblPr or w:tblPrEx into the definition; answers the table style's identifier, empty without.
    std::function<std::string(xmlNode* properties, XRule* rule, XForm* form, XRows* rows)> readTable;
    // Of a w:tblPr, only what readTable gives rule and form; answers as readTable does.
    std::function<std::string(xmlNode* properties, XRule* rule, XForm* form)> readTableStyle;
    // A w:trPr into the definition; answers the row's conditional-format mask.
    std::function<std::int16_t(xmlNode* properties, XRows* rows)> readRow;
    // Onto entry cellIndex of the definition's cells, the default cells of the table style's chain (for a
    // table with a style only); may be empty.
    std::function<void(const std::string& tableStyleId, XRows* rows, std::int16_t cellIndex)> styleCell;
    // A cell (its w:tcPr may be null) into entry cellIndex of the definition's cells, over the default
    // cells styleCell laid there.
    std::function<void(const std::string& tableStyleId, std::int32_t rowMask, std::int32_t positionFlags,
                       xmlNode* properties, XRows* rows, std::int16_t cellIndex)>
        readCell;
    // Onto the record of a run in a cell of a styled table, the character formatting of the conditional
    // parts that format the cell (its mask as the cell reader takes it).
    std::function<void(const std::string& tableStyleId, std::int32_t rowMask, std::int32_t positionFlags,
                       xmlNode* properties, std::int16_t look, XForm* form)>
        formatCellText;
    // The band sizes of a table style, or null for an identifier that names none.
    std::function<const XRows*(const std::string& styleId)> styleRows;
};

class TTableRowsArray : public CBase {
public:
    explicit TTableRowsArray(TableRowReaders readers);

    // An empty definition: no cells, band sizes 1, default shadings, borders that are not given (-1).
    void reset();
    // Rebuilds the definition and the cell list for the w:tr; a null row (a run outside tables) leaves
    // them reset. rule and form receive what a table style gives paragraphs and runs, form also what
    // it gives the runs of textCell, the w:tc the run lies in.
    void readRow(XRule* rule, XForm* form, xmlNode* row, const xmlNode* textCell);
    // The definition into the paragraph record that closes the row.
    void storeRowDefinition(XRule* rule) const;
    // Whether the paragraph now ending closes its cell (the next paragraph is placed in another cell, or
    // outside cells, or there is none), and whether that cell is the row's last.
    void checkCellEnd(const xmlNode* cell, const xmlNode* nextParagraphCell, bool* endsCell, bool* lastOfRow) const;

    const XRows& definition() const { return rowDefinition; }
    std::size_t cellCount() const { return cellsRead ? cells.size() : 0; }

private:
    // The table's w:tblPr and w:tblGrid (null where it has none), found with one walk of its children
    // for all of its paragraphs: a table that lacks one would otherwise be searched through all of its
    // rows for every paragraph, which costs the square of its rows.
    // With them, what is kept of the table for its next rows: whether tableHead is its head, and which
    // entries of styledCells hold its cells as the style's default cells leave them.
    struct TableParts {
        xmlNode* table = nullptr;
        xmlNode* properties = nullptr;
        xmlNode* grid = nullptr;
        bool headKept = false;
        std::bitset<kMaxRowCells> styledCellsKept;
    };
    const TableParts& partsOf(xmlNode* tableElement);
    void readGrid(xmlNode* grid);
    // The table's head into the definition: read into the fresh one (and kept) for the table's first row,
    // copied over whatever it holds for the others.
    // Answers the table style's identifier, empty without one.
    std::string readTableHead(const TableParts& found, XRule* rule, XForm* form);
    struct RowWalk {
        std::int32_t rowMask = 0;     // the conditional mask of the row's properties
        bool propertiesFirst = true;  // no property of the row came after one of its cells
    };
    // The row's properties and cells in order; with cellsKept, its properties up to its first cell.
    RowWalk walkRow(xmlNode* row, const std::string& styleId, const xmlNode* textCell, XRule* rule, XForm* form,
                    bool cellsKept);
    // onHeadCells: no w:tblPrEx of the row came before the cell, so its entry lies as the table's head left it.
    void readCell(xmlNode* child, const std::string& styleId, std::int32_t rowMask, const xmlNode* textCell,
                  bool onHeadCells, XForm* form);
    void layStyleCell(const std::string& styleId, std::int16_t index, bool onHeadCells);
    // The place of the paragraph's cell in the kept row, or nothing for a cell the row does not list.
    std::optional<std::int32_t> keptCellPosition(const xmlNode* row, const xmlNode* textCell) const;
    void formatTextCell(const xmlNode* cell, const std::string& styleId, std::int32_t rowMask,
                        std::int32_t position, XForm* form) const;

    // The definition and the kept one are 10 KB, most of it 65 cells of which a row uses a few; every
    // paragraph of a table resets the one and copies the other. Each counts the cells that may differ
    // from the fresh row set's (all past the count are the fresh ones), and a copy or a reset goes only
    // as far as those.
    void noteCellsInPlay();
    static void copyThroughCell(XRows& target, const XRows& source, int cells);
    // Target becomes source whole, going only as far as the cells either has in play.
    static void copyInPlay(XRows& target, int& targetCellsInPlay, const XRows& source, int sourceCellsInPlay);

    TableRowReaders readers;
    TableParts parts;
    TTable table;
    XRows rowDefinition{};
    int definitionCellsInPlay = kMaxRowCells;  // cells of rowDefinition that may differ from the fresh ones
    std::vector<const xmlNode*> cells;
    bool cellsRead = false;  // cells lists the row being read (else a row read before, or none)
    // The definition is the empty one still: most runs lie outside tables, and the definition is 10 KB.
    bool definitionEmpty = false;

    // The row whose cells are kept (null for none) and its whole definition. A cell of the row is found
    // by its parent; only cells inside a w:customXml or w:sdt need their place kept (most rows have none).
    const xmlNode* keptRow = nullptr;
    XRows keptDefinition{};
    int keptCellsInPlay = kMaxRowCells;
    std::unordered_map<const xmlNode*, std::int32_t> wrappedCellPositions;

    // The head of parts.table (when parts.headKept) and its cells as the style's default cells leave them.
    XRows tableHead{};
    int tableHeadCellsInPlay = kMaxRowCells;
    XRow styledCells[kMaxRowCells]{};
};
