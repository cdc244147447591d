// The importer's side of table rows: the readers the row walk calls, and where cells and rows end.
#include "import/wordml/CWordMLImporter.h"

TableRowReaders CWordMLImporter::tableRowReaders() {
    TableRowReaders readers;
    readers.readTable = [this](xmlNode* properties, XRule* rule, XForm* form, XRows* rows) {
        return readTableProperties(properties, rule, form, rows);
    };
    readers.readTableStyle = [this](xmlNode* properties, XRule* rule, XForm* form) {
        return readTableStyle(properties, rule, form);
    };
    readers.readRow = [this](xmlNode* properties, XRows* rows) { return readRowProperties(properties, rows); };
    readers.styleCell = [this](const std::string& styleId, XRows* rows, std::int16_t cellIndex) {
        applyCellStyleChain(styleId.c_str(), rows, cellIndex);
    };
    readers.readCell = [this](const std::string& styleId, std::int32_t rowMask, std::int32_t positionFlags,
                              xmlNode* properties, XRows* rows, std::int16_t cellIndex) {
        readCellOverStyleCells(styleId, rowMask, positionFlags, properties, rows, cellIndex);
    };
    readers.formatCellText = [this](const std::string& styleId, std::int32_t rowMask, std::int32_t positionFlags,
                                    xmlNode* properties, std::int16_t look, XForm* form) {
        applyTableStyleTextParts(styleId.c_str(), cellPartMask(properties, rowMask, positionFlags, look), form);
    };
    // The band sizes come from the named style's own row set.
    // The record read last is kept with the reader, so the rows it answers stay until the next call.
    readers.styleRows = [this, record = StyleRecord()](const std::string& styleId) mutable -> const XRows* {
        const TStyle* style = styles != nullptr ? styles->findStyle(styleId.c_str()) : nullptr;
        record = style != nullptr ? styleRecord(*style) : nullptr;
        return record != nullptr ? &record->styleRule.rows : nullptr;
    };
    return readers;
}

bool CWordMLImporter::checkCellEnd(xmlNode* cell, const xmlNode* nextParagraphCell, bool* lastOfRow) {
    bool endsCell = false;
    *lastOfRow = false;
    if (tableRows != nullptr) tableRows->checkCellEnd(cell, nextParagraphCell, &endsCell, lastOfRow);
    return endsCell;
}
