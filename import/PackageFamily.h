#pragma once
// Whether a package whose main part is missing is still a document of a kind: a .docx or .xlsx that lost
// its main part is a damaged document of its kind, to be told so by its own importer, never "a format
// the program does not read". The package says what its main part was meant to be where its content
// types ("[Content_Types].xml") give the part's type; where they give none, the file's extension does,
// unless the package holds the other kind's main part where it conventionally lies (a workbook in a
// file named .docx is the spreadsheet importer's).
#include <string>

#include "foundation/text/PascalWString.h"
#include "import/MainPartLookup.h"

class CRelationshipsTable;

bool isPackageOfKind(CRelationshipsTable& package, const PascalWString& fileName, const std::string& mainPart,
                     MainPartKind kind);
