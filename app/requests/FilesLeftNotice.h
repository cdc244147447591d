#pragma once
// The end of a program that serves later starts: the files they handed over that it ends without
// converting (a signal, Exit, the last window closed while they waited behind a modal window or a
// batch) are told on standard error, a line each, and the program's status then says a file failed.
#include <string>
#include <string_view>
#include <vector>

// A told line as a log holds it, without its line ending: "# '/a/b.docx' was handed over ...".
std::string filesLeftLogLine(std::u16string_view line);
// The lines for the last resort (platform/process/StopWatchdog.h): for standard error and for the log,
// each line ended as there.
std::string filesLeftErrorText(const std::vector<std::u16string>& lines);
std::string filesLeftLogText(const std::vector<std::u16string>& lines);

// After the server stopped: tells the files left, its lines (CDDEServer::filesLeftLines, DDEServer.h), and
// forgets the last resort's notice of them, now told. Answers whether any was left.
bool tellFilesLeftUnconverted(const std::vector<std::u16string>& lines);
