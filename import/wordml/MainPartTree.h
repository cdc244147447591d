#pragma once
// The parsed main part of a WordprocessingML document (a .docx's word/document.xml, or a Word 2003 XML
// file whole): its tree, the census of its element names and the shelf of its sections, kept true
// together, with the look-ups of which section governs a node. The whole-tree walks that the census
// spares (pictures, text boxes, revision authors, note marks) and the section look-ups that answer from
// the body alone stand on two facts: every element in the tree was noted by the census, and every w:sectPr
// is either in the tree or on the shelf, counted as the parse met it. So the tree is parsed or taken here
// and changed only here: an edit that puts nodes into it forgets the census itself, and the facts derived
// from it (sections only in the body) are taken again after it. A reader that needs the census or the
// sections takes this class, never the raw body, so it cannot miss what an edit added.
//
// The importer holds one for the document it converts; clearing it frees the tree and forgets, with it,
// everything said of it (census, shelf, look-ups), so nothing of one document answers for the next.
#include <libxml/tree.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "package/xml/DeferredTreeRelease.h"
#include "package/xml/ElementNameCensus.h"

class AltChunks;
class CRelationshipsTable;

class MainPartTree {
public:
    // Holds no tree until parse or hold.
    MainPartTree();
    // The tree is freed as releaseDocumentTree frees it: at once, unless a stop is underway.
    ~MainPartTree();
    MainPartTree(const MainPartTree&) = delete;
    MainPartTree& operator=(const MainPartTree&) = delete;

    // Parses the package's main part into the tree, noting each element in a fresh census and putting
    // away each paragraph's section as the paragraph's properties end; answers the part's path. Alternate
    // content is resolved and several bodies joined into one. Raises what findMainPart raises (a missing
    // or damaged main part), kErrInaccessible for a root that is not w:document and kOutOfMemory for one
    // without a w:body; the tree parsed so far is held then, and freed by clear or with this.
    std::string parse(CRelationshipsTable& package);

    // How a tree handed to hold stands: whole (its root is the element named, its bodies joined into
    // one), or what it lacks.
    enum class Opening : std::int8_t { whole, noRoot, otherRoot, noBody };
    // A tree parsed elsewhere, whole and with its alternate content already resolved (a Word 2003
    // document, WordMLParsing.h), held from now on (null holds nothing); its root must be w:rootName.
    // Without a census nothing is ruled out, and every section is looked for in the tree and on the shelf.
    Opening hold(xmlDoc* parsed, const char* rootName);

    // Frees the tree, if any, and forgets what the census, the shelf and the section look-ups said of it.
    void clear();
    // clear, with the tree freed a node at a time, hearing Stop as it goes (freeDocumentTreeStoppably):
    // a conversion stopped while a large tree is freed raises at the caller's line and unit.
    void clearStoppably(std::int32_t line, const char* unit);

    xmlNode* root() const { return rootElement; }
    xmlNode* body() const { return bodyElement; }
    // Whether the node is of this tree (not of another part's).
    bool holds(const xmlNode* node) const { return tree != nullptr && node != nullptr && node->doc == tree; }
    const ElementNameCensus& census() const { return census_; }
    // Every section's properties, found and read through the shelf alone (SectionPropertiesShelf.h): it
    // puts away those no story reads at the moment, as the main part is parsed and as the walk passes the
    // paragraphs that end sections, and gives a section back whole to whatever asks for it.
    SectionPropertiesShelf& shelf() { return shelf_; }

    // The edit the importer makes after the parse: each document the body embeds (w:altChunk) replaced by
    // the paragraphs it stands for (AltChunks.h). Their elements were never noted, so the census is
    // forgotten when any was embedded.
    void embedDocuments(AltChunks& chunks, CRelationshipsTable& package);

    // Every w:sectPr of the tree is a child of the body (none put away from a paragraph, none left in
    // one), and it has no Word 2003 section element; false when the census cannot tell.
    bool sectionsOnlyInBody() const { return onlyBodySections; }
    // Every section of the tree stands, or is put away, at the body's level: a child of the body, or a
    // child of the properties of an element the body holds (findBodyLevelSections); false when the census
    // cannot tell or a section stands anywhere else.
    bool sectionsAtBodyLevel() const;
    // The first section's properties, whole (SectionPropertiesShelf::sectionOf); null when there are none.
    xmlNode* firstSection();
    // visit(properties) for each section in document order, whole for its visit: the body's own children
    // when they are the only sections, otherwise from the body along its siblings through the shelf
    // (SectionPropertiesShelf::forEachSection).
    template <typename Visit>
    void forEachSection(Visit&& visit) {
        if (bodyElement == nullptr) return;
        if (onlyBodySections) {
            for (xmlNode* child = bodyElement->children; child != nullptr; child = child->next)
                if (isSection(child)) visit(child);
            return;
        }
        std::vector<xmlNode*> bodyLevel;
        if (findBodyLevelSections(bodyLevel)) {
            for (xmlNode* found : bodyLevel) {
                if (isSection(found)) visit(found);
                else shelf_.readWhole(found, visit);
            }
            return;
        }
        shelf_.forEachSection(bodyElement, visit);
    }

    // The element holding the first w:sectPr inside the node or a w:p among its following siblings (of
    // this tree or of another part's); null for none.
    xmlNode* nextSectionHolder(xmlNode* node);
    // The body when it holds a section of its own (the last section), else null; null without a tree.
    xmlNode* bodySectionHolder();
    // For an element of the tree about to be freed: whatever the look-ups and the shelf know of it goes.
    void forget(const xmlNode* element);

    // From now until the tree is cleared, the elements of the tree given to freeElement are freed on a
    // thread of their own while the caller goes on (DeferredTreeRelease.h), where one can be started.
    // Whatever puts nodes into the tree (a section given back, an embedded document) waits for them first.
    void freeElementsOnThread();
    // Unlinks the element, of this tree or of another part's, and frees it with everything below it.
    void freeElement(xmlNode* element);

private:
    static bool isSection(const xmlNode* node);
    // The root's body, joined into one (see parse), when the root is w:rootName.
    Opening openBody(const char* rootName);
    bool countSectionsOnlyInBody() const;
    // In document order, the body's own w:sectPr children and the paragraph properties of the body
    // holding a section put away, when these are every section the parse met: then no other section is
    // in the tree, and a search of every node for one is spared. False (found is then of no use) when
    // the census cannot tell or a section may stand anywhere else.
    bool findBodyLevelSections(std::vector<xmlNode*>& found) const;
    // Forgets all but the tree itself, and hands the tree over.
    xmlDoc* forgetAll();

    xmlDoc* tree = nullptr;  // owned
    // While one runs, the thread freeing elements of the tree; settled and ended before the tree is freed.
    std::unique_ptr<DeferredTreeRelease> elementFrees;
    ElementNameCensus census_;
    SectionPropertiesShelf shelf_;
    xmlNode* rootElement = nullptr;
    xmlNode* bodyElement = nullptr;
    std::int64_t parsedSections = 0;  // the w:sectPr elements the parse met
    bool onlyBodySections = false;
    // For each node asked about, the element holding the next section properties at or after it.
    std::unordered_map<const xmlNode*, xmlNode*> sectionHolders;
    // The element holding the body's own w:sectPr (the last section), once looked for.
    std::optional<xmlNode*> bodyHolder;
};
