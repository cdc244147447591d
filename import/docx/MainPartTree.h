#pragma once
// The parsed main part of a .docx (word/document.xml): its tree, the census of its element names and the
// shelf of its sections, kept true together. The whole-tree walks that the census spares (pictures, text
// boxes, revision authors, note marks) and the section look-ups that answer from the body alone stand on
// two facts: every element in the tree was noted by the census, and every w:sectPr is either in the tree
// or on the shelf, counted as the parse met it. So the tree is parsed here and changed only here: an
// edit that puts nodes into it forgets the census itself, and the facts derived from it (sections only
// in the body) are taken again after it. A reader that needs the census or the sections takes this
// class, never the raw body, so it cannot miss what an edit added.
//
// The tree, the census and the shelf are stored in the WordprocessingML importer, whose story walk and
// whose Word 2003 side read them there; they are private to it, and this class (its friend) is the one
// way the Word 2007 importer fills, changes and clears them. The tree stays the importer's to free at the
// document's end (CWordMLImporter::endDocument).
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "package/xml/ElementNameCensus.h"

class AltChunks;
class CRelationshipsTable;
class CWordMLImporter;

class MainPartTree {
public:
    // Over the importer's storage, or over storage of the caller's own; holds no tree until parse or
    // adopt.
    explicit MainPartTree(CWordMLImporter& importer);
    MainPartTree(xmlDoc*& document, ElementNameCensus& census, SectionPropertiesShelf& shelf);
    MainPartTree(const MainPartTree&) = delete;
    MainPartTree& operator=(const MainPartTree&) = delete;

    // Parses the package's main part into the storage, noting each element in a fresh census and putting
    // away each paragraph's section as the paragraph's properties end; answers the part's path. Alternate
    // content is resolved and several bodies joined into one. Raises what findMainPart raises (a missing
    // or damaged main part), kErrInaccessible for a root that is not w:document and kOutOfMemory for one
    // without a w:body; the tree parsed so far is in the storage then, for the importer to free.
    std::string parse(CRelationshipsTable& package);
    // Frees the tree of the document before, if any, with what the census and the shelf said of it.
    void clear();
    // A w:document tree parsed elsewhere (without a census: nothing is ruled out, and every section is
    // looked for in the tree and on the shelf); it goes to the storage. Raises as parse for its root.
    void adopt(xmlDoc* parsed);

    xmlNode* root() const { return rootElement; }
    xmlNode* body() const { return bodyElement; }
    const ElementNameCensus& census() const { return census_; }

    // The edit the importer makes after the parse: each document the body embeds (w:altChunk) replaced by
    // the paragraphs it stands for (AltChunks.h). Their elements were never noted, so the census is
    // forgotten when any was embedded.
    void embedDocuments(AltChunks& chunks, CRelationshipsTable& package);

    // Every w:sectPr of the tree is a child of the body (none put away from a paragraph, none left in
    // one), and it has no Word 2003 section element; false when the census cannot tell.
    bool sectionsOnlyInBody() const { return onlyBodySections; }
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
        shelf.forEachSection(bodyElement, visit);
    }

private:
    static bool isSection(const xmlNode* node);
    // The root and body of the stored tree, checked and made whole (see parse).
    void openRoot(xmlNode* root);
    bool countSectionsOnlyInBody() const;

    xmlDoc*& document;
    ElementNameCensus& census_;
    SectionPropertiesShelf& shelf;
    xmlNode* rootElement = nullptr;
    xmlNode* bodyElement = nullptr;
    std::int64_t parsedSections = 0;  // the w:sectPr elements the parse met
    bool onlyBodySections = false;
};
