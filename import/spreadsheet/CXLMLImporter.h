#pragma once
// The Excel 2007 importer ("Excel2007"): a workbook package (.xlsx, .xlsm), zipped or unpacked in a
// folder. Every sheet that holds cells (a worksheet, a dialog sheet or an Excel 4 macro sheet, in workbook
// order) becomes one sheet of the storage, named after the sheet, whose main story is a grid: one run per
// cell (one per run of a rich-text cell) showing the cell as its number format shows it, a tab after each
// cell, a paragraph end after the last cell of a row. When the conversion is asked for one sheet
// (XParamBlock::chosenSheet, SheetChoice.h), that sheet alone is read and stored: the other sheets' parts
// are never opened, so neither their damage nor their warnings reach the file; the chosen sheet without
// cells is one empty sheet under its name, told in a warning, and a choice that names no sheet of the
// workbook fails the file (22) with a reason that lists them.
//
// The document request reads, in this order:
//   the workbook part               root "workbook", where the package relationships ("_rels/.rels")
//                                   name it (xl/workbook.xml when they name none); its relationships
//                                   name the other parts
//   docProps/app.xml, docProps/core.xml    the length estimate, title, subject and author
//   workbookPr date1904             the date system of every date in the workbook
//   the theme, the shared strings, the style sheet (its fonts join the font table), the sheet list
// A text request answers one cell, and the cells after it that share its character format.
// Each sheet request reads its sheet part as a stream (WorksheetReader.h): the grid runs from A1 to
// the last row and column that hold a value, so a missing or stale "dimension" neither drops nor
// invents cells. A part whose cells are out of row order is gathered first (GatheredSheetCells.h).
//
// Failures are CFails in unit "BL_XLML(imp)": the package reader's code for a missing workbook part
// (with a reason naming it, MainPartLookup.h), 32003 for one whose root is not "workbook"; the reader's code for damaged package relationships, a
// damaged workbook, relationships, style or shared-string part, or a part refused for its size, and 22
// for a style or sheet part that cannot be read otherwise and for a sheet whose grid would make more CSV
// than one sheet may (SheetExtentLimit.h), that holds values outside its grid (CellsOutsideTheGrid.h) or
// whose shared-string cell names no string of the table (SharedStringIndex.h), each with a reason that
// names the part or sheet. A part the workbook needs that
// its package lacks fails it with the reader's code and a reason naming the part (MissingPartReason.h):
// its relationships part, or a style part its relationships name. A workbook
// whose sheets hold no cells at all is one empty sheet, told in a warning, and a sheet whose cells hold
// no value is written empty, told in a warning too. A worksheet, dialog or macro sheet whose part cannot
// be had whole is left out with a warning that names it and the reason, and loses content (the file fails
// once the whole sheets are written): its part is damaged, is not well-formed XML (22) or XML the read
// refuses (13), the package lacks it (MissingPartReason.h), or its id names no relationship (22); a
// missing chart sheet is passed over. Where no sheet is left, the file fails with the first sheet's
// reason and code, and where the package's directory is damaged, at once. A damaged theme or
// properties part is left out with a warning; a workbook that names no style part converts, every cell in
// the General format. A formula cell shows the result its workbook stored; formula cells saved without
// one are empty cells, told in one warning that counts them and names the first (SheetExtentTracker.h).
// A workbook that asks to be recalculated when it is opened (calcPr fullCalcOnLoad) is told in one
// warning that counts the formula cells whose stored results may be stale and names the first.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/translators/CImporter.h"
#include "foundation/CFail.h"
#include "import/PartProblems.h"
#include "import/docx/PartDocument.h"
#include "import/spreadsheet/sheets/CQueue.h"
#include "import/spreadsheet/sheets/CellsShownInGeneral.h"
#include "import/spreadsheet/sheets/ShownTextRepeats.h"
#include "import/spreadsheet/sheets/SheetMeasure.h"
#include "model/story/ProgressReporter.h"
#include "package/PartByteStream.h"
#include "package/RelationshipTypes.h"
#include "package/xml/XmlReadRefusal.h"

class CRelationshipsTable;
struct CSheet;
class CSheetsArray;
class CStringsArray;
class FormatText;
class CStyle;
class CStyleSheet;
class GatheredSheetCells;
class SharedStringPieces;
class SheetCellReadAhead;
struct SheetCell;

