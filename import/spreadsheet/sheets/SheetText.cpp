// The text request of the spreadsheet importer: one queued cell (or run of a rich-text cell) per request,
// shown as its format shows it, with its separator, and its font as the run's character format; a
// stretch of empty places goes as the one unit of its record (model/story/EmptyPlaces.h), and so does a
// later showing of a long text (model/story/RepeatedText.h).
#include <algorithm>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "import/spreadsheet/CXLMLImporter.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/sheets/CSheetsArray.h"
#include "import/spreadsheet/sheets/CellNumber.h"
#include "import/spreadsheet/styles/CStyle.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"
#include "model/story/EmptyPlaces.h"
#include "model/story/EscapedUnit.h"
#include "model/story/RepeatedText.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Cells of one format join into runs of about this many units.
constexpr std::int32_t kJoinedRunUnits = 4096;

}  // namespace

void CXLMLImporter::readText() {
    if (queue.isEmpty()) nextCellPosition();
    CQueue* entry = queue.front();
    if (!entry) {
        block->textLength = 0;
        answerYes();
        return;
    }
    FormatText shown;
    if (entry->startsShowing) shownRepeats.noteHandedOver(storyUnits);
    answerRun(*entry, cellText(*entry, shown));
    // The run's font stays with the run while the cells after it are compared with it; the entry's slot
    // may take one of those cells.
    const std::unique_ptr<CFont> runFont = std::move(entry->runFont);
    const CFont& font = runFont ? *runFont : entry->style->font;
    // Escaped units and empty places go alone: what their record carries is theirs only.
    const bool alone = entry->goesAlone();
    queue.dropFirst();
    if (!alone) appendAlikeCells(font, shown);
    // The import engine stores every unit handed over, as it is and in order (ShownTextRepeats.h).
    storyUnits += block->textLength;
    answerYes();
}

// The cells that follow with the same character format join the run: the story would merge them all the
// same, and each request costs the engine more than a cell costs us (a sheet of 800,000 cells took
// several times as long one cell per request).
void CXLMLImporter::appendAlikeCells(const CFont& font, FormatText& shown) {
    while (block->textLength < kJoinedRunUnits) {
        if (queue.isEmpty() && !nextCellPosition()) return;
        const CQueue* next = queue.front();
        if (next == nullptr || next->goesAlone() || !next->getFont().looksLike(font)) return;
        const std::u16string_view text = cellText(*next, shown);
        const std::size_t needed = text.size() + (next->separator != 0 ? 1 : 0);
        if (block->textLength + needed > static_cast<std::size_t>(kTaskTextBufferUnits)) return;
        if (next->startsShowing) shownRepeats.noteHandedOver(storyUnits + block->textLength);
        std::copy(text.begin(), text.end(), block->textBuffer + block->textLength);
        block->textLength += static_cast<std::int32_t>(text.size());
        if (next->separator != 0) block->textBuffer[block->textLength++] = next->separator;
        queue.dropFirst();
    }
}

std::u16string_view CXLMLImporter::cellText(const CQueue& entry, FormatText& shown) {
    switch (entry.type) {
    case kCellBoolean: {
        // The value is read as a number: anything but 0 is TRUE.
        const bool on = readCellNumber(entry.text) != 0;
        return booleanWords[on ? 1 : 0];
    }
    case kCellNumber: {
        const std::u16string_view text = entry.style->numFmt.formatter().formatCellText(readCellNumber(entry.text), shown);
        if (shown.fellBack()) noteShownInGeneral(entry);
        if (shown.westernDigits()) noteShownInWesternDigits(entry);
        return text;
    }
    default:
        return entry.text;
    }
}

void CXLMLImporter::noteShownInGeneral(const CQueue& entry) {
    const CSheet* sheet = sheets->sheetAt(block->sheetIndex);
    cellsShownInGeneral.add(sheet != nullptr ? sheet->name : std::string(), queuedCellPosition(),
                            entry.style->numFmt.formatter().heldCode());
}

void CXLMLImporter::noteShownInWesternDigits(const CQueue& entry) {
    const CSheet* sheet = sheets->sheetAt(block->sheetIndex);
    cellsShownInWesternDigits.add(sheet != nullptr ? sheet->name : std::string(), queuedCellPosition(),
                                  entry.style->numFmt.formatter().heldCode());
}

void CXLMLImporter::answerRun(const CQueue& entry, std::u16string_view text) {
    // Setting a record to its defaults walks its field table; a sheet has many cells, so the default
    // run is made once and copied. The paragraph record is set once per sheet (beginSheet): nothing
    // changes it between the cells.
    static const XForm defaultForm = [] {
        XForm form;
        initXForm(&form);
        form.cellStyle = kDefaultCellStyle;
        return form;
    }();
    block->form = defaultForm;
    const CFont& font = entry.getFont();
    block->form.txtFace |= font.faceFlags();
    block->form.txtFore = font.color;
    block->form.txtSize = font.size;
    if (entry.escapedUnit != 0) markEscapedUnit(block->form, entry.escapedUnit);
    if (entry.emptyPlaces != 0) markEmptyPlaces(block->form, entry.emptyPlaces);
    if (entry.repeatedLength != 0) markRepeatedText(block->form, entry.repeatedStart, entry.repeatedLength);

    throwIfNull(block->textBuffer, __LINE__, unit::kXLMLImport);
    // Cell texts come in pieces that leave room for the separator (SheetCells.cpp); a formatted number
    // is never longer.
    const auto length = static_cast<std::int32_t>(std::min<std::size_t>(text.size(), kTaskTextBufferUnits - 1));
    std::copy_n(text.data(), length, block->textBuffer);
    block->textLength = length;
    if (entry.separator != 0) block->textBuffer[block->textLength++] = entry.separator;
}
