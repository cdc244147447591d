#include "app/conversion/BatchSummary.h"

#include <algorithm>
#include <cstdint>

#include "app/conversion/OutputFolder.h"
#include "app/settings/ProgramFolders.h"
#include "engine/RunChoices.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "foundation/files/Paths.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/TrailingSeparators.h"
#include "resources/UIStringIds.h"

namespace {
std::u16string uiString(std::uint16_t id) {
    char16_t text[kLoadStringSize];
    return loadUniText(text, id);
}

template <typename... Values>
std::u16string formatted(std::uint16_t id, const Values&... values) {
    return formatUniToString(uiString(id).c_str(), values...);
}

// One list of files under its heading: the first `listed` lines, then how many more there are.
std::u16string fileListSection(std::u16string heading, const std::vector<std::u16string>& lines,
                               std::int32_t listed, bool logWritten) {
    const auto count = static_cast<std::int32_t>(lines.size());
    listed = std::clamp(listed, 0, count);
    for (std::int32_t i = 0; i < listed; ++i) {
        heading += u'\r';
        heading += formatted(uistring::kFailedFileBullet, lines[static_cast<std::size_t>(i)].c_str());
    }
    if (count > listed) {
        heading += u'\r';
        heading += formatted(logWritten ? uistring::kMoreInTheLog : uistring::kMoreWithoutLog, count - listed);
    }
    return heading;
}

// The outputs whose names do not say which original they came from, each with its original.
std::u16string renamedFilesSection(const NamedFiles& files, std::int32_t listedEach) {
    const auto count = static_cast<std::int32_t>(files.renamed.size());
    const std::u16string heading =
        count == 1 ? uiString(uistring::kOneFileRenamed) : formatted(uistring::kFilesRenamed, count);
    return fileListSection(heading, files.renamed, listedEach, files.logWritten);
}

// A folder told by a path the person can use (a script can find the files there): the whole path, not
// its last name alone.
std::u16string folderPathText(const PascalWString& name, const PascalWString& parent) {
    std::u16string path(parent.view());
    if (name.length() > 0 && !path.empty() && path.back() != u'/') path += u'/';
    path += name.view();
    return platform::withoutTrailingSeparators(std::move(path));
}

std::u16string convertedFilesFolderName() {
    return folderPathText(PascalWString(), convertedFilesFolder());
}

// The modes whose files have a destination of their own, which the converted-files folder may stand in
// for; in the converted-files folder mode it is the destination itself.
bool hasOwnDestination(const FamilyPreferences& family) {
    return family.saveMode == kSaveBesideOriginal || family.saveMode == kSaveInSpecificFolder ||
           family.saveMode == kSaveChooseWhileConverting;
}

// The folder a family's files go to when it is one folder: the stored one, or the one chosen while
// converting.
std::u16string destinationFolderName(const FamilyPreferences& family) {
    if (family.saveMode == kSaveInSpecificFolder) return folderPathText(family.storedName, family.storedParent);
    return folderPathText(family.currentName, family.currentParent);
}

// Every one of the count files is where the "Save files in" choice sends it.
std::u16string destinationSentence(const FamilyPreferences& family, std::int32_t count, bool originalsInOneFolder) {
    const bool one = count == 1;
    if (family.saveMode == kSaveBesideOriginal) {
        if (one) return uiString(uistring::kOneSavedBesideOriginal);
        return uiString(originalsInOneFolder ? uistring::kManySavedBesideOriginalsInOneFolder
                                             : uistring::kManySavedBesideOriginals);
    }
    return formatted(one ? uistring::kOneSavedInFolder : uistring::kManySavedInFolder,
                     destinationFolderName(family).c_str());
}

// Every one of the count files could not be written at its destination and is in the converted-files
// folder.
std::u16string everyFileFellBackSentence(const FamilyPreferences& family, std::int32_t count) {
    const bool one = count == 1;
    if (family.saveMode == kSaveBesideOriginal) {
        return formatted(one ? uistring::kOneSavedInFallbackFolder : uistring::kManySavedInFallbackFolder,
                         convertedFilesFolderName().c_str());
    }
    // A chosen folder that is not there, or is a file, is told so: the person mends that, not a disk.
    const ChosenFolderProblem problem = chosenFolderProblem(family);
    if (problem != ChosenFolderProblem::none) {
        const std::u16string why = uiString(problem == ChosenFolderProblem::missing ? uistring::kFolderDoesNotExist
                                                                                    : uistring::kFolderIsAFile);
        return formatted(one ? uistring::kOneNotSavedInMissingFolder : uistring::kManyNotSavedInMissingFolder,
                         destinationFolderName(family).c_str(), why.c_str(), convertedFilesFolderName().c_str());
    }
    return formatted(one ? uistring::kOneNotSavedInFolder : uistring::kManyNotSavedInFolder,
                     destinationFolderName(family).c_str(), convertedFilesFolderName().c_str());
}

// Some of the family's files (arrived, fewer than all) are at their destination; the fallback notice
// after the family's sentence tells where the others are.
std::u16string someFilesArrivedSentence(const FamilyPreferences& family, std::int32_t arrived) {
    if (family.saveMode == kSaveBesideOriginal) {
        return arrived == 1 ? uiString(uistring::kOneOfThemSavedBesideOriginal)
                            : formatted(uistring::kSomeSavedBesideOriginals, arrived);
    }
    if (arrived == 1) return formatted(uistring::kOneOfThemSavedInFolder, destinationFolderName(family).c_str());
    return formatted(uistring::kSomeSavedInFolder, arrived, destinationFolderName(family).c_str());
}

// The family's count files that went to the converted-files folder instead of their destination, of the
// fallbackCount the batch counted.
std::int32_t fellBackCount(const FamilyPreferences& family, std::int32_t count, std::int32_t fallbackCount) {
    if (!hasOwnDestination(family)) return 0;
    return std::clamp<std::int32_t>(fallbackCount, 0, count);
}

// Where the family's count files are, fellBack of them in the converted-files folder.
std::u16string placeSentence(const FamilyPreferences& family, std::int32_t count, std::int32_t fellBack,
                             bool originalsInOneFolder) {
    if (!hasOwnDestination(family)) return {};
    if (fellBack == 0) return destinationSentence(family, count, originalsInOneFolder);
    if (fellBack == count) return everyFileFellBackSentence(family, count);
    return someFilesArrivedSentence(family, count - fellBack);
}

// The kinds of warning the batch's files carried, by their summary names in the table's order.
std::u16string warningKindNames(const WarningKindCounts& warnedFilesOfKind) {
    const std::u16string separator = uiString(uistring::kWarningKindSeparator);
    std::u16string names;
    for (const WarningKindRow& row : kWarningKinds) {
        if (warnedFilesOfKind[indexOf(row.kind)] <= 0) continue;
        if (!names.empty()) names += separator;
        names += uiString(row.summaryName);
    }
    return names;
}

std::string formatDisplayName(const char* exporterName, const CTranslator* exporters) {
    std::int32_t index = -1;
    const TranslatorDescriptor* descriptor = exporters != nullptr ? exporters->findByName(exporterName, &index) : nullptr;
    return descriptor != nullptr ? descriptor->name : exporterName;
}
}  // namespace

