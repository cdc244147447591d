// The cell walk of the spreadsheet importer: each position of the grid from A1 to the sheet's last row
// and column, in row order, gets its place in the story: the part's cell at that position, or an empty
// one. A stretch of empty places of a row is taken in one step and queued as one record of their tabs
// (model/story/EmptyPlaces.h), so a sheet whose few cells stand far apart costs by its cells and rows, not
// by the places of its grid. The part is read ahead by one cell at most.
#include <algorithm>
#include <charconv>
#include <cstring>
#include <new>
#include <optional>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/NameCompare.h"
#include "import/spreadsheet/CStringsArray.h"
#include "import/spreadsheet/CXLMLImporter.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/numberformat/FormatTextSection.h"
#include "import/spreadsheet/sheets/CSheetsArray.h"
#include "import/spreadsheet/sheets/CellTextEscapes.h"
#include "import/spreadsheet/sheets/GatheredSheetCells.h"
#include "import/spreadsheet/sheets/IsoDateValue.h"
#include "import/spreadsheet/sheets/SharedStringIndex.h"
#include "import/spreadsheet/sheets/SheetCellReadAhead.h"
#include "import/spreadsheet/styles/CStyleSheet.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"
#include "model/story/EmptyPlaces.h"
#include "model/story/EscapedUnit.h"
#include "model/story/StoryKinds.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// A cell's text is handed over in pieces that fit the engine's text-run buffer with the separator.
constexpr std::size_t kRunPieceUnits = kTaskTextBufferUnits - 1;
// The most characters a cell holds; a text section that would stretch a text past it is not applied, so
// a section of many '@' costs no more than the text's own length a few times over.
constexpr std::size_t kLongestShownText = 32767;

struct TypeName {
    const char* name;
    CellType type;
    bool isString;
};

constexpr TypeName kCellTypes[] = {
    {"n", kCellNumber, false},      {"b", kCellBoolean, false},  {"e", kCellError, false},
    {"s", kCellSharedString, true}, {"str", kCellString, true},  {"inlineStr", kCellInlineString, true},
};

bool before(const CellPosition& a, std::int32_t row, std::int32_t column) {
    return a.row < row || (a.row == row && a.column < column);
}


// How many tabs separate the empty places from the position reached up to the next cell of its row (the
// pending one, when it stands in the row), or up to the row's end. The last column's place is left out:
// it ends the row with a paragraph end, which the walk queues as it always has.
std::int32_t emptyTabsAhead(const SheetCell* pending, std::int32_t row, std::int32_t column, std::int32_t lastColumn) {
    if (pending != nullptr && pending->position.row == row && pending->position.column <= lastColumn)
        return pending->position.column - column;
    return lastColumn - column;
}

// In the sheet's story, units 1 to 31 are the story's own codes and the tab and paragraph end shape the
// grid, so a cell's own control characters cannot stand as they are: a line end (CR LF, CR or LF) becomes
// the story's line break and a tab the cell's tab, both of which stay inside their cell and are written
// as the cell's own; every other one is kept as an escaped unit (EscapedUnit.h). Until it is queued, a
// cell's text holds an escaped unit as the code followed by the character it stands for: queueText hands
// it over in a chunk of its own, whose record carries the character.
bool standsInStory(char16_t unit) {
    return !needsEscape(unit);
}

// Turns the text into its story form where it stands.
void makeStoryText(std::u16string& text) {
    // Nearly every cell holds none of them: its text stays as it is.
    if (std::all_of(text.begin(), text.end(), standsInStory)) return;
    std::u16string story;
    story.reserve(text.size() + 8);
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index];
        if (unit == u'\r' || unit == u'\n') {
            if (unit == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n') ++index;
            story += storycode::kLineBreak;
        } else if (unit == u'\t') {
            story += storycode::kCellTab;
        } else if (standsInStory(unit)) {
            story += unit;
        } else {
            story += storycode::kEscapedUnit;
            story += unit;
        }
    }
    text.swap(story);
}

// Whether a text is a string's, whose escapes stand for characters, or a value's, written as it is.
enum class CellTextKind { kValue, kString };

