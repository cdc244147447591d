// Reporting a file that could not be converted: a line in the batch's report log, its code in the
// file's result entry and, in a batch that is not quiet (a batch of one file), a message by its code,
// after which the batch ends. In a quiet batch the same text is the file's line on the asker's list of
// failed files, so the person sees which files failed and why without opening a log.
#include <string>

#include "engine/task/CImportTask.h"
#include "engine/task/FileMessageText.h"
#include "engine/task/ReportLog.h"
#include "engine/task/UserQuestions.h"
#include "engine/translators/ForeignTypes.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/TextFormat.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::uint32_t kErrorIcon = 1;

const char* unitOf(const CFail& failure) {
    return failure.fileName != nullptr ? failure.fileName : "";
}

// The message for the failure's code, or 0 for a code that shows nothing.
std::uint16_t messageFor(std::int16_t code, const char* foreignText) {
    switch (code) {
    case result::kErrCancelled:
    case result::kStopQuietly:
        return 0;
    case result::kErrUnknownFormat:
        return foreignText != nullptr ? uistring::kForeignTypeMessage : uistring::kUnknownFormatMessage;
    case result::kErrInaccessible:
        return uistring::kInaccessibleMessage;
    default:
        return uistring::kFileFailedMessage;
    }
}

// Why the file failed, in words alone, without its name: the reason it was raised with, else what its
// code says (a foreign extension, a format not read, a file in use); empty where nothing more is known.
std::u16string reasonOf(const CFail& failure, const char* foreignText) {
    if (failure.reason != nullptr && !failure.reason->empty()) return *failure.reason;
    if (failure.error == result::kErrUnknownFormat && foreignText != nullptr) return formatUniToString(u"%s", foreignText);
    if (failure.error == result::kErrUnknownFormat) return formatUniResourceToString(uistring::kUnknownFormatReason);
    if (failure.error == result::kErrInaccessible) return formatUniResourceToString(uistring::kInaccessibleReason);
    return {};
}

// The failure as it is told: with its reason alone, and a stop of no other kind as a stop.
CFail toldFailure(const CFail& raised, const std::u16string& reason) {
    const FailureKind kind =
        raised.kind == FailureKind::unspecified && raised.error == result::kStopQuietly ? FailureKind::stopped : raised.kind;
    if (reason.empty()) {
        CFail told(raised);
        told.kind = kind;
        return told;
    }
    return failureOfKind(raised.error, kind, raised.line, raised.fileName, reason);
}

// The line of a file refused with a reason: a clause follows "because"; a reason that is a sentence of its
// own (it ends with a full stop) follows the file's name.
std::u16string refusalText(const std::u16string& shownName, const std::u16string& reason) {
    const bool sentence = reason.back() == u'.';
    return fileMessageText(sentence ? uistring::kFileRefusedWithSentence : uistring::kFileRefusedMessage, shownName,
                           UniFormatValue(reason.c_str()));
}

// The log tells what standard error tells, with where the failure was raised; a failure that tells
// nothing (a file cancelled without a reason) is named with its code alone.
void logFailure(CFile& log, const std::u16string& shownName, const CFail& failure, const std::u16string& told) {
    if (told.empty()) {
        printResourceLine(log, uistring::kFileFailedLogLine, logName(shownName).c_str(),
                          static_cast<int>(failure.error), static_cast<int>(failure.line), unitOf(failure));
    } else {
        logFailedFile(log, told, failure);
    }
}
}  // namespace

