#pragma once
// The kinds of warning a converted file can carry, one row each: the words the batch summary names the
// kind by, and the sentences that tell one warning of the kind on the file's line (standard error, the
// asker's list, the log). Every warning is told through its row and counted by its kind, so the summary
// names only the kinds that occurred; a new kind is a new row with words of its own.
//
// Which sentence tells a warning depends on what its teller knows:
//   partDamaged / partMissing / partRefused  a part left out: damaged, missing though a relationship names
//                                            it, or refused by the XML read ('%s' the part, '%u' the reason)
//   one / many                               one occurrence where it stood, or a count and where the first
//                                            stood (a sheet and cell, a part, a nesting depth)
//   oneInParagraph / manyInParagraph         the same where the first stood in a paragraph of a document
#include <array>
#include <cstddef>
#include <cstdint>

enum class WarningKind : std::uint8_t {
    partFormattingLeftOut,         // a theme, settings, a font table: its formatting; the text is whole
    partListStylesLeftOut,         // styles the paragraphs take: their formatting and list labels
    partPropertiesLeftOut,         // the document's own properties (author, title, dates)
    embeddedDocumentLeftOut,       // a document embedded in the main part, with its text
    embeddedDocumentPartsLeftOut,  // an embedded document read for its text, its pictures, notes... left out
    tablesKeptAsParagraphs,        // tables nested deeper than the storage holds, kept as cell paragraphs
    formulasWithoutResult,         // formula cells saved without their results, left empty
    charactersLeftOut,             // characters the 8-bit output's code page lacks
    partStoredTwice,               // a part whose name two entries of the zip share: its first copy was read
    sheetWithoutWorksheet,         // a sheet whose part's root is no worksheet: left out, the others written
    formulaResultsMayBeStale,      // a workbook asking to be recalculated when opened: its stored results shown
    cellsShownInGeneral,           // number cells whose format could not show them, written in General
    workbookWithoutCells,          // a workbook whose sheets hold no cells, written as one empty sheet
    styleChainsCut,                // styles based on chains longer than the importer follows: the farthest left out
    styleChainLoops,               // styles based on chains that come round to a style they hold: each laid on once
    partApplicationPropertiesLeftOut,  // what the writing application noted (its name, company, counts)
    sheetPartDamaged,              // a sheet whose part is damaged: left out with its cells, the others written
    cellsShownInWesternDigits,     // number cells whose format asks for native numerals, shown in Western digits
    sheetOfEmptyCells,             // a sheet whose cells hold no value, written as an empty file
    chosenSheetWithoutCells,       // the one sheet chosen of a workbook holds no cells, written as an empty file
    sheetWrittenUnderAnotherName,  // a sheet of a folder of sheets whose file is not named after it
    outputNameShortened,           // an output whose name would pass what a file name may be, its end cut
    listLabelsLeftOut,             // a document numbering its lists by a part its package lacks: the labels left out
};
constexpr std::size_t kWarningKindCount = 23;

enum class WarningSentence : std::uint8_t { partDamaged, partMissing, partRefused, one, many, oneInParagraph, manyInParagraph };
constexpr std::size_t kWarningSentenceCount = 7;

struct WarningKindRow {
    WarningKind kind;
    std::uint16_t summaryName;  // the kind as the batch summary names it
    std::array<std::uint16_t, kWarningSentenceCount> sentences;  // by WarningSentence; 0: never told so
};

