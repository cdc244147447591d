#pragma once
// What an importer does with a part of its package that is there but damaged (PartState.h). A part that
// carries content fails the file with a message that names the part: nothing the document holds is
// lost in silence. A part that carries no text is left out with a warning that names it and says what
// went with it (its role): the file converts, and the warning goes with its result (standard error, the
// log, the batch summary). A missing part is judged by what refers to it: one the document refers to for
// its content fails the file (raiseMissingPart, PartState.h), one that nothing needs is no loss, and a
// part without text that a relationship names but the package lacks is warned of (warnPartMissing).
//
// The same warning route tells of a document whose structure the storage cannot hold as it stands and
// whose text is kept another way (warnTablesKeptAsParagraphs), and of a workbook whose formulas were
// saved without their results (warnFormulasWithoutResult) or with results that may be stale
// (warnFormulaResultsMayBeStale), or whose cells' formats could not show them (warnCellsShownInGeneral), or
// that holds no cells at all (warnWorkbookWithoutCells) or whose one sheet chosen holds none
// (warnChosenSheetWithoutCells), or a sheet left out for its damaged part
// (warnSheetPartDamaged), cells shown in Western digits (warnCellsShownInWesternDigits) or a sheet of
// empty cells (warnSheetOfEmptyCells).
// Each warning is told in the sentence its kind's row gives (model/warnings/WarningKinds.h), with a part's
// name shown as every message shows a name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CRelationshipsTable;
struct XParamBlock;

// What a part carries, which decides what its loss costs and how its warning says so.
enum class PartRole : std::int8_t {
    content,     // text, pictures, notes: its loss fails the file
    formatting,  // formatting only (a theme, settings, a font table, styles no paragraph takes): the text is whole
    listStyles,  // styles the document's paragraphs take: their formatting and the list labels they give
    properties,  // the document's properties (author, title, dates): text and formatting are whole
    applicationProperties,  // what the writing application noted (its name, company, counts): the same
    // A document embedded in the main part (HTML, text or a document package put in by its producer): its
    // text is lost with it, but the rest of the document stands, so its loss is told, not failed.
    embeddedDocument,
};

// For the code a read or parse of the part from the package answered: true when the part was read; false
// when it is missing, or damaged and carries no content (warned about, in the words of its role); a
// damaged part that carries content, or any part behind a damaged zip directory, raises its failure
// (raiseDamagedPart).
bool checkPartRead(const CRelationshipsTable& package, XParamBlock& block, std::int16_t code, const std::string& part,
                   PartRole role, std::int32_t line, const char* unit);

// Adds the part to the warnings the block carries: it was left out, with what its role says it holds.
void warnPartLeftOut(XParamBlock& block, const std::string& part, PartRole role);

// Adds the part to the warnings the block carries: a relationship names it, the package lacks it, and what
// its role says it would hold is not there. For a part without content only, and only one a relationship
// names: a conventional name looked for without one is no part of this package.
void warnPartMissing(XParamBlock& block, const std::string& part, PartRole role);

// Adds the part to the warnings the block carries: it was left out with what its role says it holds, for
// the reason given ("it is of a kind that is not read (application/rtf)").
void warnPartLeftOutSince(XParamBlock& block, const std::string& part, PartRole role, const std::u16string& reason);

// Adds to the warnings the block carries: the document numbers its lists (its paragraphs or its styles name
// a list) by the numbering part, which its package lacks; their text is converted without their labels. A
// warning that loses content: the file counts among the failed ones.
void warnListLabelsLeftOut(XParamBlock& block, const std::string& numberingPart);

// Adds to the warnings the block carries: the embedded document was read for its text and formatting, and
// the pictures, notes, comments, headers, footers, links and list labels it held were left out.
void warnEmbeddedDocumentPartsLeftOut(XParamBlock& block, const std::string& part);

