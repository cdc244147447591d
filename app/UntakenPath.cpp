#include "app/UntakenPath.h"

#include "app/FailureReport.h"
#include "foundation/CFail.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/files/PathLengthReason.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "foundation/SourceUnits.h"
#include "platform/files/FileName.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"

namespace {
std::u16string tooLongReason(const std::u16string& path) {
    const std::size_t separator = path.rfind(u'/');
    const std::size_t nameStart = separator == std::u16string::npos ? 0 : separator + 1;
    return pathTooLongReason(std::u16string_view(path).substr(0, nameStart), std::u16string_view(path).substr(nameStart),
                             false);
}


std::u16string untakenCause(const std::string& fullPath, std::int16_t code) {
    return code == result::kNameTooLong ? tooLongReason(platform::fileNameFromBytes(fullPath))
                                        : fileFailureCause(code, FileAccess::reading);
}
}  // namespace

std::u16string untakenPathText(const std::string& shown, const std::string& fullPath, std::int16_t code) {
    const std::u16string name = platform::fileNameFromBytes(shown);
    return formatUniResourceToString(uistring::kPathNotTaken, name.c_str(), untakenCause(fullPath, code).c_str());
}

CFail untakenPathFailure(const std::string& fullPath, std::int16_t code, std::int32_t line) {
    return failureOfKind(code, FailureKind::nameNotTaken, line, unit::kTirma, untakenCause(fullPath, code));
}

CFail notAFolderFailure(std::int32_t line) {
    char16_t reason[kLoadStringSize];
    return failureOfKind(platform::error::kPathNotFound, FailureKind::nameNotTaken, line, unit::kTirma,
                         loadUniText(reason, uistring::kNotAFolderDespiteSlash));
}

std::u16string notAFolderText(const std::string& shown) {
    const std::u16string name = platform::fileNameFromBytes(shown);
    char16_t reason[kLoadStringSize];
    return formatUniResourceToString(uistring::kPathNotTaken, name.c_str(),
                                     loadUniText(reason, uistring::kNotAFolderDespiteSlash));
}

void reportUntakenPath(const std::string& path, std::int16_t code) {
    reportFailureText(nullptr, u"%u", messageflags::kStopOk, untakenPathText(path, path, code).c_str());
}
