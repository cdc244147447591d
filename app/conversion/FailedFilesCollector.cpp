#include "app/conversion/FailedFilesCollector.h"

std::int16_t FailedFilesCollector::showConfirmation(std::uint16_t stringId, const char16_t* text,
                                                    std::int16_t showBox, std::int16_t* boxState) {
    if (next == nullptr) return 0;
    return next->showConfirmation(stringId, text, showBox, boxState);
}

std::int16_t FailedFilesCollector::showMessage(const CFail* failure, std::uint16_t stringId, std::uint32_t options,
                                               const char16_t* text) {
    return reportFailure(next, failure, stringId, options, text);
}

void FailedFilesCollector::noteFailedFile(const CFail* failure, const char16_t* text) {
    failedFiles.emplace_back(text != nullptr ? text : u"");
    if (next != nullptr) next->noteFailedFile(failure, text);
}

void FailedFilesCollector::noteWarning(const char16_t* text) {
    if (next != nullptr) next->noteWarning(text);
}
