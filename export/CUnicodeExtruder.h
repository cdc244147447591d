#pragma once
// The Unicode writer's extruder: turns the UTF-16 text of a story into the units of the file. Paragraph
// ends, a table's cell marks and line, column, page and section breaks become CR LF, tabs stay, the
// other units below 28 (anchors, marks, the two hyphens) are dropped, and every unit from 28 up is
// written as it stands, surrogates included, so no character is lost.
//
// A workbook's sheet is laid out as tab-separated text, as the plain-text writer lays it out
// (SheetCellQuoting.h): the cells' tabs and the rows' paragraph ends stay the tab and CR LF, and a cell
// holding a line end, a double quote or a tab of its own is written between double quotes, so that a
// reader splitting rows at CR LF and cells at tabs keeps the cell whole. A cell is held until its end,
// since whether it is quoted is known only then. A control character that the story keeps as an escaped
// unit (a cell's vertical tab, say) is written as the unit it is, in a cell as in a document.
#include <cstdint>
#include <string>
#include <string_view>

#include "export/PendingChunks.h"
#include "export/TextLayout.h"
#include "foundation/CBase.h"
#include "foundation/StopPollCounter.h"

class CFile;

class CUnicodeExtruder : public CBase {
public:
    // file: the output file, borrowed.
    explicit CUnicodeExtruder(CFile* file, TextLayout layout = TextLayout::kDocument);

    // Encodes the units into pending output, which reaches the file at flush or flushFullBlock. Lack of
    // memory for a sheet's held cell raises CFail 12.
    void writeRun(const char16_t* units, std::int32_t length);
    // Encodes a character that the story keeps as an escaped unit (model/story/EscapedUnit.h) as the unit
    // it is, never read as the story's code that shares its value.
    void writeCharacter(char16_t character);
    // Writes the pending output to the file, a sheet's last cell with it.
    void flush();
    // Writes the pending output once it fills a block, a cell still held staying held: a story's text
    // never waits whole in memory for its end.
    void flushFullBlock();

private:
    // Each writes units as a document's text is written, asking Stop as it goes.
    void writeUnits(const char16_t* units, std::int32_t length);
    void writeUnit(char16_t unit);
    void holdCellUnits(const char16_t* units, std::int32_t length);
    // Held units of a cell, its escaped characters written as they stand.
    void writeHeldUnits(std::u16string_view units);
    // Writes the held cell, quoted when it needs to be, and forgets it.
    void writeCell();
    // A unit that the quoting of a cell puts: a quote, or a line end or tab inside the quotes.
    void putQuotingUnit(char16_t unit);

    PendingChunks<char16_t> pending;
    CFile* file;
    TextLayout layout;
    // One run may hold hundreds of megabytes of text: Stop is asked as it is written.
    StopPollCounter stopPolls{1 << 16};
    std::u16string cell;  // a sheet's cell until its end
};
