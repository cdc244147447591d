#include "app/conversion/LogFile.h"

#include <new>

#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/FileFailureCause.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/process/SystemError.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::u16string_view kLogExtension = u".log";
// Far more batches than can start in one second; it only bounds the search in a folder that answers
// "taken" to every name.
constexpr std::int32_t kLastLogNumber = 9999;

// The names of the logs of batches started at that time: the time's name, then a number joined to it.
struct LogNames {
    std::u16string stem;
    std::u16string extension;
    NumberedNamePattern pattern() const { return {stem, extension, 0, kLastLogNumber}; }
};

LogNames logNamesAt(const std::tm& time) {
    char format[kLoadStringSize];
    loadText(format, uistring::kLogFileNameFormat);
    char name[64];
    formatString(name, format, time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
                 time.tm_sec);
    LogNames names{utf8ToUtf16String(name), {}};
    if (names.stem.ends_with(kLogExtension)) {
        names.stem.resize(names.stem.size() - kLogExtension.size());
        names.extension = kLogExtension;
    }
    return names;
}
}  // namespace

std::int16_t BatchLogFile::write(const void* buffer, std::int32_t count, std::int16_t origin, std::int32_t offset) {
    const std::int16_t code = CFile::write(buffer, count, origin, offset);
    if (code != result::kSuccess && failedWrite == 0) {
        failedWrite = code;
        failureCode([&] { failureCause = fileFailureCause(code, FileAccess::writing); });
    }
    return code;
}

std::u16string logFileName(const std::tm& time, std::int32_t number) {
    return numberedName(logNamesAt(time).pattern(), number);
}

ClaimedLog claimLogFile(const PascalWString& folder, const std::tm& time) {
    const LogNames names = logNamesAt(time);
    // Created only where nothing stands: a name another batch took is passed over.
    const FreeNameTaken taken = createFirstFreeName(folder, names.pattern());
    if (taken.code != result::kSuccess) return {nullptr, taken.code};
    auto* log = new (std::nothrow) BatchLogFile(taken.name, folder, fourCharCode("TEXT"), fourCharCode("ttxt"), 0, 0,
                                         kGenericRead | kGenericWrite, 0);
    if (log == nullptr) {
        platform::deleteFile(taken.path);
        return {nullptr, result::kOutOfMemory};
    }
    const std::int16_t code = log->open();
    if (code == result::kSuccess) return {log, result::kSuccess};
    delete log;
    platform::deleteFile(taken.path);
    return {nullptr, code};
}
