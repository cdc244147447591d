#pragma once
// Why a file that no importer recognised cannot be converted, told by its extension: the old Word
// format, a disk image, an application, a PDF and so on.
#include <cstdint>

#include "foundation/text/PascalWString.h"

// The explanation for the file's extension (the text after its last '.', compared ignoring case) as
// 8-bit text in a buffer the next call overwrites, or null when the extension is not a known one.
const char* foreignTypeText(const PascalWString& fileName);

struct FileSpec;

// Why a file named as a package (.docx, .docm, .xlsx, .xlsm) that no importer takes cannot be converted,
// as a string id, found by looking at it: a file that does not even begin as a zip package is damaged
// (cut to nothing, or overwritten), never a file of another kind; a zip package holds no main part that
// the importers read. 0 for a file not named as a package, or one that cannot be read.
std::uint16_t unreadablePackageReason(const FileSpec& file);
