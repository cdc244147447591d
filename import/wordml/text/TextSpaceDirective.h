#pragma once
// The xml:space attribute of the elements that hold a run's text (w:t, w:delText, w:instrText,
// w:delInstrText, m:t). It tells a parser to keep the text's spaces, which ours keeps everywhere, and no
// reader asks for it; yet word processors write it on almost every run's text, where the library holds it
// as an attribute and a text node, a third of the tree of a document of short runs. It goes as soon as its
// element is parsed.
#include <libxml/tree.h>

// Removes the element's xml:space attribute when the element holds a run's text; anything else stays.
void dropTextSpaceDirective(xmlNode* element);
