/*
 * Swaps the w:altChunk elements of a parsed tree for the content of the parts they name, and
 * gathers the styles embedded documents bring along. The chunks under a body are collected first
 * and then replaced one by one: the relationship is resolved, a kind chosen, the budget asked, and
 * the new nodes are set before the chunk, which is then freed. A document chunk has its own chunks
 * replaced the same way before its body is copied out. The styles depend on call order: inlining
 * fills chunkStyles, noteHostStyles then records the host's ids, and stylesHostLacks comes last
 * and drops the styles the host has too.
 */
#include "import/docx/AltChunks.h"

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/TextFormat.h"
#include "import/PartContentTypes.h"
#include "import/PartProblems.h"
#include "import/docx/ChunkParagraphs.h"
#include "import/docx/DocxChunk.h"
#include "import/docx/HtmlChunk.h"
#include "import/docx/TextChunk.h"
#include "package/CRelationshipsTable.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "resources/UIStringIds.h"

// The package a chunk's relationship id points into, and how its chunks are named and counted.
struct ChunkSource {
    CRelationshipsTable& package;  // with the relationships of the part that holds the chunks loaded
    PartContentTypes types;
    std::string namePrefix;  // "" in the host; "word/chunk1.docx/" in an embedded document
    int depth = 0;           // 0 in the host
    bool readsCounted = false;  // the package counts what it reads in the budget itself
};

namespace {

// Chunks in the host and in the documents it embeds are read; those of a document embedded in an embedded
// document are not.
constexpr int kDeepestChunk = 1;

enum class ChunkKind : std::int8_t { document, html, text, other };

// The arrays have a fixed size, so unused places hold "". kindOf skips those, or a part without a
// content type or extension would match the first padded row. Comparison is exact, so extensions
// must be in lower case here too.
struct ChunkKindSigns {
    ChunkKind kind;
    std::array<std::string_view, 4> mediaTypes;  // in lower case
    std::array<std::string_view, 3> extensions;
};
constexpr ChunkKindSigns kChunkKinds[] = {
    {ChunkKind::document,
     {"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
      "application/vnd.openxmlformats-officedocument.wordprocessingml.document",
      "application/vnd.ms-word.document.macroenabled.main+xml", "application/vnd.ms-word.document.macroenabled.12"},
     {"docx", "docm", ""}},
    {ChunkKind::html, {"text/html", "application/xhtml+xml", "", ""}, {"htm", "html", "xhtml"}},
    {ChunkKind::text, {"text/plain", "", "", ""}, {"txt", "", ""}},
};

// "word/Chunk1.DOCX" gives "docx". In "a.b/chunk" a slash follows the last dot, so the dot belongs
// to a folder and the answer is empty. Only A to Z are lowered, whatever the locale.
std::string extensionOf(const std::string& part) {
    const std::size_t dot = part.rfind('.');
    if (dot == std::string::npos || part.find('/', dot) != std::string::npos) return {};
    std::string extension = part.substr(dot + 1);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return extension;
}

// The kind its content type names, else the kind its extension names.
ChunkKind kindOf(const std::string& mediaType, const std::string& extension) {
    // The whole table is tried by content type before any extension counts: "text/html" with "txt"
    // is html. A content type not listed falls through to the extension.
    for (const ChunkKindSigns& signs : kChunkKinds)
        for (std::string_view type : signs.mediaTypes)
            if (!type.empty() && type == mediaType) return signs.kind;
    for (const ChunkKindSigns& signs : kChunkKinds)
        for (std::string_view known : signs.extensions)
            if (!known.empty() && known == extension) return signs.kind;
    return ChunkKind::other;
}

// Gathers the chunks in document order before any is replaced, because replace frees the nodes
// this walk would be standing on.
void collectChunks(xmlNode* node, std::vector<xmlNode*>& chunks) {
    for (; node != nullptr; node = node->next) {
        // The whole body is looked through: Stop is asked on the way.
        stepTreeWalkStopPoll(__LINE__, unit::kWinWord2007Import);
        if (node->type != XML_ELEMENT_NODE) continue;
        // A chunk's own children are not searched: freeing the chunk frees them too, and a pointer
        // to one of them in the list would dangle.
        if (xmlIsElement(node, "w", "altChunk")) chunks.push_back(node);
        else collectChunks(node->children, chunks);
    }
}

// Looks at direct children only. A cell left with nothing but its w:tcPr answers false, and
// replace then gives it an empty paragraph.
bool holdsParagraph(const xmlNode* cell) {
    for (const xmlNode* child = cell->children; child != nullptr; child = child->next)
        if (xmlIsElement(child, "w", "p") || xmlIsElement(child, "w", "tbl")) return true;
    return false;
}

// Lets a unique_ptr<void> own the block readPart hands out, which goes back through freeMemory and
// not delete.
struct BlockRelease {
    void operator()(void* block) const { freeMemory(block); }
};

std::string styleIdOf(const xmlNode* style) {
    std::int16_t present = 0;
    const char* id = xmlGetAttrString(style, "w", "styleId", &present);
    return id != nullptr ? std::string(id) : std::string();
}

// Takes over node: it ends up in the tree or is freed before the raise. A null node is taken as a
// failed allocation, so callers pass the result of a copy straight in.
void addBefore(xmlNode* place, xmlNode* node) {
    if (node == nullptr) throwFail(result::kOutOfMemory, __LINE__, unit::kWinWord2007Import);
    if (xmlAddPrevSibling(place, node) == nullptr) {
        xmlFreeNode(node);
        throwFail(result::kOutOfMemory, __LINE__, unit::kWinWord2007Import);
    }
}

void addLast(xmlNode* parent, xmlNode* node) {
    if (node == nullptr) throwFail(result::kOutOfMemory, __LINE__, unit::kWinWord2007Import);
    if (xmlAddChild(parent, node) == nullptr) {
        xmlFreeNode(node);
        throwFail(result::kOutOfMemory, __LINE__, unit::kWinWord2007Import);
    }
}

}  // namespace

