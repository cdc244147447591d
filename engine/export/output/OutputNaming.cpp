#include "engine/export/output/OutputNaming.h"

#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <utility>

#include "engine/translators/TranslatorDescriptor.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "foundation/CFail.h"
#include "foundation/Clock.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/CFile.h"
#include "foundation/files/FileNameFit.h"
#include "foundation/files/FirstFreeName.h"
#include "foundation/text/TextFormat.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"

namespace {

constexpr std::int32_t kDateNameBytes = 64;
constexpr std::int32_t kLastOutputNumber = INT32_MAX;

// The 8-bit formatter: the date's numbers have fixed widths.
std::u16string dateBase() {
    const std::tm* now = currentLocalTime();
    char text[kDateNameBytes];
    formatResourceInto(text, kDateNameBytes, uistring::kDateOutputNameFormat, now->tm_year + 1900, now->tm_mon + 1,
                       now->tm_mday, now->tm_hour, now->tm_min, now->tm_sec);
    return utf8ToUtf16String(text);
}

PascalWString toPascal(std::u16string_view text) {
    return makePascal(text);
}

// Whether the pattern's name of that number had its stem shortened: whole, it would not fit.
bool shortenedForItsLength(NumberedNamePattern pattern, std::int32_t number) {
    pattern.whenTooLong = LongNumberedName::refused;
    return !fitsAsFileName(numberedName(pattern, number));
}

NameClaimRace& nameClaimRace() {
    static NameClaimRace hook;
    return hook;
}

}  // namespace

void setNameClaimRaceForTesting(NameClaimRace hook) {
    nameClaimRace() = std::move(hook);
}

void runNameClaimRace(const PascalWString& name, const PascalWString& folder) {
    if (nameClaimRace()) nameClaimRace()(name, folder);
}

std::u16string outputSuffix(const TranslatorDescriptor& descriptor) {
    if (descriptor.outputSuffix[0] != '\0') {
        const std::string suffix(descriptor.outputSuffix, strnlen(descriptor.outputSuffix, kOutputSuffixBytes));
        return utf8ToUtf16String(suffix);
    }
    const char* extension = descriptor.rules[0].extension;
    const std::size_t length = strnlen(extension, sizeof descriptor.rules[0].extension);
    if (length == 0) return {};
    return u"." + utf8ToUtf16String(std::string(extension, length));
}

bool nameExistsOnDisk(const PascalWString& name, const PascalWString& folder) {
    CFile probe(name, folder, kAnyFileCode, kAnyFileCode, 0, 0, 0, 0);
    // A link holds its name whether or not its target is there: an output put there would replace it.
    return probe.nameTaken();
}

std::u16string outputNameBase(std::u16string_view name, NameBase nameBase) {
    const std::size_t lastPoint = name.rfind(u'.');
    if (nameBase == NameBase::kWithoutExtension && lastPoint != std::u16string_view::npos) name = name.substr(0, lastPoint);
    return std::u16string(name);
}

std::u16string keptOutputNameBase(std::u16string_view inputName) {
    // Every name an exporter gives keeps at least as much of the base as the longest suffix leaves it.
    std::u16string longestSuffix;
    for (const TranslatorDescriptor& exporter : exporterDescriptors) {
        std::u16string suffix = outputSuffix(exporter);
        if (fileNameBytes(suffix) > fileNameBytes(longestSuffix)) longestSuffix = std::move(suffix);
    }
    std::u16string kept = fittedFileName(outputNameBase(inputName), longestSuffix);
    kept.resize(kept.size() - longestSuffix.size());
    return kept;
}

NumberedNamePattern numberedOutputNames(std::u16string_view plainName, std::int32_t first, std::int32_t last) {
    // A name's leading dot ("-o .profile") starts no extension: the number goes at its end.
    const std::size_t point = plainName.rfind(u'.');
    const bool hasExtension = point != std::u16string_view::npos && point > 0;
    const std::u16string_view stem = hasExtension ? plainName.substr(0, point) : plainName;
    const std::u16string_view extension = hasExtension ? plainName.substr(point) : std::u16string_view();
    return NumberedNamePattern{stem, extension, first, last, LongNumberedName::stemShortened};
}

PascalWString numberedOutputName(std::u16string_view plainName, std::int32_t number) {
    return toPascal(numberedName(numberedOutputNames(plainName, number, number), number));
}

bool numberedOutputNameShortened(std::u16string_view plainName, std::int32_t number) {
    return shortenedForItsLength(numberedOutputNames(plainName, number, number), number);
}

bool makeOutputName(const TranslatorDescriptor& descriptor, PascalWString& name, const PascalWString& folder,
                    bool unique, bool dateNames, const NameTaken& isTaken, NameBase nameBase) {
    const std::u16string base = dateNames ? dateBase() : outputNameBase(name.view(), nameBase);
    const std::u16string suffix = outputSuffix(descriptor);

    // Number 0 is the plain name. No folder holds a name for every 32-bit number: the search always
    // ends at a free one.
    const NumberedNamePattern pattern{base, suffix, 0, unique ? kLastOutputNumber : 0, LongNumberedName::stemShortened};
    if (!unique) {
        name = toPascal(numberedName(pattern, 0));
        return shortenedForItsLength(pattern, 0);
    }
    const FreeNumberTaken taken = takeFirstFreeNumber(pattern, [&](std::int32_t, const std::u16string& candidate) -> std::int16_t {
        name = toPascal(candidate);
        return isTaken(name, folder) ? platform::error::kFileExists : result::kSuccess;
    });
    return shortenedForItsLength(pattern, taken.number);
}

std::u16string visibleSheetName(const char* storedName, std::int32_t sheetIndex) {
    std::u16string text = storedName != nullptr ? utf8ToUtf16String(storedName) : std::u16string();
    std::erase_if(text, [](char16_t unit) { return unit == u'/' || unit < 0x20 || unit == 0x7F; });
    // "." and ".." name folders, and a name after a dot is hidden: every leading dot goes.
    text.erase(0, text.find_first_not_of(u'.'));
    if (text.empty()) {
        const std::string fallback = "Sheet" + std::to_string(static_cast<std::int64_t>(sheetIndex) + 1);
        text.assign(fallback.begin(), fallback.end());
    }
    return text;
}

PascalWString safeSheetName(const char* storedName, std::int32_t sheetIndex) {
    return makePascal(fittedFileName(visibleSheetName(storedName, sheetIndex), u""));
}
