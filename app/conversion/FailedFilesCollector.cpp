/*
 * Stands between a batch and the next asker, copying what passes through into lists the batch can
 * read later. A failure comes in either through showMessage, to be told at once, or through
 * noteFailedFile, to be told later; only the second way also enters it in untoldFiles. Both count
 * lack of memory through noteKindOf.
 */
#include "app/conversion/FailedFilesCollector.h"

#include "app/FailureReport.h"
#include "app/windows/ClosingAfterBatch.h"
#include "app/windows/StandardErrorText.h"
#include "foundation/CFail.h"

std::int16_t FailedFilesCollector::showConfirmation(std::uint16_t stringId, const char16_t* text,
                                                    std::int16_t showBox, std::int16_t* boxState) {
    if (next == nullptr) return 0;
    return next->showConfirmation(stringId, text, showBox, boxState);
}

std::int16_t FailedFilesCollector::showMessage(const CFail* failure, std::uint16_t stringId, std::uint32_t options,
                                               const char16_t* text) {
    // A failure told at once (a file converted alone) still belongs to the batch's account.
    if (failure != nullptr && text != nullptr && *text != u'\0') {
        // Not added to untoldFiles, since the message below tells it.
        failedFiles.push_back(failedFileOf(failure, text));
        noteKindOf(failure);
    }
    // The failure is already recorded here, so returning early loses nothing; a message without a
    // failure still goes on.
    if (failure != nullptr && closingAfterBatch()) {
        writeToStandardError(text, failureDetailText(*failure).c_str());
        return 0;
    }
    return reportFailure(next, failure, stringId, options, text);
}

void FailedFilesCollector::noteFailedFile(const CFail* failure, const char16_t* text) {
    // A null text becomes an empty sentence, so the file still counts as failed.
    failedFiles.push_back(failedFileOf(failure, text != nullptr ? text : u""));
    untoldFiles.push_back(failedFiles.back());
    noteKindOf(failure);
    if (next != nullptr) next->noteFailedFile(failure, text);
}

void FailedFilesCollector::noteWarning(const char16_t* text) {
    if (text != nullptr && *text != u'\0') warnedFiles.emplace_back(text);
    if (next != nullptr) next->noteWarning(text);
}

void FailedFilesCollector::noteKindOf(const CFail* failure) {
    if (failure != nullptr && failure->kind == FailureKind::outOfMemory) ++lackOfMemory;
}
