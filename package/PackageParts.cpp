/*
 * Finds parts through the package's own relationships, with the caller's conventional path as the
 * fallback. Each lookup opens the relationships part anew; damage there raises, and only a kind
 * not named leads to the fallback.
 */
#include "package/PackageParts.h"

#include <memory>
#include <optional>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "package/CRelationshipsTable.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"

namespace {

// The part the package relationships name for the kind; none without one, or without the ".rels" part.
std::optional<std::string> namedByPackage(CRelationshipsTable& package, PartKind kind) {
    const std::unique_ptr<CRelationshipsTable> root(package.openRelationshipsPart(kPackageRelationshipsPart));
    throwIfNull(root.get(), __LINE__, unit::kRelationship);
    const std::int16_t code = root->relationshipsCode();
    // Without this, damage would pass for a missing relationship and the conventional path be
    // taken quietly.
    if (partStateOf(code) == PartState::damaged) raiseDamagedPart(package, code, kPackageRelationshipsPart, __LINE__, unit::kRelationship);
    return root->partOfKind(kind);
}

}  // namespace

MainPartName mainPartName(CRelationshipsTable& package, const char* conventionalPath) {
    return raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        if (std::optional<std::string> named = namedByPackage(package, PartKind::officeDocument))
            return MainPartName{std::move(*named), true};
        return MainPartName{conventionalPath, false};
    });
}

std::string packagePartOfKind(CRelationshipsTable& package, PartKind kind, const char* conventionalPath) {
    return raisingOutOfMemory(__LINE__, unit::kRelationship, [&] {
        return namedByPackage(package, kind).value_or(conventionalPath);
    });
}

std::string folderOfPart(const std::string& partName) {
    // 'xl/workbook.xml' gives 'xl'; a name without a slash gives an empty folder.
    const std::size_t slash = partName.rfind('/');
    return slash == std::string::npos ? std::string() : partName.substr(0, slash);
}

std::string fileNameOfPart(const std::string& partName) {
    // Without a slash, npos + 1 wraps to 0 and the whole name is returned.
    return partName.substr(partName.rfind('/') + 1);
}

PackagePart packagePart(CRelationshipsTable& package, PartKind kind, const char* conventionalPath) {
    // The empty fallback marks a kind not named, so a relationship that yields an empty name also
    // takes the conventional path here, whereas mainPartName would report it as named.
    std::string named = packagePartOfKind(package, kind, "");
    if (named.empty()) return {conventionalPath, false};
    return {std::move(named), true};
}
