#pragma once
// The main part of an Office package ("word/document.xml", "xl/workbook.xml"), found as the package names
// it: the part that its own relationships ("_rels/.rels") name as the office document, or the conventional
// path when they name none (PackageParts.h). A main part the package lacks, a package relationships part
// or a main part that is there but damaged fails the file, named; it is never passed over for another.
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "import/MainPartKind.h"
#include "import/docx/PartDocument.h"
#include "package/xml/StoppableXmlRead.h"

class CRelationshipsTable;

struct MainPart {
    PartDocument document;
    xmlNode* root = nullptr;
    std::string path;  // "word/document.xml"
};

// What is parsed of the main part: the whole tree, or the root element alone (a look at what it is, before
// the whole tree is read, as far as the root's start tag: a main part whose tree would pass the memory
// budget is refused at the look, a fault past the root's start tag at the whole read).
enum class MainPartParse : std::int8_t { whole, rootOnly };

// The main part parsed. A missing main part raises the package reader's code (partStateOf tells it
// missing) with a reason that names the part and says it is missing (MissingMainPartReason.h); damaged
// package relationships raise the damaged-part failure (raiseDamagedPart: the read's code, with a reason
// that names the part); a damaged main part raises kErrInaccessible with that reason.
// A whole parse tells elementEnd, when one is given, of each element as it ends, and builds none of the
// attributes skip names (readXmlTellingElementEndsOnThreads: a large main part on several threads).
MainPart findMainPart(CRelationshipsTable& package, const char* conventionalPath, MainPartKind kind,
                      MainPartParse parse, const char* unit, const XmlElementEnd* elementEnd = nullptr,
                      XmlAttributeSkip skip = {});
