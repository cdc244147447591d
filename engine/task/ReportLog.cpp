#include "engine/task/ReportLog.h"

#include <cstdarg>
#include <new>
#include <optional>

#include "foundation/Clock.h"
#include "foundation/FailureCode.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/ShownFileName.h"
#include "foundation/text/TextFormat.h"
#include "platform/process/StopWatchdog.h"
#include "resources/UIStringIds.h"

namespace {
const char* const kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// One line ending throughout the log, the CR LF that printLine ends each line with: a UI string's own
// line feeds (the end of its line, a blank line after it, the one ctime's text ends with) become it.
std::string withLogLineEndings(const std::string& text) {
    const std::string_view line = text.ends_with('\n') ? std::string_view(text).substr(0, text.size() - 1) : text;
    std::string ended;
    for (const char c : line) {
        if (c == '\n') {
            ended += "\r\n";
        } else if (c != '\r') {
            ended += c;
        }
    }
    return ended;
}

// The UI string formatted with the values, in the log's line endings; nothing when memory runs short.
std::optional<std::string> formattedResource(unsigned stringId, va_list values) {
    char format[kLoadStringSize + 1];
    loadTextInto(format, sizeof format, static_cast<std::uint16_t>(stringId));
    try {
        return withLogLineEndings(formatToStringV(format, values));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
}  // namespace

void printResourceLine(CFile& log, unsigned stringId, ...) {
    va_list values;
    va_start(values, stringId);
    const std::optional<std::string> line = formattedResource(stringId, values);
    va_end(values);
    if (!line) return;
    // The batch's last resort leaves a log alone while a line goes into it.
    const platform::LogBeingWritten writing;
    failureCode([&] { return log.printLine("%s", line->c_str()); });
}

std::string resourceLineText(unsigned stringId, ...) {
    va_list values;
    va_start(values, stringId);
    const std::optional<std::string> line = formattedResource(stringId, values);
    va_end(values);
    if (!line) return {};
    try {
        return *line + "\r\n";
    } catch (const std::bad_alloc&) {
        return {};
    }
}

void logBatchStart(CFile& log) {
    printResourceLine(log, uistring::kConversionStartedLogLine, ctimeText(*currentLocalTime()).c_str());
}

void logFailedFile(CFile& log, std::u16string_view told, const CFail& failure) {
    // The place follows the text as a clause of its last sentence.
    const std::u16string_view sentence = told.ends_with(u'.') ? told.substr(0, told.size() - 1) : told;
    printResourceLine(log, uistring::kFailureSentenceLogLine, logText(sentence).c_str(),
                      static_cast<int>(failure.error), static_cast<int>(failure.line),
                      failure.fileName != nullptr ? failure.fileName : "");
}

void logWrittenOutput(CFile& log, std::u16string_view shownOutput, std::u16string_view shownInput,
                      const char* formatName) {
    if (shownInput.empty()) {
        printResourceLine(log, uistring::kWritingLogLine, logName(shownOutput).c_str(), formatName);
        return;
    }
    printResourceLine(log, uistring::kWritingFromInputLogLine, logName(shownOutput).c_str(),
                      logName(shownInput).c_str(), formatName);
}

std::string logText(std::u16string_view text) {
    std::u16string units(text);
    for (char16_t& unit : units) {
        if (unit >= 0xDC80 && unit <= 0xDCFF) unit = 0xFFFD;
        if (unit == u'\n' || unit == u'\r') unit = u' ';
    }
    return utf16ToUtf8String(units);
}

std::string logName(std::u16string_view name) {
    return utf16ToUtf8String(shownFileName(name));
}

std::string ctimeText(const std::tm& time) {
    const char* day = time.tm_wday >= 0 && time.tm_wday < 7 ? kDays[time.tm_wday] : "???";
    const char* month = time.tm_mon >= 0 && time.tm_mon < 12 ? kMonths[time.tm_mon] : "???";
    return formatToString("%s %s %2d %02d:%02d:%02d %d\n", day, month, time.tm_mday, time.tm_hour, time.tm_min,
                          time.tm_sec, time.tm_year + 1900);
}