// The text as UTF-16 in out, ready for the story. Nearly every value and inline text is printable ASCII,
// which widens unit for unit and needs nothing else; the rest is decoded and made story text.
void textOf(std::string_view content, std::u16string& out, CellTextKind kind) {
    // Decoded before the story form is made, so that an escaped CR or LF is a line end like any other.
    const bool escaped = kind == CellTextKind::kString && mayHoldCellEscape(content);
    out.resize(content.size());
    // Widened and checked in one pass the compiler can vectorise: the smallest byte says whether any is a
    // control character, their union whether any lies beyond ASCII.
    unsigned char smallest = 0xFF;
    unsigned char allBits = 0;
    for (std::size_t index = 0; index < content.size(); ++index) {
        const auto byte = static_cast<unsigned char>(content[index]);
        smallest = std::min(smallest, byte);
        allBits |= byte;
        out[index] = byte;
    }
    const bool ascii = allBits < 0x80;
    if (ascii && smallest >= 0x20 && !escaped) return;
    if (!ascii) out = utf8ToUtf16String(content);
    if (escaped) decodeCellEscapes(out);
    makeStoryText(out);
}

// The cell's "s" as a number, -1 when it has none or not a number.
std::int32_t styleIndex(const SheetCell& cell) {
    if (!cell.style.present) return -1;
    const std::string& value = cell.style.value;
    const std::optional<std::int32_t> index = parseCheckedInteger(
        value.c_str(), static_cast<std::int32_t>(std::min<std::size_t>(value.size(), INT32_MAX)), 0);
    return index ? *index : -1;
}

// The serial number an ISO date cell's value stands for, as the text a number cell would hold (the
// shortest that reads back as the same double); false for a value that is no ISO date.
bool isoDateNumberText(const SheetCell& cell, std::u16string& out) {
    if (!cell.hasValue) return false;
    const std::optional<double> serial = isoDateSerial(cell.value, workbookDate1904());
    if (!serial) return false;
    char digits[32];
    const std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, *serial);
    if (written.ec != std::errc()) return false;
    out.assign(digits, written.ptr);
    return true;
}

// The cell's "t", null when it has none or one too long to be a type.
constexpr std::size_t kLongestTypeName = 2048;
const char* typeName(const SheetCell& cell) {
    if (!cell.type.present || cell.type.value.size() > kLongestTypeName) return nullptr;
    return cell.type.value.c_str();
}

}  // namespace

// The part's next cell becomes the pending one; false at the end of the part.
bool CXLMLImporter::fetchCell() {
    if (partEnded) return false;
    pendingCell = nullptr;  // the reader may take its place back as it reads on
    try {
        if (!cellsInOrder && !gatheredCells) gatherCells();
        pendingCell = gatheredCells ? gatheredCells->next() : sheetReader->next();
    } catch (const CFail& failure) {
        // The part could not be read to its end (its data damaged, say), as when it cannot be read at all;
        // the reading thread hands its failure over here.
        failWithDamagedSheet(failure, sheetPart);
    }
    if (pendingCell != nullptr) return true;
    partEnded = true;
    if (sheetReader->refusal().refused()) failWithRefusal(sheetPart, sheetReader->refusal());
    if (!sheetReader->error().empty()) failWithReason(result::kNullObject, sheetPart, sheetReader->error());
    return false;
}

// Every cell of a part out of order is read before the first is placed; a part that cannot be read to
// its end fails before any of its cells is written.
void CXLMLImporter::gatherCells() {
    try {
        gatheredCells = std::make_unique<GatheredSheetCells>([this] { return sheetReader->next(); },
                                                             CellPosition{lastColumn, lastRow});
    } catch (const std::bad_alloc&) {
        throwFail(result::kOutOfMemory, __LINE__, "BL_XLML(imp)");
    }
    if (sheetReader->refusal().refused()) failWithRefusal(sheetPart, sheetReader->refusal());
    if (!sheetReader->error().empty()) failWithReason(result::kNullObject, sheetPart, sheetReader->error());
}

