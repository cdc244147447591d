#pragma once
// A file a batch could not convert, as every place that tells it has it: the sentence the person reads
// (a message, standard error, the summary), and the kind and reason the failure was raised with, carried
// whole from where it was found, so that the report tells them without parsing the sentence and nothing
// asks the file again.
#include <string>
#include <vector>

#include "foundation/FailureKind.h"

class CFail;

struct FailedFile {
    std::u16string told;    // "Could not convert the file 'a.docx' because it is damaged: ..."
    FailureKind kind = FailureKind::unspecified;
    std::u16string reason;  // why alone, without the file's name; empty where the sentence says no more
    std::u16string detail;  // where it was raised, "error 22 at BL_XLML(imp):245"; empty where not known
};

// The failed file told by the sentence, with the failure's kind, reason and detail (none without one).
FailedFile failedFileOf(const CFail* failure, std::u16string told);
// The sentences of the failed files, in their order, as the summary and the windows name them.
std::vector<std::u16string> toldLines(const std::vector<FailedFile>& files);
