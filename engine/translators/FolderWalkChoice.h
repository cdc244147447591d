#pragma once
// Which files a folder walk converts. A folder holds more than documents: the outputs of an earlier
// conversion, PDFs, read-me texts. A walk converts the files an importer takes and passes over the rest,
// which are no failures. A file whose name claims a kind the program reads (a .docx, a .cwk) is still
// converted, so that a damaged or mislabelled one fails with its reason instead of going unnoticed.
#include "foundation/files/FileSpec.h"

class CTranslator;

enum class WalkedFileChoice { convert, passOver };

// The choice for a file met in a walk. An importer that refuses the file with a reason of its own claims
// it: the file is converted, to fail with that reason. Without importers every file is converted.
WalkedFileChoice chooseWalkedFile(CTranslator* importers, const FileSpec& file);

// Whether the file's extension names a kind the importers read (.docx, .docm, .xlsx, .xlsm, .cwk).
bool nameClaimsReadKind(const PascalWString& fileName);
