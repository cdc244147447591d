#pragma once
// A document's body, whole. A well-formed document has one w:body; some producers (and damaged files
// put together again) write several one after the other, each holding part of the text. The later bodies'
// content joins the first, in order, before its closing section properties, so that every paragraph is
// read where it stands. A document has one closing section: a later body's own closing section
// properties give way to the first body's, or close the document when the first body has none.
#include <libxml/tree.h>

// The root's first w:body, with the content of every later w:body moved into it and the later bodies
// removed; null when the root has none.
xmlNode* joinedDocumentBody(xmlNode* root);