bool CXLMLImporter::nextCellPosition() {
    if (column > lastColumn) {
        column = 1;
        ++row;
    }
    if (row > lastRow || lastColumn <= 0) return false;
    // Cells the walk has passed (out of order, or holding nothing beyond the last column) are skipped: a
    // part may hold millions of them before the next position, each read from the part, so Stop is asked
    // every 4096.
    StopPollCounter skippedCellPolls;
    while ((pendingCell || !partEnded) && (!pendingCell || before(pendingCell->position, row, column))) {
        skippedCellPolls.step(__LINE__, unit::kXLMLImport);
        if (!fetchCell()) break;
    }

    const SheetCell* cell = pendingCell && pendingCell->position.row == row && pendingCell->position.column == column
                                ? pendingCell
                                : nullptr;
    const std::int32_t rowStyle = pendingCell && pendingCell->position.row == row ? pendingCell->rowStyle : -1;
    cellStyle = &styleSheet->selectCellStyle(sheetReader->columnStyle(column), rowStyle,
                                             cell != nullptr ? styleIndex(*cell) : -1);
    // The empty places up to the next cell go in one record, under the first one's style: what an empty
    // place's font is makes no difference to a workbook's output (CSV and text keep no fonts), and
    // selecting each one's would cost the walk a step per place again.
    const std::int32_t emptyTabs = cell == nullptr ? emptyTabsAhead(pendingCell, row, column, lastColumn) : 0;
    if (emptyTabs >= kLeastRecordedEmptyPlaces) {
        column += emptyTabs;
        reportCellProgress();
        queue.appendEmptyPlaces(cellStyle, emptyTabs);
        return true;
    }
    ++column;
    reportCellProgress();
    readCellType(cell);
    return true;
}

// The walk steps past each position it reaches and turns to the next row only when it reads on.
CellPosition CXLMLImporter::queuedCellPosition() const {
    return CellPosition{column - 1, row};
}

char16_t CXLMLImporter::cellSeparator(bool isLast) const {
    if (!isLast) return 0;
    return column > lastColumn ? 13 : 9;
}

void CXLMLImporter::readCellType(const SheetCell* cell) {
    if (cell == nullptr) {
        queueEmptyCell();
        return;
    }
    const char* type = typeName(*cell);
    if (type == nullptr) {
        queueValueCell(*cell, kCellNumber);
        return;
    }
    // Writers spell the type as it stands; the name rule's looser match is the fallback.
    const TypeName* found = nullptr;
    for (const TypeName& known : kCellTypes)
        if (found == nullptr && std::strcmp(type, known.name) == 0) found = &known;
    for (const TypeName& known : kCellTypes)
        if (found == nullptr && compareNames(type, known.name) == 0) found = &known;
    if (found != nullptr) {
        if (found->isString) queueStringCell(*cell, found->type);
        else queueValueCell(*cell, found->type);
        return;
    }
    // An ISO date is a number the cell's format shows; a value that is no ISO date shows as written.
    if (std::strcmp(type, "d") == 0 || compareNames(type, "d") == 0) {
        if (isoDateNumberText(*cell, cellUnits)) {
            queueText(kCellNumber, cellUnits, cellSeparator(true), nullptr);
            return;
        }
    }
    // A type we do not know shows its value as written, and the sheet goes on.
    queueValueCell(*cell, kCellString);
}

void CXLMLImporter::queueText(CellType type, std::u16string& text, char16_t separator, std::unique_ptr<CFont> runFont) {
    // Nearly every cell holds no escaped unit: its text goes as it is.
    std::size_t escape = text.find(storycode::kEscapedUnit);
    if (escape == std::u16string::npos) {
        queueTextPieces(type, text, separator, std::move(runFont));
        return;
    }
    // Each stretch of escaped units of one character goes in an entry of its own, whose record carries
    // the character, the text between them as text goes. The separator follows the last entry in one of
    // its own when escaped units end the text: in theirs, it would carry their character too.
    const auto fontCopy = [&] { return runFont ? std::make_unique<CFont>(*runFont) : std::unique_ptr<CFont>(); };
    std::u16string piece;
    std::size_t start = 0;
    for (; escape != std::u16string::npos; escape = text.find(storycode::kEscapedUnit, start)) {
        piece.assign(text, start, escape - start);
        queueTextPieces(type, piece, 0, fontCopy());
        // makeStoryText puts the character after every code; a code without one stands for nothing.
        start = escape + 2;
        if (start > text.size()) break;
        const char16_t character = text[escape + 1];
        std::size_t count = 1;
        while (count < kRunPieceUnits && start + 1 < text.size() && text[start] == storycode::kEscapedUnit &&
               text[start + 1] == character) {
            start += 2;
            ++count;
        }
        CQueue& entry = queue.append(cellStyle, kCellString);
        entry.text.assign(count, storycode::kEscapedUnit);
        entry.escapedUnit = character;
        entry.runFont = fontCopy();
    }
    piece.assign(text, std::min(start, text.size()));
    queueTextPieces(type, piece, separator, std::move(runFont));
}