AltChunks::AltChunks(XParamBlock& block, ChunkBudget budget) : block(block), budget(budget) {}

void AltChunks::inlineInto(xmlNode* body, CRelationshipsTable& package) {
    if (body == nullptr) return;
    std::vector<xmlNode*> chunks;
    collectChunks(body->children, chunks);
    if (chunks.empty()) return;
    // The content types are read only once a chunk is known to exist. The host's package does not
    // count its reads, so replace charges the budget for them.
    const ChunkSource host{package, PartContentTypes::readFrom(package), "", 0, false};
    for (xmlNode* chunk : chunks) replace(chunk, host);
}

void AltChunks::inlineChunks(xmlNode* container, const ChunkSource& source) {
    std::vector<xmlNode*> chunks;
    collectChunks(container->children, chunks);
    for (xmlNode* chunk : chunks) replace(chunk, source);
}

// Reads the chunk into paragraphs before it, or warns of it, then takes it away. A table cell keeps a
// paragraph, as every cell must end with one.
void AltChunks::replace(xmlNode* chunk, const ChunkSource& source) {
    std::int16_t present = 0;
    const char* idText = xmlGetAttrString(chunk, "r", "id", &present);
    const std::string id = idText != nullptr ? idText : "";
    const std::optional<std::string> part = source.package.targetPart(id.c_str());
    // The name used in warnings. A chunk whose relationship leads to no part is named by its id
    // instead.
    const std::string name = source.namePrefix + (part ? *part : id);
    const std::string extension = part ? extensionOf(*part) : std::string();
    const std::string contentType = part ? source.types.typeOf(*part).value_or("") : std::string();
    const ChunkKind kind = kindOf(mediaTypeOf(contentType), extension);

    // The stated size lets a part beyond the budget be turned away before it is unpacked.
    const std::optional<StatedPartSize> stated = part ? source.package.statedPartSize(*part) : std::nullopt;
    if (!part) {
        warnPartMissing(block, name, PartRole::embeddedDocument);
    } else if (source.depth >= kDeepestChunk + 1) {
        // With kDeepestChunk at 1, chunks at depth 0 and 1 are read and one at depth 2 ends here.
        warnPartLeftOutSince(block, name, PartRole::embeddedDocument,
                             formatUniResourceToString(uistring::kEmbeddedTooDeepReason));
    } else if (kind == ChunkKind::other) {
        // Without a content type the warning tells the extension, such as ".rtf".
        const std::string told = contentType.empty() ? "." + extension : contentType;
        warnPartLeftOutSince(block, name, PartRole::embeddedDocument,
                             formatUniResourceToString(uistring::kEmbeddedKindNotReadReason, told.c_str()));
    } else if (!source.readsCounted && stated && !budget.holds(stated->unpacked)) {
        warnPartLeftOutSince(block, name, PartRole::embeddedDocument, budgetSpentReason(budget));
    } else {
        void* bytes = nullptr;
        std::int32_t size = 0;
        const std::int16_t code = source.package.readPart(part->c_str(), &bytes, &size);
        // Owned before the code is looked at, so the block is freed on the failure paths and when
        // a later step raises.
        const std::unique_ptr<void, BlockRelease> owned(bytes);
        if (code != 0) {
            // A missing part is told here and other failures go to checkPartRead. Its answer is
            // not needed, as nothing is inserted either way.
            if (partStateOf(code) == PartState::missing) warnPartMissing(block, name, PartRole::embeddedDocument);
            else checkPartRead(source.package, block, code, name, PartRole::embeddedDocument, __LINE__, unit::kWinWord2007Import);
        } else if (!source.readsCounted && !budget.take(static_cast<std::uint64_t>(size))) {
            // The budget is asked again with the size really read, since the package may have
            // stated none.
            warnPartLeftOutSince(block, name, PartRole::embeddedDocument, budgetSpentReason(budget));
        } else {
            const std::span<const std::uint8_t> text(static_cast<const std::uint8_t*>(bytes),
                                                     static_cast<std::size_t>(size));
            const std::string charset = contentTypeParameter(contentType, "charset");
            if (kind == ChunkKind::document) readDocument(chunk, name, bytes, size, source);
            else if (kind == ChunkKind::text) insertTextParagraphs(chunk, textChunkLines(text, charset));
            else {
                const HtmlChunkText html = htmlChunkText(text, charset);
                // A refusal only adds a warning: the paragraphs html holds are inserted all the
                // same.
                if (html.refusal.refused())
                    warnPartLeftOutSince(block, name, PartRole::embeddedDocument, xmlRefusalReason(html.refusal));
                insertTextParagraphs(chunk, html.paragraphs);
            }
        }
    }
    // Kept now, because unlinking clears the chunk's parent.
    xmlNode* parent = chunk->parent;
    xmlUnlinkNode(chunk);
    if (parent != nullptr && xmlIsElement(parent, "w", "tc") && !holdsParagraph(parent)) {
        addLast(parent, chunk);  // the place the empty paragraph takes
        insertTextParagraphs(chunk, {std::string()});
        xmlUnlinkNode(chunk);
    }
    // xmlFreeNode does not unlink, so the chunk must be out of the tree by now or its parent would
    // keep a dangling child.
    xmlFreeNode(chunk);
}

