#pragma once
// What the code page of an 8-bit output left out of a document's text: how many characters, and the
// first of them with where it stood, told as the file's warning, which adds that Unicode text keeps
// every character. Where: for a workbook's sheet (the spreadsheet import ends each cell with a tab and
// each row with a paragraph end) the sheet's name and the cell; for a document, the paragraph of the
// main story, counting from 1. Its sentences are those of its kind's row (model/warnings/WarningKinds.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "export/CodePageConversion.h"

struct XParamBlock;

class LeftOutCharacters {
public:
    // A sheet begins: positions count from its start. sheetName: the workbook's name for it (UTF-8), or
    // empty for a document, whose text is told by paragraphs.
    void beginSheet(std::string sheetName);
    // One run's units as they were converted, and what the conversion left out of them; the position
    // moves past the run. Units that are not the story's own (a list label) are passed as none: what
    // they lose stood where the run stands.
    void noteRun(std::u16string_view units, const CodePageText& converted);

    std::int64_t count() const { return total; }
    // Adds the warning, when anything was left out, to those the block carries: told once a file.
    void tell(XParamBlock& block) const;

private:
    // The warning's text; empty when nothing was left out.
    std::u16string warning() const;
    void move(std::u16string_view units);

    std::string sheet;
    std::int64_t paragraphEnds = 0;  // in the current sheet, before the current position
    std::int64_t tabsInParagraph = 0;
    std::int64_t total = 0;
    // The first character left out and where it stood.
    char32_t first = 0;
    std::string firstSheet;
    std::int64_t firstParagraph = 0;  // from 1: the paragraph, or the sheet's row
    std::int64_t firstColumn = 0;     // from 1, in a sheet
};
