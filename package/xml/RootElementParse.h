#pragma once
// Reads XML text whole, as the parser always does, but builds only its root element (with the root's
// namespaces and attributes): enough to tell what a document is without the cost of its tree. The text
// must still be well-formed throughout, and is held to the same guards (StoppableXmlRead.h), so the answer
// is null exactly where a whole parse fails.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include "package/xml/XmlReadRefusal.h"

// The document holding the root element alone (freed with xmlFreeDoc), or null for text that is not
// well-formed, refused (told in *refusal when one is given) or when memory runs out. Called as
// readXmlStoppably is; Stop ends it the same way.
xmlDoc* readRootElementOnly(const char* bytes, int size, const char* url, int options,
                            XmlReadRefusal* refusal = nullptr);

// readRootElementOnly for the look at a text that is read whole next (a package's main part, looked at to
// tell what the package is): a text whose tree would pass the memory budget for its elements alone
// (XmlTreeMemory.h) answers null at once, as a lack of memory, instead of after the look's whole read.
xmlDoc* readRootElementBeforeTree(const char* bytes, int size, const char* url, int options,
                                  XmlReadRefusal* refusal = nullptr);

// Changes a handler as the library sets it up so that a parse with it builds the root element alone.
void buildRootElementOnly(xmlSAXHandler& handler);
