#pragma once
// The xml:space attribute of the elements that hold a run's text (w:t, w:delText, w:instrText,
// w:delInstrText, m:t). It tells a parser to keep the text's spaces, which ours keeps everywhere, and no
// reader asks for it; yet word processors write it on almost every run's text, where the library would
// hold it as an attribute and a text node, a third of the tree of a document of short runs. It is never
// built: the reads of a document's parts skip it (XmlAttributeSkip).
#include <libxml/tree.h>

// True for that attribute of such an element, given as the parser hands them over: the element's local
// name and namespace URI, then the attribute's.
bool isTextSpaceDirective(const xmlChar* element, const xmlChar* elementSpace, const xmlChar* attribute,
                          const xmlChar* attributeSpace);
