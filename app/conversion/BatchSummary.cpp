#include "app/conversion/BatchSummary.h"

#include <algorithm>

#include "app/settings/ProgramFolders.h"
#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorDescriptor.h"
#include "foundation/files/Paths.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"

namespace {
constexpr std::uint16_t kOneFileConverted = 10147;
constexpr std::uint16_t kFilesConverted = 10148;
constexpr std::uint16_t kOneFileOfFamily = 10149;
constexpr std::uint16_t kFilesOfFamily = 10150;
constexpr std::uint16_t kOneBesideOriginal = 10151;
constexpr std::uint16_t kManyBesideOriginals = 10152;
constexpr std::uint16_t kOneInFallbackFolder = 10153;
constexpr std::uint16_t kManyInFallbackFolder = 10154;
constexpr std::uint16_t kOneInFolder = 10157;
constexpr std::uint16_t kManyInFolder = 10158;
constexpr std::uint16_t kOneFellBack = 10161;
constexpr std::uint16_t kManyFellBack = 10162;
constexpr std::uint16_t kConvertedWithWarning = 30304;  // "\r\rConverted with a warning ...: %d."
constexpr std::uint16_t kBatchStopped = 30420;     // "The batch was stopped. Files converted: %d. ..."
constexpr std::uint16_t kOneFileFailed = 30421;    // "One file could not be converted:"
constexpr std::uint16_t kFilesFailed = 30422;      // "%d files could not be converted:"
constexpr std::uint16_t kFailedFileLine = 30423;   // "• %u"
constexpr std::uint16_t kMoreInTheLog = 30424;     // "and %d more — see the log"
constexpr std::uint16_t kMoreWithoutLog = 30425;   // "and %d more — turn on the log in the preferences ..."

std::u16string uiString(std::uint16_t id) {
    char16_t text[kLoadStringSize];
    return loadUniText(text, id);
}

template <typename... Values>
std::u16string formatted(std::uint16_t id, const Values&... values) {
    return formatUniToString(uiString(id).c_str(), values...);
}

PascalWString convertedFilesFolderName() {
    return makePascal(uiString(uistring::kConvertedFilesFolder));
}

// Where the family's files went: always a folder, named as the user chose it.
std::u16string destinationSentence(const PascalWString& folderName, const PascalWString& parent, bool one) {
    return formatted(one ? kOneInFolder : kManyInFolder, shownFolderName(folderName, parent));
}

std::u16string placeSentence(const FamilyPreferences& family, std::int32_t count) {
    const bool one = count == 1;
    switch (family.saveMode) {
    case kSaveBesideOriginal:
        if (one) {
            return family.fallbackCount == 1 ? formatted(kOneInFallbackFolder, convertedFilesFolderName())
                                             : uiString(kOneBesideOriginal);
        }
        return count == family.fallbackCount ? formatted(kManyInFallbackFolder, convertedFilesFolderName())
                                             : uiString(kManyBesideOriginals);
    case kSaveInSpecificFolder:
        return destinationSentence(family.storedName, family.storedParent, one);
    case kSaveChooseWhileConverting:
        return destinationSentence(family.currentName, family.currentParent, one);
    default:
        return {};
    }
}

std::string formatDisplayName(const FamilyPreferences& family, const CTranslator* exporters) {
    std::int32_t index = -1;
    const TranslatorDescriptor* descriptor = exporters != nullptr ? exporters->findByName(family.convertTo, &index) : nullptr;
    return descriptor != nullptr ? descriptor->name : family.convertTo;
}
}  // namespace

std::u16string familySummary(const FamilyPreferences& family, std::uint16_t familyNameId, std::int32_t count,
                             const CTranslator* exporters) {
    const std::u16string familyName = uiString(familyNameId);
    const std::string formatName = formatDisplayName(family, exporters);
    const std::u16string place = placeSentence(family, count);
    if (count == 1) return formatted(kOneFileOfFamily, familyName.c_str(), formatName.c_str(), place.c_str());
    return formatted(kFilesOfFamily, count, familyName.c_str(), formatName.c_str(), place.c_str());
}

std::u16string batchSummary(const Preferences& preferences, std::int32_t wordCount, std::int32_t sheetCount,
                            const CTranslator* exporters, std::int32_t warnedCount) {
    const std::int32_t total = wordCount + sheetCount;
    std::u16string summary = total == 1 ? uiString(kOneFileConverted) : formatted(kFilesConverted, total);
    if (wordCount > 0) {
        summary += familySummary(preferences.wordProcessing, uistring::kWordProcessingFamily, wordCount, exporters);
    }
    if (sheetCount > 0) {
        if (wordCount > 0) summary += u"\r\r";
        summary += familySummary(preferences.spreadsheet, uistring::kSpreadsheetFamily, sheetCount, exporters);
    }
    if (warnedCount > 0) summary += formatted(kConvertedWithWarning, warnedCount);
    return summary;
}

std::u16string fallbackNotice(std::int32_t fallbackCount) {
    if (fallbackCount == 1) return formatted(kOneFellBack, convertedFilesFolderName());
    return formatted(kManyFellBack, fallbackCount, convertedFilesFolderName());
}

std::u16string stoppedSentence(std::int32_t convertedCount, std::int32_t leftCount) {
    return formatted(kBatchStopped, convertedCount, leftCount);
}

std::u16string failedFilesSection(const std::vector<std::u16string>& failures, bool logWritten) {
    if (failures.empty()) return {};
    const auto count = static_cast<std::int32_t>(failures.size());
    std::u16string section = count == 1 ? uiString(kOneFileFailed) : formatted(kFilesFailed, count);
    const std::int32_t listed = std::min(count, kListedFailures);
    for (std::int32_t i = 0; i < listed; ++i) {
        section += u'\r';
        section += formatted(kFailedFileLine, failures[static_cast<std::size_t>(i)].c_str());
    }
    if (count > listed) {
        section += u'\r';
        section += formatted(logWritten ? kMoreInTheLog : kMoreWithoutLog, count - listed);
    }
    return section;
}

void appendParagraph(std::u16string& text, const std::u16string& paragraph) {
    if (paragraph.empty()) return;
    if (!text.empty()) text += u"\r\r";
    text += paragraph;
}
