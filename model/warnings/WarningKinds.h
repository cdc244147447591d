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

#include "resources/UIStringIds.h"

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
    {WarningKind::partFormattingLeftOut, uistring::kPartFormattingLeftOutSummary,
     {uistring::kPartFormattingLeftOutDamaged, uistring::kPartFormattingLeftOutMissing,
      uistring::kPartFormattingLeftOutRefused, 0, 0, 0, 0}},
    {WarningKind::partListStylesLeftOut, uistring::kPartListStylesLeftOutSummary,
     {uistring::kPartListStylesLeftOutDamaged, uistring::kPartListStylesLeftOutMissing,
      uistring::kPartListStylesLeftOutRefused, 0, 0, 0, 0}},
    {WarningKind::partPropertiesLeftOut, uistring::kPartPropertiesLeftOutSummary,
     {uistring::kPartPropertiesLeftOutDamaged, uistring::kPartPropertiesLeftOutMissing,
      uistring::kPartPropertiesLeftOutRefused, 0, 0, 0, 0}},
    {WarningKind::embeddedDocumentLeftOut, uistring::kEmbeddedDocumentLeftOutSummary,
     {uistring::kEmbeddedDocumentLeftOutDamaged, uistring::kEmbeddedDocumentLeftOutMissing,
      uistring::kEmbeddedDocumentLeftOutRefused, 0, 0, 0, 0}},
    {WarningKind::embeddedDocumentPartsLeftOut, uistring::kEmbeddedDocumentPartsLeftOutSummary,
     {0, 0, 0, uistring::kEmbeddedDocumentPartsLeftOutOne, 0, 0, 0}},
    {WarningKind::tablesKeptAsParagraphs, uistring::kTablesKeptAsParagraphsSummary,
     {0, 0, 0, uistring::kTablesKeptAsParagraphsOne, 0, 0, 0}},
    {WarningKind::formulasWithoutResult, uistring::kFormulasWithoutResultSummary,
     {0, 0, 0, uistring::kFormulasWithoutResultOne, uistring::kFormulasWithoutResultMany, 0, 0}},
    {WarningKind::charactersLeftOut, uistring::kCharactersLeftOutSummary,
     {0, 0, 0, uistring::kCharactersLeftOutOne, uistring::kCharactersLeftOutMany,
      uistring::kCharactersLeftOutOneInParagraph, uistring::kCharactersLeftOutManyInParagraph}},
    {WarningKind::partStoredTwice, uistring::kPartStoredTwiceSummary,
     {0, 0, 0, uistring::kPartStoredTwiceOne, 0, 0, 0}},
    {WarningKind::sheetWithoutWorksheet, uistring::kSheetWithoutWorksheetSummary,
     {0, 0, 0, uistring::kSheetWithoutWorksheetOne, 0, 0, 0}},
    {WarningKind::formulaResultsMayBeStale, uistring::kFormulaResultsMayBeStaleSummary,
     {0, 0, 0, uistring::kFormulaResultsMayBeStaleOne, uistring::kFormulaResultsMayBeStaleMany, 0, 0}},
    {WarningKind::cellsShownInGeneral, uistring::kCellsShownInGeneralSummary,
     {0, 0, 0, uistring::kCellsShownInGeneralOne, uistring::kCellsShownInGeneralMany, 0, 0}},
    {WarningKind::workbookWithoutCells, uistring::kWorkbookWithoutCellsSummary,
     {0, 0, 0, uistring::kWorkbookWithoutCellsOne, 0, 0, 0}},
    {WarningKind::styleChainsCut, uistring::kStyleChainsCutSummary,
     {0, 0, 0, uistring::kStyleChainsCutOne, 0, 0, 0}},
    {WarningKind::styleChainLoops, uistring::kStyleChainLoopsSummary,
     {0, 0, 0, uistring::kStyleChainLoopsOne, 0, 0, 0}},
    {WarningKind::partApplicationPropertiesLeftOut, uistring::kPartApplicationPropertiesLeftOutSummary,
     {uistring::kPartApplicationPropertiesLeftOutDamaged, uistring::kPartApplicationPropertiesLeftOutMissing,
      uistring::kPartApplicationPropertiesLeftOutRefused, 0, 0, 0, 0}},
    {WarningKind::sheetPartDamaged, uistring::kSheetPartDamagedSummary,
     {0, 0, 0, uistring::kSheetPartDamagedOne, 0, 0, 0}},
    {WarningKind::cellsShownInWesternDigits, uistring::kCellsShownInWesternDigitsSummary,
     {0, 0, 0, uistring::kCellsShownInWesternDigitsOne, uistring::kCellsShownInWesternDigitsMany, 0, 0}},
    {WarningKind::sheetOfEmptyCells, uistring::kSheetOfEmptyCellsSummary,
     {0, 0, 0, uistring::kSheetOfEmptyCellsOne, 0, 0, 0}},
    {WarningKind::chosenSheetWithoutCells, uistring::kChosenSheetWithoutCellsSummary,
     {0, 0, 0, uistring::kChosenSheetWithoutCellsOne, 0, 0, 0}},
    {WarningKind::sheetWrittenUnderAnotherName, uistring::kSheetWrittenUnderAnotherNameSummary,
     {0, 0, 0, uistring::kSheetWrittenUnderAnotherNameOne, 0, 0, 0}},
    {WarningKind::outputNameShortened, uistring::kOutputNameShortenedSummary,
     {0, 0, 0, uistring::kOutputNameShortenedOne, 0, 0, 0}},
    {WarningKind::listLabelsLeftOut, uistring::kListLabelsLeftOutSummary,
     {0, uistring::kListLabelsLeftOutMissing, 0, 0, 0, 0, 0}},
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
