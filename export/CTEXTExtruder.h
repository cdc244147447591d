#pragma once
// The plain-text writer's extruder: turns the 8-bit text of the main story into the bytes of the file.
// Paragraph ends, a table's cell marks and line, column, page and section breaks become CR LF, tabs
// stay, an optional hyphen becomes "/", and every other story-text control code is dropped. Beside the
// text it keeps the table of style runs (CTEXTFormat), whose starts are byte offsets in the file's text.
//
// A workbook's sheet is laid out as tab-separated text, as spreadsheet programs write it
// (SheetCellQuoting.h): the cells' tabs and the rows' paragraph ends stay the tab and CR LF, and a cell
// holding a line end, a double quote or a tab of its own is written between double quotes, so that a
// reader splitting rows at CR LF and cells at tabs keeps the cell whole. A cell is held until its end,
// since whether it is quoted is known only then. A control character that the story keeps as an escaped
// unit (a cell's vertical tab, say) is written as it stands, in a cell as in a document.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "export/CTEXTFormat.h"
#include "export/PendingChunks.h"
#include "export/TextLayout.h"
#include "foundation/CBase.h"
#include "foundation/StopPollCounter.h"

class CFile;
struct XForm;
struct XRule;

class CTEXTExtruder : public CBase {
public:
    // file: the output file, borrowed; byteCount: the exporter's count of bytes put, set to 0 here.
    // Lack of memory for the style table leaves the writer without one; the text is written all the same.
    CTEXTExtruder(CFile* file, std::int64_t* byteCount, TextLayout layout = TextLayout::kDocument);
    ~CTEXTExtruder() override;

    // Encodes the bytes into pending output under the style of the run's records.
    void writeRun(const std::uint8_t* bytes, std::int32_t length, const XForm& form, const XRule& rule);
    // Encodes the bytes of one character that the story keeps as an escaped unit (a control character of
    // a cell, model/story/EscapedUnit.h), in the file's code page, under the style of the run's records:
    // written as they stand, never read as the story's codes that share their values.
    void writeCharacter(const std::uint8_t* bytes, std::int32_t length, const XForm& form, const XRule& rule);
    // Writes the pending output to the file, a sheet's last cell with it.
    void flush();
    // Writes the pending output once it fills a block.
    void flushFullBlock();
    // Hands the style table to the file's resource part; a refusal raises CFail with the file's code.
    void storeStyleTable();

    // Whether the last run written held a paragraph end.
    bool paragraphEnded() const { return endedParagraph; }
    const CTEXTFormat* styleTable() const { return format; }

private:
    void addStyleAt(const TextStyleKey& key);
    void writeBytes(const std::uint8_t* bytes, std::int32_t length);
    void holdCellBytes(const std::uint8_t* bytes, std::int32_t length);
    void writeHeldBytes(std::span<const std::uint8_t> bytes);
    // Writes the held cell, quoted when it needs to be, and forgets it.
    void writeCell();
    void putByte(std::uint8_t byte);

    CTEXTFormat* format;  // owned, or null
    PendingChunks<std::uint8_t> pending;
    CFile* file;
    bool endedParagraph = false;
    std::int64_t* count;
    TextLayout layout;
    // One run may hold hundreds of megabytes of text: Stop is asked as it is written.
    StopPollCounter stopPolls{1 << 16};
    // A sheet's cell until its end: its bytes, and the styles of its runs by their offsets in them.
    std::vector<std::uint8_t> cell;
    std::vector<std::pair<std::size_t, TextStyleKey>> cellStyles;
};