// Adds to the warnings the block carries: tables nested more than levelsHeld tables deep were kept as
// paragraphs of the cell levelsHeld deep that holds them; the text is whole.
void warnTablesKeptAsParagraphs(XParamBlock& block, int levelsHeld);
// Told once a file, naming the first style whose based-on chain was longer than the importer follows.
void warnStyleChainCut(XParamBlock& block, const std::string& styleName, int stylesFollowed);
// The style's chain comes round to a style it holds after stylesInChain styles, each laid on once.
void warnStyleChainLoop(XParamBlock& block, const std::string& styleName, int stylesInChain);

// Adds to the warnings the block carries: count formula cells hold no stored result and were left
// empty, the first of them at cell (as "B3") of the sheet (its name as the workbook writes it, UTF-8).
// The results are stored once the workbook is opened and saved in a spreadsheet program.
void warnFormulasWithoutResult(XParamBlock& block, std::int64_t count, const std::string& sheet,
                               const std::string& cell);

// Adds to the warnings the block carries: the workbook asks to be recalculated when it is opened, and
// count formula cells show the results it stored, which may be stale (programs that write formulas
// without computing them store 0 and ask so), the first of them at cell of the sheet, as above.
void warnFormulaResultsMayBeStale(XParamBlock& block, std::int64_t count, const std::string& sheet,
                                  const std::string& cell);

// Adds to the warnings the block carries: count number cells are shown in the General format, for their
// number formats could not show their values (a code the engine cannot read, a date out of the calendar,
// a number too long for its code), the first of them at cell of the sheet, as above, under the code.
void warnCellsShownInGeneral(XParamBlock& block, std::int64_t count, const std::string& sheet,
                             const std::string& cell, std::u16string_view code);

// Adds to the warnings the block carries, once for each part whose name two entries of the package's zip
// share (by its escapes or letter case too): the part is stored twice, and its first copy was read. The
// parts not read (those of a workbook's sheets not chosen) are passed over: their copies lose nothing.
void warnPartsStoredTwice(const CRelationshipsTable& package, XParamBlock& block,
                          const std::vector<std::string>& partsNotRead = {});

// Adds to the warnings the block carries: the sheet (its name as the workbook writes it, UTF-8) was left
// out, for its part holds no worksheet: its root (XmlRootName.h) is another element.
void warnSheetWithoutWorksheet(XParamBlock& block, const std::string& sheet, const std::string& part,
                               const std::string& root);

// Adds to the warnings the block carries: count number cells are shown in Western digits, for their
// number formats ask for native numerals ("[DBNum1]"), which are not written; the first as above.
void warnCellsShownInWesternDigits(XParamBlock& block, std::int64_t count, const std::string& sheet,
                                   const std::string& cell, std::u16string_view code);

// Adds to the warnings the block carries: the sheet (its name as the workbook writes it, UTF-8) was left
// out with its cells, for the reason given (its part is damaged: damagedPartReason). A warning that loses
// content: the other sheets are written, and the file counts among the failed ones.
void warnSheetPartDamaged(XParamBlock& block, const std::string& sheet, const std::u16string& reason);

// Adds to the warnings the block carries: the sheet holds cells, but none with a value (styled empty
// cells), so what it was written to is empty; output names it ("CSV", "text").
void warnSheetOfEmptyCells(XParamBlock& block, const std::string& sheet, const char16_t* output);

// Adds to the warnings the block carries: the one sheet chosen of the workbook (its name as the workbook
// writes it, UTF-8) holds no cells (a chart sheet, an empty sheet), so what it was written to is empty.
void warnChosenSheetWithoutCells(XParamBlock& block, const std::string& sheet, const char16_t* output);

// Adds to the warnings the block carries: the workbook holds no cells, so what it was written to is empty;
// output names it ("CSV", "text").
void warnWorkbookWithoutCells(XParamBlock& block, const char16_t* output);

// Relationships parts carry content (they name the pictures, headers, notes and links): raises the
// damaged-part failure when the relationships the table last loaded were there but could not be read.
void checkRelationshipsRead(const CRelationshipsTable& table, std::int32_t line, const char* unit);