void CXLMLImporter::queueTextPieces(CellType type, std::u16string& text, char16_t separator,
                                    std::unique_ptr<CFont> runFont) {
    // A run that gives neither text nor a separator (an empty run of a rich-text cell, whatever its font)
    // has nothing to hand over: queued, its empty text request would end the sheet there.
    if (text.empty() && separator == 0) return;
    // A text longer than one run goes in pieces; only the last carries the separator.
    if (text.size() > kRunPieceUnits) {
        std::size_t start = 0;
        for (; text.size() - start > kRunPieceUnits; start += kRunPieceUnits) {
            CQueue& piece = queue.append(cellStyle, type);
            piece.text.assign(text, start, kRunPieceUnits);
            if (runFont) piece.runFont = std::make_unique<CFont>(*runFont);
        }
        text.erase(0, start);
    }
    // The entry takes the text's storage and leaves its own, so neither is allocated again.
    CQueue& entry = queue.append(cellStyle, type);
    entry.text.swap(text);
    entry.separator = separator;
    entry.runFont = std::move(runFont);
}

void CXLMLImporter::queueEmptyCell() {
    cellUnits.clear();
    queueText(kCellString, cellUnits, cellSeparator(true), nullptr);
}

void CXLMLImporter::queueValueCell(const SheetCell& cell, CellType type) {
    cellUnits.clear();
    if (cell.hasValue) textOf(cell.value, cellUnits, CellTextKind::kValue);
    // A cell without a value, or with an empty one, is an empty cell.
    if (cellUnits.empty()) {
        queueEmptyCell();
        return;
    }
    queueText(type, cellUnits, cellSeparator(true), nullptr);
}

// Once queued, a string cell's entries may show again a long text the sheet's story holds, and then go
// as a record of it (ShownTextRepeats.h).
void CXLMLImporter::queueStringCell(const SheetCell& cell, CellType type) {
    if (type == kCellSharedString) {
        std::optional<std::uint64_t> index;
        const SharedStringPieces string = sharedStringOf(cell, &index);
        const bool asItStands = queueSharedString(string);
        shownRepeats.takeCell(queue, asItStands ? index : std::nullopt);
        return;
    }
    queueOtherStringCell(cell, type);
    shownRepeats.takeCell(queue, std::nullopt);
}

void CXLMLImporter::queueOtherStringCell(const SheetCell& cell, CellType type) {
    cellUnits.clear();
    if (type == kCellString) {
        // A formula's text; without one (or with an empty one) the cell is empty all the same.
        if (cell.hasValue) textOf(cell.value, cellUnits, CellTextKind::kValue);
        queueShownText(type, cellUnits);
        return;
    }
    queueInlineString(cell, type);
}

// An inline string's pieces, as a shared string's (StringItemPieces.h): its plain text, then its runs.
void CXLMLImporter::queueInlineString(const SheetCell& cell, CellType type) {
    if (!cell.hasInlineText && cell.runs.empty()) {
        queueEmptyCell();
        return;
    }
    cellUnits.clear();
    if (cell.hasInlineText) textOf(cell.inlineText, cellUnits, CellTextKind::kString);
    if (cell.runs.empty() || cellTextSection()) {
        // One text, shown through the format's text section when it has one.
        std::u16string run;
        for (const InlineRun& each : cell.runs) {
            textOf(each.text, run, CellTextKind::kString);
            cellUnits += run;
        }
        queueShownText(type, cellUnits);
        return;
    }
    // The plain text in the cell's own font, then each run in its own.
    if (cell.hasInlineText) queueTextRun(type, false, nullptr, cellUnits);
    for (std::size_t index = 0; index < cell.runs.size(); ++index) {
        const InlineRun& run = cell.runs[index];
        textOf(run.text, cellUnits, CellTextKind::kString);
        queueTextRun(type, index + 1 == cell.runs.size(), run.properties.get(), cellUnits);
    }
}