std::u16string familySummary(const FamilyPreferences& family, std::uint16_t familyNameId, std::int32_t count,
                             const CTranslator* exporters, bool originalsInOneFolder, std::int32_t fallbackCount,
                             const char* exporterName, bool toStandardOutput) {
    const std::u16string familyName = uiString(familyNameId);
    const std::string formatName = formatDisplayName(exporterName != nullptr ? exporterName : family.convertTo, exporters);
    // Standard output takes what it is given: nothing falls back from it.
    const std::int32_t fellBack = toStandardOutput ? 0 : fellBackCount(family, count, fallbackCount);
    const std::u16string place = toStandardOutput ? uiString(count == 1 ? uistring::kOneWrittenToStandardOutput
                                                                        : uistring::kManyWrittenToStandardOutput)
                                                  : placeSentence(family, count, fellBack, originalsInOneFolder);
    std::u16string sentence = count == 1 ? formatted(uistring::kOneFileOfFamilyConverted, familyName.c_str(),
                                                     formatName.c_str(), place.c_str())
                                         : formatted(uistring::kFilesOfFamilyConverted, count, familyName.c_str(),
                                                     formatName.c_str(), place.c_str());
    // Files split between their destination and the converted-files folder: the place sentence told
    // those at their destination, the notice tells the others.
    if (fellBack > 0 && fellBack < count) appendParagraph(sentence, fallbackNotice(fellBack));
    return sentence;
}

