#pragma once
// A document package (.docx) embedded in the main part: opened from its bytes in memory through the same
// zip reader and checks as any package (CUnzipper::overBytes), its main part found as the package names
// it, and every part read from it counted in the embedded documents' budget (ChunkBudget.h).
//
// Its body is read for its text and direct formatting, its styles by id. What the body refers to in the
// package's other parts (pictures, objects, notes, comments, headers and footers, links, lists) is taken
// out: those ids name relationships and lists of this package, and must never resolve against the
// document it is embedded in.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "import/docx/ChunkBudget.h"
#include "import/docx/PartDocument.h"

class CRelationshipsTable;
class CUnzipper;

class DocxChunk {
public:
    // Opens the package and parses its main part. Raises CFail with a reason in words when it cannot: the
    // bytes are no zip package, the package is damaged, its main part is missing or is no document, or the
    // budget is spent.
    DocxChunk(std::span<const std::uint8_t> bytes, ChunkBudget& budget);
    ~DocxChunk();
    DocxChunk(const DocxChunk&) = delete;
    DocxChunk& operator=(const DocxChunk&) = delete;

    xmlNode* body() const { return bodyElement; }
    // The package with its main part's relationships loaded: the chunks its body embeds are its parts.
    CRelationshipsTable& package() const { return *table; }

    // Takes out of the body what refers to the package's other parts; true when something was taken out.
    bool leaveOutOtherParts();
    // The root of its styles part (w:styles), with the lists its styles take left out; null when it has
    // none, or one that cannot be read (its text keeps its direct formatting).
    xmlNode* styleSheet();

private:
    std::unique_ptr<CUnzipper> reader;
    std::unique_ptr<CRelationshipsTable> table;
    PartDocument mainPart;
    xmlNode* bodyElement = nullptr;
    PartDocument styles;
};

// Why a chunk is left out, or an embedded package refused, once the budget is spent: names its size.
std::u16string budgetSpentReason(const ChunkBudget& budget);

// Takes out of the tree under node what refers to other parts of its package (see above); true when
// something was taken out. A section's properties go too: the sections are the host document's.
bool leaveOutReferencesToOtherParts(xmlNode* node);
