#pragma once
// What a file named as a package (.docx, .docm, .xlsx, .xlsm) really is when it does not even begin as
// a zip package: files of other kinds are renamed by mistake far more often than a package is cut to
// nothing, and the user is best helped by being told the kind (a Word 97-2003 document, an Excel
// 97-2003 workbook, RTF, plain text...) rather than that the file is damaged.
#include <string>

#include "foundation/FailureKind.h"

struct FileSpec;

// What the file was found to be: the reason it is told by, and its kind (unknownFormat for a file of
// another kind, damaged for a package that is no kind at all). An empty reason: nothing to tell.
struct ForeignFinding {
    std::u16string reason;
    FailureKind kind = FailureKind::unknownFormat;
};

// Why a file named as a package that no importer takes cannot be converted, found by looking at its first
// bytes: a zip package holds no main part that the importers read; a file of another kind is told as
// that kind; a file that is no kind this knows is damaged (its package incomplete, or cut to nothing).
// A file of any other name is told only when it is a package saved as one XML file (a Word XML document
// saved as one file); empty for any other file not named as a package, or one that cannot be read.
ForeignFinding unreadablePackageReason(const FileSpec& file);
