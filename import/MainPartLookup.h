#pragma once
// The main part of an Office package ("word/document.xml", "xl/workbook.xml"), found as the package names
// it: the part that its own relationships ("_rels/.rels") name as the office document, then the conventional
// path when they name none or the part they name is not there (PackageParts.h). A package relationships
// part or a main part that is there but damaged fails the file, named; it is never passed over for another.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "import/docx/PartDocument.h"

class CRelationshipsTable;

struct MainPart {
    PartDocument document;
    xmlNode* root = nullptr;
    std::string path;  // "word/document.xml"
};

// What is parsed of the main part: the whole tree, or the root element alone (a look at what it is).
enum class MainPartParse : std::int8_t { whole, rootOnly };

// The main part parsed. Raises the package reader's code when no candidate is there (partStateOf tells it
// missing), and the damaged-part failure (raiseDamagedPart: the read's code, with a reason that names the
// part) for damaged package relationships or a damaged main part.
MainPart findMainPart(CRelationshipsTable& package, const char* conventionalPath, MainPartParse parse,
                      const char* unit);