class CXLMLImporter : public CImporter {
public:
    explicit CXLMLImporter(const TranslatorDescriptor* descriptor);
    ~CXLMLImporter() override;

protected:
    void identifyFile(const PascalWString& name, const PascalWString& folder, std::int16_t isQuick) override;
    void readDocument() override;
    void beginSheet() override;
    void readText() override;
    void endSheet() override;
    void endDocument() override;

private:
    // The document request's steps.
    void openWorkbook();
    void readDocumentProperties();
    void readWorkbookProperties();
    void readTheme();
    void readSharedStrings();
    void readStyleSheet();
    struct SheetsRead;
    const xmlNode* sheetList();
    static std::string sheetEntryName(const xmlNode* entry);
    std::optional<std::string> sheetEntryPart(const xmlNode* entry);
    void chooseSheet();
    std::vector<std::string> partsOfSheetsNotChosen();
    void readSheets();
    void readSheet(const xmlNode* entry, SheetsRead& read);
    void leaveSheetOut(SheetsRead& read, const std::string& name, const CFail& failure, const std::string& part);
    // Why a sheet's part that was read through cannot be converted, as the failure leaveSheetOut keeps.
    CFail unparsedSheetFailure(const std::string& part, const std::string& error, const XmlReadRefusal& refusal,
                               bool lackedMemory);
    static CFail sheetFailure(std::int16_t code, FailureKind kind, const std::u16string& reason);
    void addSheetOfEmptyWorkbook(const std::string& firstSheetName);
    void addEmptyChosenSheet(const std::string& name);
    const std::string& addEmptySheet(const std::string& name);
    // The writer the conversion's output goes to: the one the engine says, else the one the importer's
    // family converts to; null when neither is known.
    const char* outputName() const;
    bool writesCsv() const;
    std::string sheetPartName(const char* target, const std::string& relationshipId) const;
    void checkSheetExtent(const std::string& sheetName, const SheetExtent& extent);
    void refuseSheetTextPastBudget(const SheetExtent& extent, const PartStreamOpener& open,
                                   const SharedStringBytes& sharedStringBytes);
    PartStreamOpener sheetPartOpener(const std::string& relationshipId);
    // The sheet's cells, read ahead from its part: the first sheet's reader, or a new one.
    void openSheetReader(const CSheet& sheet);
    void startReadingAhead(const std::string& relationshipId);
    // Stops every thread reading a sheet: before the package they read through goes.
    void stopSheetReaders();
    // Where a part of the workbook was looked for, and what reading it answered.
    struct WorkbookPartLookup {
        std::string path;
        bool named = false;    // a relationship of the workbook names it
        bool present = false;  // the package holds it, damaged or not
        std::int16_t code = 0;
    };
    xmlDoc* parseWorkbookPart(PartKind kind, const char* conventionalPath, PartRole role, WorkbookPartLookup* found);
    [[noreturn]] void failWithReason(std::int16_t code, const std::string& part, const std::string& why);
    // "the part 'xl/worksheets/sheet1.xml' cannot be read: why".
    static std::string partReadReason(const std::string& part, const std::string& why);
    // A sheet's part that is there but cannot be read to its end: failure is the read's, raised again with
    // its code and kind (damaged where it said nothing of what went wrong) and the reason that names the part.
    // A lack of memory or a Stop passes on as it is.
    [[noreturn]] void failWithDamagedSheet(const CFail& failure, const std::string& part);
    // Why such a part cannot be read, naming it.
    std::u16string damagedSheetReason(const CFail& failure, const std::string& part) const;
    [[noreturn]] void failWithRefusal(const std::string& part, const XmlReadRefusal& refusal);
    // The workbook's parts are what fail it, unless the kind says otherwise.
    [[noreturn]] void failWithText(std::int16_t code, const std::string& reason,
                                   FailureKind kind = FailureKind::damaged);
    [[noreturn]] void failWithText(std::int16_t code, const std::u16string& reason,
                                   FailureKind kind = FailureKind::damaged);

    // The cell walk (SheetCells.cpp).
    bool nextCellPosition();
    bool fetchCell();
    void gatherCells();
    void readCellType(const SheetCell* cell);
    void queueEmptyCell();
    void queueValueCell(const SheetCell& cell, CellType type);
    void queueStringCell(const SheetCell& cell, CellType type);
    void queueInlineString(const SheetCell& cell, CellType type);
    void queueOtherStringCell(const SheetCell& cell, CellType type);
    // The shared string the cell names, and its index in *index when it names one of the table.
    SharedStringPieces sharedStringOf(const SheetCell& cell, std::optional<std::uint64_t>* index);
    // Queues the string's entries; answers whether they show it as it stands (no text section of the
    // cell's format shows it).
    bool queueSharedString(const SharedStringPieces& string);
    // The text section of the cell's format that a text cell is shown through; none for text shown as
    // it stands (no such section, or "@" alone).
    std::optional<std::u16string_view> cellTextSection() const;
    // A text cell's whole text through that section ('"x"@' shows "abc" as "xabc", ";;;" hides it), in
    // the cell's own font; an empty text is an empty field. The text is taken: what it holds afterwards
    // is unspecified.
    void queueShownText(CellType type, std::u16string& text);
    // The text is taken: what it holds afterwards is unspecified.
    void queueTextRun(CellType type, bool isLast, const xmlNode* properties, std::u16string& text);
    // Queues the text (story text, its escaped units as makeStoryText leaves them) with the separator
    // after it. The text is taken: what it holds afterwards is unspecified.
    void queueText(CellType type, std::u16string& text, char16_t separator, std::unique_ptr<CFont> runFont);
    // Queues text without escaped units, in pieces that fit a run.
    void queueTextPieces(CellType type, std::u16string& text, char16_t separator, std::unique_ptr<CFont> runFont);
    char16_t cellSeparator(bool isLast) const;
    // Where the cell whose entries the queue holds stands: the walk queues a cell's entries only once
    // the queue is empty, so they are all the last position it reached.
    CellPosition queuedCellPosition() const;

