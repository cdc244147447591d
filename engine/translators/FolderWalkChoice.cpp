#include "engine/translators/FolderWalkChoice.h"

#include "engine/translators/CTranslator.h"
#include "engine/translators/FileNameExtension.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/memory/Memory.h"

namespace {
// The extensions of the packages and documents the importers read. A .xml is not among them: XML of any
// other kind is common in a folder, and only Word 2003 XML is read.
constexpr const char* kReadKindExtensions[] = {"docx", "docm", "xlsx", "xlsm", "cwk"};
}  // namespace

bool nameClaimsReadKind(const PascalWString& fileName) {
    return hasExtensionAmong(fileName, kReadKindExtensions);
}

WalkedFileChoice chooseWalkedFile(CTranslator* importers, const FileSpec& file) {
    if (importers == nullptr || nameClaimsReadKind(file.name)) return WalkedFileChoice::convert;
    char16_t* refusal = nullptr;
    const std::int16_t code = failureCode([&] { importers->detect(-1, 0, file.name, file.folder, &refusal); });
    freeMemory(refusal);
    return code == result::kErrUnknownFormat ? WalkedFileChoice::passOver : WalkedFileChoice::convert;
}
