// Reporting a file that could not be converted: a line in the batch's report log, its code in the
// file's result entry and, in a batch that is not quiet (a batch of one file), a message by its code,
// after which the batch ends. In a quiet batch the same text is the file's line on the asker's list of
// failed files, so the person sees which files failed and why without opening a log.
#include <string>

#include "engine/task/CImportTask.h"
#include "engine/task/FileMessageText.h"
#include "engine/task/ReportLog.h"
#include "engine/task/UserQuestions.h"
#include "engine/translators/EmptyFileReason.h"
#include "engine/translators/ForeignContent.h"
#include "engine/translators/ForeignTypes.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/FileSpec.h"
#include "foundation/text/TextFormat.h"

namespace {
constexpr std::uint16_t kFailedLine = 10061;       // "# The file '%s' could not be converted (%d %d@%s)\n"
constexpr std::uint16_t kForeignTypeMessage = 10105;
constexpr std::uint16_t kUnknownFormatMessage = 10107;
constexpr std::uint16_t kInaccessibleMessage = 10109;
constexpr std::uint16_t kFailedMessage = 10111;
constexpr std::uint16_t kRefusedMessage = 10119;        // "Could not convert the file '%h' because %u."
constexpr std::uint16_t kRefusedWithSentence = 30426;   // "Could not convert the file '%h'. %u"
constexpr std::uint16_t kNotOpenedMessage = 30005;      // "The file '%h' was converted, but ... could not be opened."
constexpr std::uint16_t kNotOpenedLine = 30006;
constexpr std::uint16_t kWarnedMessage = 30301;     // "The file '%h' was converted, but %u."
constexpr std::uint16_t kWarnedLine = 30302;        // "# The file '%s' was converted, but %s\n"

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
        return foreignText != nullptr ? kForeignTypeMessage : kUnknownFormatMessage;
    case result::kErrInaccessible:
        return kInaccessibleMessage;
    default:
        return kFailedMessage;
    }
}

std::u16string failureText(const std::u16string& shownName, std::uint16_t messageId, const char* foreignText,
                           const std::u16string& reason) {
    if (messageId == kForeignTypeMessage) return fileMessageText(messageId, shownName, UniFormatValue(foreignText));
    if (messageId == kRefusedMessage) return fileMessageText(messageId, shownName, UniFormatValue(reason.c_str()));
    return fileMessageText(messageId, shownName, UniFormatValue(static_cast<const char16_t*>(nullptr)));
}

// The line of a file refused with a reason: a clause follows "because"; a reason that is a sentence of its
// own (it ends with a full stop) follows the file's name.
std::u16string refusalText(const std::u16string& shownName, const std::u16string& reason) {
    const bool sentence = reason.back() == u'.';
    return fileMessageText(sentence ? kRefusedWithSentence : kRefusedMessage, shownName, UniFormatValue(reason.c_str()));
}

// The log tells what standard error tells, with where the failure was raised; a failure that tells
// nothing (a file cancelled without a reason) is named with its code alone.
void logFailure(CFile& log, const std::u16string& shownName, const CFail& failure, const std::u16string& told) {
    if (told.empty()) {
        printResourceLine(log, kFailedLine, logName(shownName).c_str(), static_cast<int>(failure.error),
                          static_cast<int>(failure.line), unitOf(failure));
    } else {
        logFailedFile(log, told, failure);
    }
}
}  // namespace

void CImportTask::reportFileFailure(const FileSpec& file, const CFail& failure, std::int16_t quiet,
                                    std::int32_t resultIndex) {
    ++task.failedFiles;
    // The reason the failure carries (an importer's, a damaged part's): told in the message and the log
    // beside the code, unit and line.
    std::u16string refusalReason = failure.reason != nullptr ? *failure.reason : std::u16string();
    if (task.resultList != nullptr) {
        if (FileSpec* entry = task.resultList->fileSpecAt(resultIndex)) entry->importResult = failure.error;
    }
    if (failure.error == result::kErrUnknownFormat) {
        if (std::u16string emptyReason = emptyFileReason(file); !emptyReason.empty())
            refusalReason = std::move(emptyReason);
        else if (std::u16string packageReason = unreadablePackageReason(file); !packageReason.empty())
            refusalReason = std::move(packageReason);
    }
    const std::u16string shownName = shownNameOf(file);
    const char* foreignText = failure.error == result::kErrUnknownFormat ? foreignTypeText(file.name) : nullptr;
    const std::uint16_t plainMessage = messageFor(failure.error, foreignText);
    const bool toldWithReason = !refusalReason.empty() && plainMessage != 0;
    const std::uint16_t messageId = toldWithReason ? kRefusedMessage : plainMessage;
    std::u16string told;
    if (messageId != 0) {
        told = failureText(shownName, messageId, foreignText, refusalReason);
    } else if (failure.error == result::kErrCancelled && !refusalReason.empty()) {
        // Refused with its reason (a protected document): the file is named before it, alone as in a batch.
        told = refusalText(shownName, refusalReason);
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
        if (!told.empty()) reportFailure(task.asker, &failure, kRefusedWithSentence, kErrorIcon, told.c_str());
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
        printResourceLine(*task.reportLog, kNotOpenedLine, logName(shownName).c_str(), static_cast<int>(failure.error),
                          static_cast<int>(failure.line), unitOf(failure));
    }
    const std::u16string text =
        fileMessageText(kNotOpenedMessage, shownName, UniFormatValue(static_cast<const char16_t*>(nullptr)));
    if (task.quiet != 1) {
        reportFailure(task.asker, &failure, kNotOpenedMessage, kErrorIcon, text.c_str());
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
        printResourceLine(*task.reportLog, kWarnedLine, logName(shownName).c_str(), logText(warning).c_str());
    }
    if (task.asker == nullptr) return;
    const std::u16string text = fileMessageText(kWarnedMessage, shownName, UniFormatValue(warning.c_str()));
    if (contentLost) task.asker->noteFailedFile(nullptr, text.c_str());
    else task.asker->noteWarning(text.c_str());
}

void CImportTask::keepWarnings(const FileWarnings* warnings) {
    fileWarnings.clear();
    if (warnings != nullptr) fileWarnings.addAll(*warnings);
}

void CImportTask::addWarnings(const FileWarnings& warnings) {
    fileWarnings.addAll(warnings);
}
