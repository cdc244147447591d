#pragma once
// The texts shown after a batch: the summary of what was converted, family by family, the notice
// that names the converted-files folder when files could not be saved where they should have been, and
// the paragraphs that tell a batch stopped and the files that failed.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "engine/task/FallbackCounts.h"
#include "model/warnings/WarningKinds.h"

#include "app/MessageWindows.h"

class CTranslator;
struct RunChoices;

// Where a batch's account is told whole on a terminal, each list of files names this many and counts the
// rest, for the log keeps a line for each. A window names every file in a list that scrolls.
constexpr std::int32_t kListedFailures = 10;

// One family's sentence: how many of its files went to which format, and where they were saved. Files
// that could not be written at their destination (fallbackCount of them) are in the converted-files
// folder, and the sentence says so; when only some of them are, it names the destination of the others
// and the fallback notice follows it.
// The format is the display name of the exporter named (the family's "Convert to" unless the run chose
// another; the name itself when the registry has no such exporter). Files saved beside originals that
// were all in one folder are told to be in "the same folder", not "the same folders". Files a run wrote to
// standard output (toStandardOutput) are told to be there.
std::u16string familySummary(const FamilyPreferences& family, std::uint16_t familyNameId, std::int32_t count,
                             const CTranslator* exporters, bool originalsInOneFolder = false,
                             std::int32_t fallbackCount = 0, const char* exporterName = nullptr,
                             bool toStandardOutput = false);
// Whether each family's converted originals were all in one folder.
struct OriginalFolders {
    bool wordsInOne = false;
    bool sheetsInOne = false;
};
// The files of a batch converted with a warning: how many, and how many carried each kind of warning.
struct WarnedFiles {
    std::int32_t count = 0;
    WarningKindCounts ofKind{};
};
// The whole summary for wordCount word-processing and sheetCount spreadsheet results; when some converted
// with a warning, a sentence of its own counts them and names the kinds of warning they carried, only
// those; the fallbacks count the files that went to the converted-files folder. run: the run's own
// choices (its formats), or null. toStandardOutput: the run wrote its outputs there, which the summary
// names in place of a folder.
std::u16string batchSummary(const Preferences& preferences, std::int32_t wordCount, std::int32_t sheetCount,
                            const CTranslator* exporters, const WarnedFiles& warned = {}, OriginalFolders originals = {},
                            FallbackCounts fallbacks = {}, const RunChoices* run = nullptr, bool toStandardOutput = false);
// The paragraph of a run that passed over inputs whose outputs were there already (--if-exists skip).
std::u16string skippedSentence(std::int32_t skippedCount);
// The notice for fallbackCount files saved in the converted-files folder instead of their destination.
std::u16string fallbackNotice(std::int32_t fallbackCount);
// The paragraph of a batch that Stop ended: how many files it converted and how many it left; the
// files themselves are named in the lists that follow it (NamedFiles).
std::u16string stoppedSentence(std::int32_t convertedCount, std::int32_t leftCount);
// The paragraph that names the failed files, each with the text the command line gives it (the file's
// name and the reason): the first kListedFailures, then how many more there are, sending the person to
// the log when one was written and to the preferences' log choice when none was. Empty without failures.
std::u16string failedFilesSection(const std::vector<std::u16string>& failures, bool logWritten);

// The files a batch names at its end: the failed and the warned each by the line it was told with (its
// name and the reason it failed, or its warning); those a stopped batch converted and left by the names
// they are shown by.
struct NamedFiles {
    std::vector<std::u16string> failures;
    std::vector<std::u16string> warnings;  // converted, with a warning
    bool logWritten = false;               // a log keeps a line for each
    std::vector<std::u16string> convertedBeforeStop;  // converted by a batch that Stop ended
    std::vector<std::u16string> leftByStop;           // left unconverted by Stop, the one it interrupted first
    // Outputs named apart from their inputs, each with its input: "lists1.rtf (from lists.xml)".
    std::vector<std::u16string> renamed;
};
// The paragraphs that name the files a stopped batch converted and those it left, then the failed files,
// those converted with a warning and those converted under another name than their originals', each list under its heading and naming at most listedEach
// files; a list cut short ends with how many more there are, sending the person to the log when one was
// written. Empty without such files.
std::u16string namedFilesSections(const NamedFiles& files, std::int32_t listedEach);
// The text of a window that opens with the paragraph given and then names every file in its list, with
// the icon of the result; told whole (on a terminal), its lists name kListedFailures files each.
BatchSummaryText textNamingFiles(std::u16string opening, const NamedFiles& named, BatchResult result);
// Adds the paragraph to the text, a blank line between them; an empty paragraph adds nothing.
void appendParagraph(std::u16string& text, const std::u16string& paragraph);
