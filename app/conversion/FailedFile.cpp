#include "app/conversion/FailedFile.h"

#include "app/FailureReport.h"
#include "foundation/CFail.h"

FailedFile failedFileOf(const CFail* failure, std::u16string told) {
    FailedFile file;
    file.told = std::move(told);
    if (failure == nullptr) return file;
    file.kind = failure->kind;
    if (failure->reason != nullptr) file.reason = *failure->reason;
    // A file that converted but left content out was raised by nothing: it has no place to tell.
    if (failure->error != result::kSuccess) file.detail = failureDetailText(*failure);
    return file;
}

std::vector<std::u16string> toldLines(const std::vector<FailedFile>& files) {
    std::vector<std::u16string> lines;
    lines.reserve(files.size());
    for (const FailedFile& file : files) lines.push_back(file.told);
    return lines;
}