void AltChunks::readDocument(xmlNode* chunk, const std::string& name, const void* bytes, std::int32_t size,
                             const ChunkSource& source) {
    std::unique_ptr<DocxChunk> document;
    try {
        document = std::make_unique<DocxChunk>(
            std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(bytes), static_cast<std::size_t>(size)),
            budget);
    } catch (const CFail& failure) {
        // Stop, and failures that carry no reason, go on to the caller. One with a reason costs
        // only this chunk. The try covers the opening alone, so what the later steps raise is not
        // caught here.
        if (failure.error == result::kStopQuietly || failure.reason == nullptr) throw;
        warnPartLeftOutSince(block, name, PartRole::embeddedDocument, *failure.reason);
        return;
    }
    // For "word/chunk1.docx" the prefix becomes "word/chunk1.docx/", so a part "word/a.html"
    // inside it is told as "word/chunk1.docx/word/a.html". The last value keeps replace from
    // charging reads this package already counts.
    const ChunkSource inner{document->package(), PartContentTypes::readFrom(document->package()), name + "/",
                            source.depth + 1, true};
    // Must precede the copying below, which then takes the paragraphs the inner chunks became.
    inlineChunks(document->body(), inner);
    if (document->leaveOutOtherParts()) warnEmbeddedDocumentPartsLeftOut(block, name);
    keepStyles(document->styleSheet(), chunk->ns);
    // Deep copies made for the chunk's document, since the embedded tree goes away with document
    // on return. Each lands just before the chunk, which keeps their order.
    for (xmlNode* child = document->body()->children; child != nullptr; child = child->next)
        addBefore(chunk, xmlDocCopyNode(child, chunk->doc, 1));
}

