#pragma once
// The one way a file or folder name is shown in a message: on standard error and output, in the log,
// and in the windows' texts ('%h' in a UI string). A name may hold what no line of text should: a line
// break, a tab, other control characters, characters that reorder the text around them, and bytes that
// are not UTF-8 (kept as U+DC80..U+DCFF, platform/files/FileName.h). Each is shown escaped, the same
// way everywhere, so that a message stays one line and a script can match what it reads:
//   - a byte that is not UTF-8, and a control character below U+0080: "\xNN" (the byte's value, hex);
//   - line feed, carriage return and tab: "\n", "\r", "\t";
//   - any other character that is not shown (C1 controls, line and paragraph separators, direction
//     marks and overrides, a lone surrogate): "\uXXXX".
// Every other character is shown as it is, a backslash included. Only the message changes: the file
// itself keeps its name, and an output named after it takes the original bytes.
#include <string>
#include <string_view>

std::u16string shownFileName(std::u16string_view name);
// A path held as the system's bytes, shown so, in UTF-8 for a line of the command line's own.
std::string shownPathBytes(std::string_view pathBytes);
