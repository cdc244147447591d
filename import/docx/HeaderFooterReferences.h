#pragma once
// The headers and footers of a Word 2007 document. They do not stand in the body: each section's
// properties (w:sectPr) name them by w:headerReference and w:footerReference, whose "id" is a
// relationship of the main document part and whose "type" ("first", "default", "even") is the story's
// kind (0, 1, 2). The first reference to a part for a kind gets a tag of its own; the referenced part's
// w:hdr or w:ftr becomes a pending story with that kind and tag as its type and mark, and later references
// to that part for that kind share the tag. The section list (TSectionsArray) keeps the section's six
// tags. A section without a reference of some kind shows the one of
// the nearest earlier section that has it (inheritTags).
#include <libxml/tree.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "import/docx/PartDocument.h"
#include "import/wordml/sections/TSectionsArray.h"

class CRelationshipsTable;
class MainPartTree;
class TNodesArray;
class UniqueTags;

class HeaderFooterReferences {
public:
    // The package holds the main document part's relationships; the parsed header and footer parts go
    // to partDocuments, which must outlive the stories.
    HeaderFooterReferences(CRelationshipsTable& package, TNodesArray& headers, TNodesArray& footers, UniqueTags& tags,
                           std::vector<PartDocument>& partDocuments);

    // Reads each section of the main part in document order, as the tree finds them
    // (MainPartTree::forEachSection: a put-away one given back for its read and put away again; one kept
    // inside another, as in w:sectPrChange, is never a section).
    void collect(MainPartTree& mainPart);
    // Fills each section's tags of value 0 from the nearest earlier section with one.
    void inheritTags();

    std::vector<xmlNode*> sectionElements() const { return sections.elements(); }
    const TSectionsArray& sectionList() const { return sections; }
    // The sections with their tags, for the section reader; this collection has none left.
    TSectionsArray takeSections() { return std::move(sections); }

private:
    void readSection(xmlNode* section);
    void readReference(xmlNode* reference, bool isHeader, std::int32_t* kindTags);

    CRelationshipsTable& package;
    TNodesArray& headers;
    TNodesArray& footers;
    UniqueTags& tags;
    std::vector<PartDocument>& partDocuments;
    TSectionsArray sections;
    // The tag of the story each part became for each side and kind.
    using StoryOfPartKey = std::tuple<std::string, bool, std::int32_t>;
    std::map<StoryOfPartKey, std::int32_t> storyOfPart;
};