constexpr WarningKindRow kWarningKinds[] = {
    // "the part '%s' of its package is damaged and was left out with the formatting it holds; ..."
    {WarningKind::partFormattingLeftOut, 30835, {30300, 30628, 30307, 0, 0, 0, 0}},
    // "... left out with the formatting and the list labels its styles held; paragraphs that take ..."
    {WarningKind::partListStylesLeftOut, 30836, {30820, 30821, 30822, 0, 0, 0, 0}},
    // "... left out with the document's properties it holds (its author, title and dates); ..."
    {WarningKind::partPropertiesLeftOut, 30837, {30823, 30824, 30825, 0, 0, 0, 0}},
    // "the embedded document '%s' of the main part ... was left out with its text; ..."
    {WarningKind::embeddedDocumentLeftOut, 30838, {30826, 30827, 30828, 0, 0, 0, 0}},
    // "the embedded document '%s' of the main part was read for its text and formatting; the pictures ..."
    {WarningKind::embeddedDocumentPartsLeftOut, 30839, {0, 0, 0, 30832, 0, 0, 0}},
    // "tables nested more than %d deep were kept as paragraphs of the table cell %d deep that holds them; ..."
    {WarningKind::tablesKeptAsParagraphs, 30840, {0, 0, 0, 30306, 0, 0, 0}},
    // "a formula cell in the sheet \"%s\" at %s holds no stored result ..." / "%d formula cells ..."
    {WarningKind::formulasWithoutResult, 30841, {0, 0, 0, 30309, 30308, 0, 0}},
    // "a character that the code page of the text lacks was left out: U+%s \"%u\" in the sheet ..." /
    // "%d characters ..., the first of them U+%s \"%u\" in the sheet ..."; then the same in paragraph %d
    {WarningKind::charactersLeftOut, 30842, {0, 0, 0, 30612, 30610, 30613, 30611}},
    // "the part '%s' is stored twice in its package; its first copy was read"
    {WarningKind::partStoredTwice, 30907, {0, 0, 0, 30906, 0, 0, 0}},
    // "the sheet \"%s\" was left out: its part '%s' holds no worksheet (its root is %s)"
    {WarningKind::sheetWithoutWorksheet, 30911, {0, 0, 0, 30910, 0, 0, 0}},
    // "the workbook asks to be recalculated when it is opened, and a formula cell in the sheet \"%s\" at %s
    // shows the result it stored, which may be stale; ..." / "..., and %d formula cells show the results ..."
    {WarningKind::formulaResultsMayBeStale, 30915, {0, 0, 0, 30916, 30917, 0, 0}},
    // "a cell in the sheet \"%s\" at %s is shown in the General format, for its number format '%u' could not
    // show its value" / "%d cells are shown in the General format, ..., the first of them in the sheet ..."
    {WarningKind::cellsShownInGeneral, 30918, {0, 0, 0, 30919, 30920, 0, 0}},
    // "the workbook holds no cells: its %u is empty", the output named "CSV" or "text"
    {WarningKind::workbookWithoutCells, 30921, {0, 0, 0, 30922, 0, 0, 0}},
    // "the style \"%s\" is based on a chain of more than %d styles; the formatting of the styles past the
    // %dth, counted from it, was left out"
    {WarningKind::styleChainsCut, 30925, {0, 0, 0, 30926, 0, 0, 0}},
    // "the style \"%s\" is based on a chain of styles that comes back round to itself after %d styles; ..."
    {WarningKind::styleChainLoops, 30927, {0, 0, 0, 30928, 0, 0, 0}},
    // "... left out with the application's properties it holds (the application, the company and the counts
    // of pages, words and characters, which only pace the progress); ..."
    {WarningKind::partApplicationPropertiesLeftOut, 30981, {30982, 30983, 30984, 0, 0, 0, 0}},
    // "the sheet \"%s\" was left out with its cells, for %u", the reason naming the part and its damage
    {WarningKind::sheetPartDamaged, 31070, {0, 0, 0, 31071, 0, 0, 0}},
    // "a cell in the sheet \"%s\" at %s is shown in Western digits, for its number format '%u' asks for
    // native numerals, ..." / "%d cells are shown in Western digits, ..., the first of them in the sheet ..."
    {WarningKind::cellsShownInWesternDigits, 31072, {0, 0, 0, 31073, 31074, 0, 0}},
    // "the sheet \"%s\" holds only empty cells: its %u is empty", the output named "CSV" or "text"
    {WarningKind::sheetOfEmptyCells, 31075, {0, 0, 0, 31076, 0, 0, 0}},
    // "the sheet \"%s\" that was chosen holds no cells: its %u is empty", the output named "CSV" or "text"
    {WarningKind::chosenSheetWithoutCells, 31077, {0, 0, 0, 31078, 0, 0, 0}},
    // "the sheet \"%h\" was written to '%h', for %u", the reasons why its file is not its own name
    {WarningKind::sheetWrittenUnderAnotherName, 31090, {0, 0, 0, 31091, 0, 0, 0}},
    // "its output's name would be longer than the %d bytes a file's name may be, so it was written as '%h'"
    {WarningKind::outputNameShortened, 31080, {0, 0, 0, 31081, 0, 0, 0}},
    // "the part '%s' of the document is missing: the document numbers its lists by it, so their labels were
    // left out; the text of every list is whole"
    {WarningKind::listLabelsLeftOut, 31082, {0, 31083, 0, 0, 0, 0, 0}},
};

static_assert(std::size(kWarningKinds) == kWarningKindCount, "every kind of warning has its row");
constexpr bool rowsFollowTheKinds() {
    for (std::size_t i = 0; i < kWarningKindCount; ++i) {
        if (static_cast<std::size_t>(kWarningKinds[i].kind) != i) return false;
    }
    return true;
}
static_assert(rowsFollowTheKinds(), "the n-th row is the n-th kind, so a kind finds its row by its value");

constexpr std::size_t indexOf(WarningKind kind) {
    return static_cast<std::size_t>(kind);
}

// Whether a warning of the kind tells of content the output lacks: the file is written with what could be
// read, and counts among the failed files, so the batch ends with status 1 (a success never hides lost
// content). Every other kind leaves the content whole.
constexpr bool losesContent(WarningKind kind) {
    return kind == WarningKind::sheetPartDamaged || kind == WarningKind::listLabelsLeftOut;
}

// The string of the kind's sentence; 0 for a sentence the kind is never told with.
constexpr std::uint16_t sentenceOf(WarningKind kind, WarningSentence sentence) {
    return kWarningKinds[indexOf(kind)].sentences[static_cast<std::size_t>(sentence)];
}

// How many files of a batch carried each kind of warning, by indexOf(kind).
using WarningKindCounts = std::array<std::int32_t, kWarningKindCount>;
