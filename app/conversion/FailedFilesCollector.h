#pragma once
// The asker a batch of the launcher runs with: every question and message goes on to the launcher's
// asker as it comes, and the line of each failed or refused file is kept as well, so that the batch
// can name its failed files once it has ended instead of interrupting the person between files. Once
// the person has closed the program during the batch (ClosingAfterBatch.h), a failure that would be told
// in a message of its own goes to standard error instead: no one waits for a window.
#include <string>
#include <vector>

#include "app/conversion/FailedFile.h"
#include "engine/task/UserQuestions.h"

class FailedFilesCollector : public UserQuestions {
public:
    // next: where questions, messages and notes go on to; null answers them as no asker does.
    explicit FailedFilesCollector(UserQuestions* next) : next(next) {}

    std::int16_t showConfirmation(std::uint16_t stringId, const char16_t* text, std::int16_t showBox,
                                  std::int16_t* boxState) override;
    std::int16_t showMessage(const CFail* failure, std::uint16_t stringId, std::uint32_t options,
                             const char16_t* text) override;
    void noteFailedFile(const CFail* failure, const char16_t* text) override;
    void noteWarning(const char16_t* text) override;
    bool showsEachNote() const override { return next != nullptr && next->showsEachNote(); }

    // The failed files' lines in the order they failed, those already told in a message of their own
    // (a file converted alone) included.
    const std::vector<FailedFile>& failures() const { return failedFiles; }
    // How many of them failed for lack of memory (FailureKind outOfMemory: the budget passed, most often).
    std::int32_t lackOfMemoryCount() const { return lackOfMemory; }
    // The same without those already told in a message.
    const std::vector<FailedFile>& untoldFailures() const { return untoldFiles; }
    // The lines of the files converted with a warning, in the order they were told.
    const std::vector<std::u16string>& warnings() const { return warnedFiles; }

private:
    UserQuestions* next;
    // Counts a failed file's failure by its kind.
    void noteKindOf(const CFail* failure);

    std::vector<FailedFile> failedFiles;
    std::int32_t lackOfMemory = 0;
    std::vector<FailedFile> untoldFiles;
    std::vector<std::u16string> warnedFiles;
};
