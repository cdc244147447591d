#include "import/spreadsheet/sheets/SheetCellSource.h"

SheetCellSource::SheetCellSource(const char* bytes, std::int32_t size, SheetWindowSize windowSize)
    : SheetCellSource([bytes, size] { return std::make_unique<MemoryByteStream>(bytes, size); }, windowSize) {}

SheetCellSource::SheetCellSource(PartStreamOpener open, SheetWindowSize windowSize)
    : open(std::move(open)), scanner(std::make_unique<SheetCellScanner>(this->open(), windowSize)) {}

SheetCellSource::~SheetCellSource() = default;

bool SheetCellSource::next(SheetCell* cell) {
    if (scanner) {
        switch (scanner->next(cell)) {
            case CellScan::kCell:
                ++cellsHandedOut;
                return true;
            case CellScan::kEnd:
                return false;
            case CellScan::kUnsure:
                switchToParser();
                break;
        }
    }
    return parser->next(cell);
}

// The parser reads the part from its start: it is opened again (the scanner's window holds only its
// latest piece). The scanner goes only once the parser stands: a part that cannot be opened or read again
// raises its failure with the scanner still there, so the source is never left without a reader to ask
// for its columns.
void SheetCellSource::switchToParser() {
    parser = std::make_unique<WorksheetReader>(open());
    scanner.reset();
    SheetCell passed;
    for (std::int64_t count = 0; count < cellsHandedOut; ++count)
        if (!parser->next(&passed)) break;
}

const ColumnStyles& SheetCellSource::columnStyles() const {
    return scanner ? scanner->columnStyles() : parser->columnStyles();
}

const std::string& SheetCellSource::error() const {
    static const std::string none;
    return parser ? parser->error() : none;
}

const XmlReadRefusal& SheetCellSource::refusal() const {
    static const XmlReadRefusal none;
    return parser ? parser->refusal() : none;
}
