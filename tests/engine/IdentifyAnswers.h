#pragma once
// What a scripted importer answers to the identify requests: it takes the file, or it is not the
// importer for it.
#include "engine/translators/TranslatorRequest.h"
#include "tests/support/ScriptedImporter.h"

namespace enginetest {

inline const testsupport::ImporterAnswer kAccept{};
inline const testsupport::ImporterAnswer kRefuse{-1, u"", result::kErrInaccessible, u"", -1, -1};

}  // namespace enginetest
