/*
 * Formats the lines about files left unconverted and prints them at the end of the program. The
 * error text ends its lines with a bare newline, the log text marks them with "# " and ends them
 * with a carriage return and newline.
 */
#include "app/requests/FilesLeftNotice.h"

#include <cstdio>

#include "engine/task/ReportLog.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/process/StopWatchdog.h"

std::string filesLeftLogLine(std::u16string_view line) {
    return "# " + logText(line);
}

std::string filesLeftErrorText(const std::vector<std::u16string>& lines) {
    std::string text;
    for (const std::u16string& line : lines) text += utf16ToUtf8String(line) + '\n';
    return text;
}

std::string filesLeftLogText(const std::vector<std::u16string>& lines) {
    std::string text;
    for (const std::u16string& line : lines) text += filesLeftLogLine(line) + "\r\n";
    return text;
}

bool tellFilesLeftUnconverted(const std::vector<std::u16string>& lines) {
    for (const std::u16string& line : lines) std::fprintf(stderr, "%s\n", utf16ToUtf8String(line).c_str());
    // The lines are out before the prepared notice is emptied below.
    std::fflush(stderr);
    // The service thread has ended: this thread alone prepares the notice now.
    if (!lines.empty()) platform::prepareFilesLeftNotice("", "");
    return !lines.empty();
}
