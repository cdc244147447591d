#pragma once
// What a file's name says of its kind: the text after its last '.', which the translators look at when
// the file's contents cannot tell (a file no importer takes, a package that lost its main part).
#include <optional>
#include <span>
#include <string>

#include "foundation/text/PascalWString.h"

// True when the name's extension is one of the extensions (written in lower case), its ASCII letters
// in either case. The name is looked at as WINDOWS-1252 text: a character that has no form there is
// left out.
bool hasExtensionAmong(const PascalWString& fileName, std::span<const char* const> extensions);

// The name's extension as WINDOWS-1252 text; no value for a name without a '.'.
std::optional<std::string> fileNameExtension(const PascalWString& fileName);
