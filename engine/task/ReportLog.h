#pragma once
// Lines of a batch's report log, and the time stamp its first line carries.
#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "foundation/CFail.h"
#include "foundation/files/CFile.h"

// Formats the UI string with the values by the printf conventions, ends it and each line feed in it with
// "\r\n" (a string's own final line feed is its end) and writes the line at the end of the log, whole however long its values are. A line that cannot be written is let go: the log never stops a conversion.
// The id is an unsigned int, not a 16-bit type: the last named parameter before "..." must not be one that
// undergoes promotion, or va_start is undefined.
void printResourceLine(CFile& log, unsigned stringId, ...);
// The bytes printResourceLine writes for the UI string and its values, "\r\n" included; empty when memory
// runs short.
std::string resourceLineText(unsigned stringId, ...);

// The batch's first line: the local time, " - conversion Started...".
void logBatchStart(CFile& log);

// A failed file's line: the sentence standard error tells (its last full stop left out) followed by the
// failure's code, line and unit, "# Could not convert the file 'a.docx' because ... (32003 95@BEngineImp)".
void logFailedFile(CFile& log, std::u16string_view told, const CFail& failure);

// An output's line as it is written: "<- Writing 'a.rtf' (RTF)", or where its name is not its input's
// (OutputOrigin.h), "<- Writing 'a1.rtf' (from 'a.xml') (RTF)". Both names are shown names; an empty
// input is the output named as expected.
void logWrittenOutput(CFile& log, std::u16string_view shownOutput, std::u16string_view shownInput,
                      const char* formatName);

// Text as the log holds it: UTF-8, whole, on one line (a line break in it becomes a space). Any byte
// that is not UTF-8 (kept as U+DC80..U+DCFF) becomes U+FFFD, so the log stays valid UTF-8.
std::string logText(std::u16string_view text);
// A file or folder name as the log holds it: shown as every message shows a name (ShownFileName.h).
std::string logName(std::u16string_view name);

// The local time in the standard ctime form, "Wed Jun  3 09:05:07 2009\n", with English day and
// month names whatever the locale.
std::string ctimeText(const std::tm& time);