// The first style to bring an id wins. A nested document gets here before the one that embeds it,
// because inner chunks are inlined first.
void AltChunks::keepStyles(xmlNode* styleSheet, const xmlNs* wordNamespace) {
    if (styleSheet == nullptr) return;
    for (xmlNode* style = styleSheet->children; style != nullptr; style = style->next) {
        if (!xmlIsElement(style, "w", "style")) continue;
        const std::string id = styleIdOf(style);
        // A style without an id is passed over: nothing could compare it with the host's.
        if (id.empty() || !chunkStyleIds.insert(id).second) continue;
        // Made with the first style kept, so a null chunkStyles means no embedded style at all,
        // which noteHostStyles and stylesHostLacks rely on.
        if (chunkStyles == nullptr) {
            chunkStyles.reset(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
            throwIfNull(chunkStyles.get(), __LINE__, unit::kWinWord2007Import);
            xmlNode* root = xmlNewDocNode(chunkStyles.get(), nullptr, reinterpret_cast<const xmlChar*>("styles"), nullptr);
            throwIfNull(root, __LINE__, unit::kWinWord2007Import);
            xmlDocSetRootElement(chunkStyles.get(), root);
            xmlNs* ns = xmlNewNs(root, wordNamespace != nullptr ? wordNamespace->href : nullptr,
                                 reinterpret_cast<const xmlChar*>("w"));
            throwIfNull(ns, __LINE__, unit::kWinWord2007Import);
            xmlSetNs(root, ns);
        }
        addLast(xmlDocGetRootElement(chunkStyles.get()), xmlDocCopyNode(style, chunkStyles.get(), 1));
    }
}

// Ids add up over calls, so the sheet may come in pieces. A call made before the chunks are
// inlined records nothing.
void AltChunks::noteHostStyles(const xmlNode* styleSheet) {
    // Without embedded styles no id is ever asked for.
    if (chunkStyles == nullptr || styleSheet == nullptr) return;
    for (const xmlNode* style = styleSheet->children; style != nullptr; style = style->next)
        if (xmlIsElement(style, "w", "style")) hostStyleIds.insert(styleIdOf(style));
}

// Removes from the store itself: with "Normal" and "Quote" kept and "Normal" in the host, only
// "Quote" stays. The root answered still belongs to chunkStyles, so the caller must not free it or
// use it after this object is gone.
xmlNode* AltChunks::stylesHostLacks() {
    if (chunkStyles == nullptr) return nullptr;
    xmlNode* kept = xmlDocGetRootElement(chunkStyles.get());
    xmlNode* style = kept->children;
    while (style != nullptr) {
        // Taken first, as style may be freed on the next line.
        xmlNode* next = style->next;
        if (hostStyleIds.count(styleIdOf(style)) != 0) xmlFreeElement(style);
        style = next;
    }
    return kept->children != nullptr ? kept : nullptr;
}