    // The bar and "Reading cell %d of %d..." while the cells are walked (SheetCellProgress.cpp).
    void startCellProgress();
    void reportCellProgress();

    // The text request (SheetText.cpp).
    // The text the entry's cell shows: its own, or its value as formatted into shown; a value its format
    // could not show is counted among the cells shown in General.
    std::u16string_view cellText(const CQueue& entry, FormatText& shown);
    [[gnu::cold]] void noteShownInGeneral(const CQueue& entry);
    [[gnu::cold]] void noteShownInWesternDigits(const CQueue& entry);
    void answerRun(const CQueue& entry, std::u16string_view text);
    void appendAlikeCells(const CFont& font, FormatText& shown);

    std::unique_ptr<CRelationshipsTable> package;
    PartDocument workbookDocument;
    xmlNode* workbookRoot = nullptr;
    std::string workbookPart;  // "xl/workbook.xml"
    // calcPr fullCalcOnLoad: the workbook asks to be recalculated when it is opened, so the results its
    // formula cells stored may be stale.
    bool recalculatesOnOpening = false;
    std::unique_ptr<CStringsArray> sharedStrings;
    std::unique_ptr<CSheetsArray> sheets;
    // The entry of the sheet list that the conversion is asked for (XParamBlock::chosenSheet), the only
    // sheet read; null: every sheet.
    const xmlNode* chosenEntry = nullptr;
    // No sheet holds a cell: the one sheet answered is empty and has no part (addSheetOfEmptyWorkbook,
    // addEmptyChosenSheet).
    bool workbookWithoutCells = false;
    std::unique_ptr<CStyleSheet> styleSheet;
    // Whether a rich-text run goes in its own font or in its cell's (RunFontsShown.h); set with the document.
    bool runFontsKept = true;
    CQueuesArray queue;
    // The sheet's long texts shown so far (ShownTextRepeats.h), and the units handed over to its story.
    ShownTextRepeats shownRepeats;
    std::int64_t storyUnits = 0;
    // What a FALSE and a TRUE cell show, from the interface strings (loaded with the document).
    std::u16string booleanWords[2];
    std::u16string cellUnits;  // the text of the cell being queued, kept to spare an allocation a cell
    std::u16string shownUnits;  // that text through its format's text section

    // The first sheet to convert, read ahead from the moment it is measured until its sheet request.
    std::unique_ptr<SheetCellReadAhead> firstSheetReader;
    std::string firstSheetReaderId;

    // The sheet being read.
    std::string sheetPart;
    std::unique_ptr<SheetCellReadAhead> sheetReader;
    // A part out of row order is gathered whole before its first cell is placed (GatheredSheetCells.h).
    bool cellsInOrder = true;
    std::unique_ptr<GatheredSheetCells> gatheredCells;
    // The next cell of the part, not yet reached by the walk; the reader's, until it reads another.
    const SheetCell* pendingCell = nullptr;
    bool partEnded = false;
    const CStyle* cellStyle = nullptr;  // the format of the position just reached
    std::int64_t cellTotal = 0;
    std::int32_t lastColumn = 0;
    std::int32_t lastRow = 0;
    std::int32_t column = 0;  // the next position to read
    std::int32_t row = 0;
    ProgressReporter cellProgress;
    std::int32_t cellsBeforeClock = 1;  // positions left until the clock is read again
    // Over every sheet: told in one warning at the end of the workbook.
    CellsShownInGeneral cellsShownInGeneral;
    CellsShownInGeneral cellsShownInWesternDigits{warnCellsShownInWesternDigits};
};

// The registry's factory: a new importer, or null without memory.
CBaseTranslator* makeXLMLImporter(const TranslatorDescriptor* descriptor);
