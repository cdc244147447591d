#pragma once
// The headers and footers of a Word 2003 document. Each section's properties (w:sectPr) hold them inline,
// as w:hdr and w:ftr whose "type" ("first", "odd", "even") is the story's kind (0, 1, 2); another type
// is passed over. Each header or footer becomes a pending story with its kind and a tag of its own as its
// type and mark, and the section list keeps each section's tags, as for a .docx section (TSectionsArray):
// a section without a story of some kind shows the one of the nearest earlier section.
#include <libxml/tree.h>

#include "import/wordml/sections/TSectionsArray.h"

class SectionPropertiesShelf;
class TNodesArray;
class UniqueTags;

// Reads each section from first along its siblings, depth first, as the shelf finds and gives them
// (SectionPropertiesShelf::forEachSection: one kept inside another, as in w:sectPrChange, is never a
// section); answers the sections with their tags.
TSectionsArray collectSectionHeadersFooters(xmlNode* first, SectionPropertiesShelf& sectionShelf, TNodesArray& headers,
                                            TNodesArray& footers, UniqueTags& tags);
