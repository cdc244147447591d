#pragma once
// The documents a main part embeds: a w:altChunk element (between paragraphs, or in a table cell) names
// a part by its r:id, a relationship of the aFChunk type, and producers use it to put HTML, plain text or
// a whole document into a document. Right after the main part is parsed, each is replaced in the tree by
// the paragraphs it stands for, so every later pass (styles, tags, stories, pictures) sees ordinary
// paragraphs:
//   a document package (.docx)  its body's content, with its direct formatting, and its styles by id where
//                               the host has none (DocxChunk.h)
//   HTML                        one paragraph per block (HtmlChunk.h)
//   plain text                  one paragraph per line (TextChunk.h)
// The kind is the part's content type's, else its name's extension's. A chunk of another kind (RTF, a web
// archive...), or whose part is missing, damaged or refused, is left out with a warning naming it, and so
// is what an embedded document refers to in its own package's other parts (PartProblems.h). Chunks inside
// an embedded document are read one level deep; deeper ones are warned of. What all chunks unpack to,
// together, is held to a budget (ChunkBudget.h). Every pass is once over the tree: the chunks are found in
// one walk and each is read once.
#include <libxml/tree.h>

#include <set>
#include <string>

#include "import/docx/ChunkBudget.h"
#include "import/docx/PartDocument.h"

class CRelationshipsTable;
struct XParamBlock;
struct ChunkSource;

class AltChunks {
public:
    explicit AltChunks(XParamBlock& block, ChunkBudget budget = ChunkBudget());

    // Replaces every chunk under body, whose part's relationships the package has loaded. Raises only
    // what the package raises for damage to the package itself, Stop, and a lack of memory.
    void inlineInto(xmlNode* body, CRelationshipsTable& package);
    // The host's style sheet, or a piece of it (it is read child by child): its styles' ids, which the
    // embedded documents' styles of the same ids give way to.
    void noteHostStyles(const xmlNode* styleSheet);
    // The embedded documents' styles the host lacks by id, read after the host's own; the first embedded
    // document's style of an id is the one kept. Null when there are none.
    xmlNode* stylesHostLacks();

private:
    void inlineChunks(xmlNode* container, const ChunkSource& source);
    void replace(xmlNode* chunk, const ChunkSource& source);
    void readDocument(xmlNode* chunk, const std::string& name, const void* bytes, std::int32_t size,
                      const ChunkSource& source);
    void keepStyles(xmlNode* styleSheet, const xmlNs* wordNamespace);

    XParamBlock& block;
    ChunkBudget budget;
    PartDocument chunkStyles;  // a w:styles element holding the embedded documents' styles
    std::set<std::string> chunkStyleIds;
    std::set<std::string> hostStyleIds;
};
