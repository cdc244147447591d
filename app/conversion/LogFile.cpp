#include "app/conversion/LogFile.h"

#include <new>

#include "foundation/FailureCode.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/process/SystemError.h"

namespace {
constexpr std::uint16_t kLogFileNameFormat = 10002;
constexpr std::u16string_view kLogExtension = u".log";
// Far more batches than can start in one second; it only bounds the search in a folder that answers
// "taken" to every name.
constexpr std::int32_t kLastLogNumber = 9999;
}  // namespace

std::u16string logFileName(const std::tm& time, std::int32_t number) {
    char format[kLoadStringSize];
    loadText(format, kLogFileNameFormat);
    char name[64];
    formatString(name, format, time.tm_year + 1900, time.tm_mon + 1, time.tm_mday, time.tm_hour, time.tm_min,
                 time.tm_sec);
    std::u16string text = utf8ToUtf16String(name);
    if (number > 0) {
        const std::size_t at = text.ends_with(kLogExtension) ? text.size() - kLogExtension.size() : text.size();
        text.insert(at, utf8ToUtf16String(std::to_string(number)));
    }
    return text;
}

ClaimedLog claimLogFile(const PascalWString& folder, const std::tm& time) {
    for (std::int32_t number = 0; number <= kLastLogNumber; ++number) {
        const std::u16string name = logFileName(time, number);
        if (!fitsInPascal(static_cast<std::int32_t>(name.size()))) return {nullptr, result::kNameTooLong};
        auto* log = new (std::nothrow) CFile(makePascal(name), folder, fourCharCode("TEXT"), fourCharCode("ttxt"), 0, 0,
                                             kGenericRead | kGenericWrite, 0);
        if (log == nullptr) return {nullptr, result::kOutOfMemory};
        // Created only where nothing stands: a name another batch took answers "exists".
        std::int16_t code = log->create(0);
        if (code == platform::error::kFileExists) {
            delete log;
            continue;
        }
        if (code == result::kSuccess) {
            code = log->open();
            if (code == result::kSuccess) return {log, result::kSuccess};
            log->remove();
        }
        delete log;
        return {nullptr, code};
    }
    return {nullptr, platform::error::kFileExists};
}
