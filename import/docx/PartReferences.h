#pragma once
// What in a document's trees refers to a part found by its relationship's type rather than by an id: a
// note or comment mark needs the notes or comments part, a paragraph's list numbering the numbering
// part. A part of that kind that the package lacks is lost content only when such a reference stands
// somewhere; without one, nothing needs it.
#include <libxml/tree.h>

// True when the trees from first along its siblings hold the element (w:footnoteReference, ...).
bool holdsReference(xmlNode* first, const char* name);

// True when they hold a paragraph's w:pStyle: a paragraph that takes a style, whose list label may come
// from it. A style as a revision left it (inside w:pPrChange) is not shown.
bool holdsStyleReference(const xmlNode* first);

// True when they hold a w:numPr whose w:numId names a list: a numId of 0 takes the numbering away, and a
// paragraph's numbering as a revision left it (inside w:pPrChange) is not shown.
bool holdsNumberingReference(const xmlNode* first);
