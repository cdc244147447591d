#include "import/PackageIdentity.h"

#include <memory>
#include <new>

#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/files/CFile.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "import/MainPartLookup.h"
#include "import/PackageFamily.h"
#include "package/PackageParts.h"
#include "package/CRelationshipsTable.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlRootName.h"
#include "resources/UIStringIds.h"

namespace {

// Detection has seen the zip signature: a package that cannot be opened past it (no zip directory, a
// file that cannot be read) is told by what its reader found, in its words; a failure that tells nothing
// of the file (a lack of memory) passes on as it is.
void openProbe(CRelationshipsTable& probe, const PascalWString& name, const PascalWString& folder,
               const PackageMainPart& mainPart, bool isFolder, const char* unit) {
    try {
        raisingOutOfMemory(__LINE__, unit, [&] { probe.openPackage(&name, &folder, mainPart.partFolder, isFolder ? 1 : 0); });
    } catch (const CFail& failure) {
        if (failure.kind == FailureKind::outOfMemory) throw;
        const bool toldByTheFile = isDamageKind(failure.kind) || failure.kind == FailureKind::unreadable;
        if (isFolder || !toldByTheFile || failure.reason == nullptr) throwFail(failure.error, __LINE__, unit);
        throwFailOfKind(result::kErrInaccessible, failure.kind, __LINE__, unit, *failure.reason);
    }
}

// The main part, or a refusal. Damage, told with its reason, ends detection; so does a missing main
// part in a package of this importer's kind (PackageFamily.h). A missing main part in any other package
// is not this importer's.
MainPart mainPartOf(CRelationshipsTable& probe, const PascalWString& name, const PackageMainPart& mainPart,
                    const char* unit) {
    try {
        return findMainPart(probe, mainPart.conventionalPath, mainPart.kind, MainPartParse::rootOnly, unit);
    } catch (const CFail& failure) {
        if (failure.reason == nullptr) throw;
        const PartState state = partStateOf(failure.error);
        const bool ours = state == PartState::damaged ||
                          (state == PartState::missing &&
                           isPackageOfKind(probe, name, mainPartName(probe, mainPart.conventionalPath).path, mainPart.kind));
        // Another importer's package: refused without the reason, which would end detection.
        if (!ours) throwFail(failure.error, __LINE__, unit);
        throwFailOfKind(result::kErrInaccessible, failure.kind, __LINE__, unit, *failure.reason);
    }
}

// A main part whose root is another element: a package of this importer's kind is damaged, told with the
// root found; any other package is another importer's, refused without a reason.
[[noreturn]] void refuseForeignRoot(CRelationshipsTable& probe, const PascalWString& name,
                                    const PackageMainPart& mainPart, const MainPart& found, const char* unit) {
    if (found.root == nullptr || !isPackageOfKind(probe, name, found.path, mainPart.kind))
        throwFail(result::kErrInaccessible, __LINE__, unit);
    const auto text = [](const xmlChar* value) { return value != nullptr ? reinterpret_cast<const char*>(value) : ""; };
    const xmlNs* space = found.root->ns;
    const std::string root = shownRootName(space != nullptr ? text(space->prefix) : "", text(found.root->name),
                                           space != nullptr ? text(space->href) : "");
    const std::uint16_t reason = mainPart.kind == MainPartKind::workbook ? uistring::kForeignRootWorkbookReason
                                                                         : uistring::kForeignRootDocumentReason;
    throwFailOfKind(result::kErrInaccessible, FailureKind::damaged, __LINE__, unit,
                    formatUniResourceToString(reason, found.path.c_str(), root.c_str()));
}

}  // namespace

void identifyPackage(const PascalWString& name, const PascalWString& folder, const PackageMainPart& mainPart,
                     const char* unit) {
    const std::unique_ptr<CFile> item(new (std::nothrow) CFile(name, folder, kAnyFileCode, kAnyFileCode, 1, 0,
                                                               kGenericRead, kGenericRead));
    throwIfNull(item.get(), __LINE__, unit);
    CRelationshipsTable probe;
    const bool isFolder = item->isFolder();
    openProbe(probe, name, folder, mainPart, isFolder, unit);
    const MainPart found = mainPartOf(probe, name, mainPart, unit);
    if (!xmlIsElementNamed(found.root, mainPart.rootPrefix, mainPart.rootName))
        refuseForeignRoot(probe, name, mainPart, found, unit);
}
