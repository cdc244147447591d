#pragma once
// Why a package without its main part is damaged: the part is named, and whether the package's own
// relationships name it or it was looked for where such a part conventionally lies.
#include <string>

#include "import/MainPartKind.h"
#include "package/PackageParts.h"

std::u16string missingMainPartReason(MainPartKind kind, const MainPartName& name);
