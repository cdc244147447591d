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

// As readRootElementOnly, but read only as far as the root's start tag: the look at a text that is read
// whole next (a package's main part, looked at to tell what the package is), whose faults further on that
// whole read finds and tells. A text that is not well-formed up to there answers null; so does, at once
// and as a lack of memory, a text whose tree would pass the memory budget (XmlTreeMemory.h).
xmlDoc* readRootStartTag(const char* bytes, int size, const char* url, int options,
                         XmlReadRefusal* refusal = nullptr);

// Changes a handler as the library sets it up so that a parse with it builds the root element alone.
void buildRootElementOnly(xmlSAXHandler& handler);
