#include "import/PackageIdentity.h"

#include <memory>
#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/files/CFile.h"
#include "foundation/language/UIStrings.h"
#include "import/docx/PartDocument.h"
#include "package/CRelationshipsTable.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"

namespace {
constexpr std::uint16_t kIncompletePackageText = 30002;  // "it is damaged: its package is incomplete ..."
}  // namespace

void identifyPackage(const PascalWString& name, const PascalWString& folder, const PackageMainPart& mainPart,
                     const char* unit) {
    const std::unique_ptr<CFile> item(new (std::nothrow) CFile(name, folder, kAnyFileCode, kAnyFileCode, 1, 0,
                                                               kGenericRead, kGenericRead));
    throwIfNull(item.get(), __LINE__, unit);
    CRelationshipsTable probe;
    const bool isFolder = item->isFolder();
    const std::int16_t opened =
        failureCode([&] { probe.openPackage(&name, &folder, mainPart.partFolder, isFolder ? 1 : 0); });
    if (opened == result::kOutOfMemory && !isFolder) refuseDamagedPackage(__LINE__, unit);
    throwIfError(opened, __LINE__, unit);
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t code = probe.parsePart(mainPart.path, &parsed, &root);
    if (partStateOf(code) == PartState::damaged) refuseDamagedMainPart(code, mainPart.path, __LINE__, unit);
    if (code != 0) throwFail(code, __LINE__, unit);
    const PartDocument part(parsed);
    if (!xmlIsElement(root, mainPart.rootPrefix, mainPart.rootName)) throwFail(result::kErrInaccessible, __LINE__, unit);
}

void refuseDamagedPackage(std::int32_t line, const char* unit) {
    char16_t text[kLoadStringSize];
    throwFailWithReason(result::kErrInaccessible, line, unit, loadUniText(text, kIncompletePackageText));
}

void refuseDamagedMainPart(std::int16_t code, const std::string& part, std::int32_t line, const char* unit) {
    throwFailWithReason(result::kErrInaccessible, line, unit, damagedPartReason(code, part));
}