// The shared string the cell names; no pieces for a cell whose value is empty, which is an empty cell
// (read as a number it would be 0, the first string). A value that names no string of the table fails the
// workbook at the first such cell (SharedStringIndex.h).
SharedStringPieces CXLMLImporter::sharedStringOf(const SheetCell& cell, std::optional<std::uint64_t>* index) {
    const SharedStringIndex named = readSharedStringIndex(cell.hasValue ? std::string_view(cell.value) : std::string_view());
    if (named.kind == SharedStringIndex::Kind::kNone) return {};
    const bool inTable = named.kind == SharedStringIndex::Kind::kNumber && named.number >= 0 &&
                         static_cast<std::uint64_t>(named.number) < sharedStrings->count();
    if (inTable) {
        *index = static_cast<std::uint64_t>(named.number);
        return sharedStrings->piecesOf(static_cast<std::uint64_t>(named.number));
    }
    const CSheet* sheet = sheets->sheetAt(block->sheetIndex);
    failWithText(result::kNullObject,
                 sharedStringRefusal(sheet != nullptr ? sheet->name : std::string(), cell.position, named,
                                     {sharedStrings->hasPart(), sharedStrings->count()}));
}

// A shared-string item: its pieces of text one after the other (StringItemPieces.h), its plain text in the
// cell's own font and each run in its own. An item without pieces is an empty cell.
bool CXLMLImporter::queueSharedString(const SharedStringPieces& string) {
    if (string.empty()) {
        queueEmptyCell();
        return true;
    }
    if (cellTextSection()) {
        std::u16string joined;
        for (std::size_t piece = 0; piece < string.size(); ++piece) {
            textOf(string[piece].text, cellUnits, CellTextKind::kString);
            joined += cellUnits;
        }
        queueShownText(kCellSharedString, joined);
        return false;
    }
    for (std::size_t piece = 0; piece < string.size(); ++piece) {
        const SharedStringPiece shown = string[piece];
        textOf(shown.text, cellUnits, CellTextKind::kString);
        queueTextRun(kCellSharedString, piece + 1 == string.size(), shown.properties, cellUnits);
    }
    return true;
}

std::optional<std::u16string_view> CXLMLImporter::cellTextSection() const {
    const std::optional<std::u16string_view> section = cellStyle->numFmt.formatter().textSection();
    if (!section || showsTextAsWritten(*section)) return std::nullopt;
    return section;
}

void CXLMLImporter::queueShownText(CellType type, std::u16string& text) {
    // An empty text is an empty field whatever its format: a formula's "" under an accounting format
    // would otherwise write the section's spaces into a field every reader takes for empty.
    if (text.empty()) {
        queueTextRun(type, true, nullptr, text);
        return;
    }
    if (const std::optional<std::u16string_view> section = cellTextSection()) {
        shownUnits.clear();
        bool fits = true;
        const auto put = [&](std::u16string_view piece) {
            fits = fits && piece.size() <= kLongestShownText - shownUnits.size();
            if (fits) shownUnits.append(piece);
        };
        // The text is story text already, and made so again it would lose its line breaks and tabs, which
        // are codes by then: only the section's literals are made story text, each stretch of them whole
        // (a CR and an LF written apart are one line end).
        std::u16string literals;
        const auto putLiterals = [&] {
            makeStoryText(literals);
            put(literals);
            literals.clear();
        };
        walkTextSection(
            *section, [&](std::u16string_view piece) { literals.append(piece); },
            [&] {
                putLiterals();
                put(text);
            });
        putLiterals();
        // A text that the section would stretch past what a cell holds shows as it stands.
        if (fits) text.swap(shownUnits);
    }
    queueTextRun(type, true, nullptr, text);
}

void CXLMLImporter::queueTextRun(CellType type, bool isLast, const xmlNode* properties, std::u16string& text) {
    std::unique_ptr<CFont> runFont;
    // Without its own font the run joins the cell's text as a plain cell's would (RunFontsShown.h).
    if (properties != nullptr && runFontsKept) {
        runFont = std::make_unique<CFont>(cellStyle->font);
        runFont->read(properties);
    }
    // A run without text gives nothing but the cell's separator when it is the last.
    queueText(type, text, cellSeparator(isLast), std::move(runFont));
}