std::u16string batchSummary(const Preferences& preferences, std::int32_t wordCount, std::int32_t sheetCount,
                            const CTranslator* exporters, const WarnedFiles& warned, OriginalFolders originals,
                            FallbackCounts fallbacks, const RunChoices* run, bool toStandardOutput) {
    const std::int32_t total = wordCount + sheetCount;
    std::u16string summary =
        total == 1 ? uiString(uistring::kOneFileConverted) : formatted(uistring::kFilesConverted, total);
    if (wordCount > 0) {
        summary += familySummary(preferences.wordProcessing, uistring::kWordProcessingFamily, wordCount, exporters,
                                 originals.wordsInOne, fallbacks.wordProcessing,
                                 familyExporterForRun(preferences, preferences.wordProcessing, run), toStandardOutput);
    }
    if (sheetCount > 0) {
        if (wordCount > 0) summary += u"\r\r";
        summary += familySummary(preferences.spreadsheet, uistring::kSpreadsheetFamily, sheetCount, exporters,
                                 originals.sheetsInOne, fallbacks.spreadsheet,
                                 familyExporterForRun(preferences, preferences.spreadsheet, run), toStandardOutput);
    }
    if (warned.count > 0)
        summary +=
            formatted(uistring::kConvertedWithWarningCount, warningKindNames(warned.ofKind).c_str(), warned.count);
    return summary;
}

std::u16string fallbackNotice(std::int32_t fallbackCount) {
    if (fallbackCount == 1) return formatted(uistring::kOneFellBackToFolder, convertedFilesFolderName().c_str());
    return formatted(uistring::kManyFellBackToFolder, fallbackCount, convertedFilesFolderName().c_str());
}

std::u16string stoppedSentence(std::int32_t convertedCount, std::int32_t leftCount) {
    return formatted(uistring::kBatchStopped, convertedCount, leftCount);
}

std::u16string failedFilesSection(const std::vector<std::u16string>& failures, bool logWritten) {
    if (failures.empty()) return {};
    const auto count = static_cast<std::int32_t>(failures.size());
    const std::u16string heading =
        count == 1 ? uiString(uistring::kOneFileFailed) : formatted(uistring::kFilesFailed, count);
    return fileListSection(heading, failures, kListedFailures, logWritten);
}

std::u16string namedFilesSections(const NamedFiles& files, std::int32_t listedEach) {
    const auto failed = static_cast<std::int32_t>(files.failures.size());
    const auto warned = static_cast<std::int32_t>(files.warnings.size());
    std::u16string text;
    // The stopped batch's lists follow the sentence that counts them.
    if (!files.convertedBeforeStop.empty()) {
        appendParagraph(text, fileListSection(uiString(uistring::kConvertedBeforeStop), files.convertedBeforeStop,
                                              listedEach, files.logWritten));
    }
    if (!files.leftByStop.empty())
        appendParagraph(
            text, fileListSection(uiString(uistring::kLeftByStop), files.leftByStop, listedEach, files.logWritten));
    if (failed > 0) {
        const std::u16string heading =
            failed == 1 ? uiString(uistring::kOneFileFailed) : formatted(uistring::kFilesFailed, failed);
        appendParagraph(text, fileListSection(heading, files.failures, listedEach, files.logWritten));
    }
    if (warned > 0) {
        const std::u16string heading =
            warned == 1 ? uiString(uistring::kOneFileWarned) : formatted(uistring::kFilesWarned, warned);
        appendParagraph(text, fileListSection(heading, files.warnings, listedEach, files.logWritten));
    }
    if (!files.renamed.empty()) appendParagraph(text, renamedFilesSection(files, listedEach));
    return text;
}

void appendParagraph(std::u16string& text, const std::u16string& paragraph) {
    if (paragraph.empty()) return;
    if (!text.empty()) text += u"\r\r";
    text += paragraph;
}

BatchSummaryText textNamingFiles(std::u16string opening, const NamedFiles& named, BatchResult result) {
    BatchSummaryText text;
    text.fileList = namedFilesSections(named, INT32_MAX);
    text.terminalText = opening;
    appendParagraph(text.terminalText, namedFilesSections(named, kListedFailures));
    text.opening = std::move(opening);
    text.result = result;
    return text;
}

std::u16string skippedSentence(std::int32_t skippedCount) {
    const std::string text = skippedCount == 1 ? std::string("One file was skipped: its output is there already.")
                                               : std::to_string(skippedCount) + " files were skipped: their outputs are there already.";
    return std::u16string(text.begin(), text.end());
}