void CImportTask::reportFileFailure(const FileSpec& file, const CFail& raised, std::int16_t quiet,
                                    std::int32_t resultIndex) {
    ++task.failedFiles;
    if (task.resultList != nullptr) {
        if (FileSpec* entry = task.resultList->fileSpecAt(resultIndex)) entry->importResult = raised.error;
    }
    const std::u16string shownName = shownNameOf(file);
    const char* foreignText = raised.error == result::kErrUnknownFormat ? foreignTypeText(file.name) : nullptr;
    // The reason and the kind the failure was raised with go on whole to the message, the log and the
    // batch's account: nothing here asks the file again.
    const std::u16string reason = reasonOf(raised, foreignText);
    const CFail failure = toldFailure(raised, reason);
    const std::uint16_t plainMessage = messageFor(failure.error, foreignText);
    const bool raisedWithReason = raised.reason != nullptr && !raised.reason->empty();
    const std::uint16_t messageId =
        raisedWithReason && plainMessage != 0 ? uistring::kFileRefusedMessage : plainMessage;
    std::u16string told;
    // The sentence is built from the reason the report tells ("... because <reason>."), the same words a
    // message of the code's own has, so the two never part.
    if (messageId != 0) {
        told = reason.empty()
                   ? fileMessageText(messageId, shownName, UniFormatValue(static_cast<const char16_t*>(nullptr)))
                   : fileMessageText(uistring::kFileRefusedMessage, shownName, UniFormatValue(reason.c_str()));
    } else if (failure.error == result::kErrCancelled && !reason.empty()) {
        // Refused with its reason (a protected document): the file is named before it, alone as in a batch.
        told = refusalText(shownName, reason);
    }
    // A file that Stop interrupted is told with the stop, among the files it left (BatchStopLog.cpp).
    const bool stopped = failure.error == result::kStopQuietly && stopHeard();
    if (failure.error == result::kStopQuietly) {
        fileInterrupted = true;
        interruptedName = shownName;
    }
    if (task.reportLog != nullptr && !stopped) logFailure(*task.reportLog, shownName, failure, told);
    if (quiet == 1) {
        if (failure.error == result::kStopQuietly) throwFail(result::kStopQuietly, __LINE__, unit::kEngine);
        if (task.asker != nullptr && !told.empty()) task.asker->noteFailedFile(&failure, told.c_str());
        return;
    }
    // A file refused with its reason (a protected document) is named as in a batch; one cancelled without
    // a word (its user chose another program for it) shows nothing more.
    if (failure.error == result::kErrCancelled) {
        if (!told.empty())
            reportFailure(task.asker, &failure, uistring::kFileRefusedWithSentence, kErrorIcon, told.c_str());
        return;
    }
    // The batch ends with this file's failure, whatever comes while its message waits.
    endedByFailedFile = failure.error != result::kStopQuietly;
    if (messageId != 0) reportFailure(task.asker, &failure, messageId, kErrorIcon, told.c_str());
    throwFail(result::kStopQuietly, __LINE__, unit::kEngine);
}

// The converted file stays converted: the message says so rather than that the conversion failed, and
// in a quiet batch its line is a warning, not a failed file's.
void CImportTask::reportOpenFailure(const FileSpec& file, const CFail& failure) {
    const std::u16string shownName = shownNameOf(file);
    if (task.reportLog != nullptr) {
        printResourceLine(*task.reportLog, uistring::kConvertedNotOpenedLogLine, logName(shownName).c_str(),
                          static_cast<int>(failure.error), static_cast<int>(failure.line), unitOf(failure));
    }
    const std::u16string text = fileMessageText(uistring::kConvertedNotOpenedMessage, shownName,
                                                UniFormatValue(static_cast<const char16_t*>(nullptr)));
    if (task.quiet != 1) {
        reportFailure(task.asker, &failure, uistring::kConvertedNotOpenedMessage, kErrorIcon, text.c_str());
    } else if (task.asker != nullptr) {
        task.asker->noteWarning(text.c_str());
    }
}

// The file is converted and stays so: its warning (its lines, "; " between them) is one line on the
// asker's list and in the log, and the batch counts it and each kind of warning it carried. A warning of
// content left out (losesContent) makes it a failed file as well.
void CImportTask::reportFileWarning(const FileSpec& file) {
    ++task.warnedFiles;
    bool contentLost = false;
    for (const WarningKindRow& row : kWarningKinds) {
        if (!fileWarnings.has(row.kind)) continue;
        ++task.warnedFilesOfKind[indexOf(row.kind)];
        contentLost = contentLost || losesContent(row.kind);
    }
    // What could be read is written, but the file lost content: it counts among the failed files, and
    // its line stands among theirs.
    if (contentLost) ++task.failedFiles;
    const std::u16string warning = fileWarnings.told();
    const std::u16string shownName = shownNameOf(file);
    if (task.reportLog != nullptr) {
        printResourceLine(*task.reportLog, uistring::kFileWarnedLogLine, logName(shownName).c_str(),
                          logText(warning).c_str());
    }
    if (task.asker == nullptr) return;
    const std::u16string text =
        fileMessageText(uistring::kFileWarnedMessage, shownName, UniFormatValue(warning.c_str()));
    if (contentLost) {
        const CFail lost = failureOfKind(result::kSuccess, FailureKind::contentLeftOut, 0, nullptr, warning);
        task.asker->noteFailedFile(&lost, text.c_str());
    }
    else task.asker->noteWarning(text.c_str());
}

void CImportTask::keepWarnings(const FileWarnings* warnings) {
    fileWarnings.clear();
    if (warnings != nullptr) fileWarnings.addAll(*warnings);
}

void CImportTask::addWarnings(const FileWarnings& warnings) {
    fileWarnings.addAll(warnings);
}
