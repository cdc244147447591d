#pragma once
// A message in the form a terminal shows it, and where a message goes that no window can show (before the
// display is ready, after the windows are gone): standard error. Its text comes first, a line each; its
// detail line (where a failure was raised, "error 22 at BEngine:3") follows only where VOSTRANDIMEKO_DEBUG
// asks for it (DebugVariable.h).
#include <cstdio>
#include <string>

// The text as lines for a terminal: carriage returns become line ends, and the line ends at its end
// are dropped.
std::string terminalText(const char16_t* text);

void writeMessageLines(std::FILE* stream, const char16_t* text, const char16_t* detailText);
void writeToStandardError(const char16_t* text, const char16_t* detailText);
