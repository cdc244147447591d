#pragma once
// How an Office package importer accepts a file when detection asks it: the file (or unpacked folder)
// opens as a package and its main part, found as the package names it (MainPartLookup.h), parses with the
// expected root element.
#include <cstdint>

#include "foundation/text/PascalWString.h"
#include "import/MainPartLookup.h"

struct PackageMainPart {
    const char* partFolder;        // "word", "xl"
    const char* conventionalPath;  // "word/document.xml", where the main part lies unless the package names another
    const char* rootPrefix;        // the root's namespace (XmlNamespaces.h), null for any
    const char* rootName;
    MainPartKind kind;
};

// Raises the package reader's code when the main part is missing from a package of another kind, 32003
// when its root is another element; returns when the package is one the importer reads. A file that does
// not open as a package (cut short, its end record included, or no zip at all), package relationships or
// a main part that are there but damaged, and a main part missing from a package of the importer's kind
// (PackageFamily.h), are refused with 32003 and a reason that says so, which ends detection: the file is
// told it is damaged, never that it is of another kind. Failures carry the unit.
void identifyPackage(const PascalWString& name, const PascalWString& folder, const PackageMainPart& mainPart,
                     const char* unit);
