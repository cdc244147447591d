#pragma once
// The parts a package names in its own relationships ("_rels/.rels"): its main part and its properties.
// A package without that part, or whose relationships name none of a kind, is read at the conventional
// path, as older producers expect. A relationships part that is there but damaged (it does not unpack,
// fails its checksum or is not well-formed) is never taken for a missing one: it fails the file, named.
#include <string>

#include "package/RelationshipTypes.h"

class CRelationshipsTable;

// The package's own relationships part.
inline constexpr const char* kPackageRelationshipsPart = "_rels/.rels";

// The package's main part: the part that the package relationships name as the main document
// (transitional or strict type), or the conventional path when they name none. A part they name is the
// main part even where the package lacks it: the conventional path never stands in for it. The package's
// loaded relationships are left as they were. Damaged package relationships raise their failure
// (raiseDamagedPart, DamagedPart.h).
struct MainPartName {
    std::string path;
    bool named = false;  // the package relationships name it
};
MainPartName mainPartName(CRelationshipsTable& package, const char* conventionalPath);

// The part that the package relationships name for the kind (the core or extended properties), or the
// conventional path. Damaged package relationships raise as above.
std::string packagePartOfKind(CRelationshipsTable& package, PartKind kind, const char* conventionalPath);

// The same, telling whether the relationships name it: only a part they name can be missing from the
// package; a conventional path looked at without one is no part of it.
struct PackagePart {
    std::string path;
    bool named = false;
};
PackagePart packagePart(CRelationshipsTable& package, PartKind kind, const char* conventionalPath);

// The folder of a part name without its trailing '/' ("word" for "word/document2.xml", "" for a part at
// the package root).
std::string folderOfPart(const std::string& partName);

// The part's own name within its folder ("document2.xml" for "word/document2.xml").
std::string fileNameOfPart(const std::string& partName);
