#pragma once
// The xml:space attribute of the elements that hold a run's text (w:t, w:delText, w:instrText,
// w:delInstrText, m:t). It tells a reader to keep the spaces at the text's ends (a run's text without it
// loses them); word processors write it on almost every run's text, where the library would hold it as
// an attribute and a text node, a third of the tree of a document of short runs. It is never built: the
// reads of a document's parts skip it (XmlAttributeSkip.h), leaving only a mark on its element where it
// asks for the spaces (xmlKeepsSpaces).
#include "package/xml/XmlAttributeSkip.h"

// The skip of that attribute, for the reads of a document's parts.
const XmlAttributeSkip& textSpaceDirective();
