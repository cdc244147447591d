#pragma once
// Cells packed one after another into one block of bytes: the form in which the reading thread hands
// cells to the importer's walk (SheetCellReadAhead.h). A cell record (SheetCell) spreads over several
// cache lines and its texts; packed, a plain cell takes well under one, so that far fewer lines move
// from the core that reads the part to the core that walks the grid.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "import/spreadsheet/sheets/WorksheetReader.h"

class SheetCellBatch {
public:
    void clear();
    // Packs the cell; its rich-text runs move into the batch.
    void add(SheetCell& cell);
    // Every cell packs some bytes, so a batch without bytes holds no cell.
    bool isEmpty() const { return bytes.empty(); }
    std::size_t byteCount() const { return bytes.size(); }

    // Reads the batch's cells in order, each into the same record, whose texts keep their room.
    class Reader {
    public:
        explicit Reader(SheetCellBatch& batch) : batch(&batch) {}
        Reader() = default;
        // False after the last cell.
        bool next(SheetCell* cell);

    private:
        SheetCellBatch* batch = nullptr;
        std::size_t offset = 0;
        std::size_t runsTaken = 0;
    };

private:
    std::vector<char> bytes;
    std::vector<std::vector<InlineRun>> runs;  // the cells' that have any, in order
};
