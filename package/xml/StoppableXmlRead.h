#pragma once
// The program's one read of XML text from memory: parts of .docx and .xlsx packages, Word 2003 documents
// and storage files all go through it, so they accept and refuse the same things.
//
// - Stop is heard while the parser reads (foundation/StopPoll.h): the bytes reach the parser through a read
//   callback that asks for Stop between blocks, so a large part's parse ends within milliseconds of the
//   request instead of running to its end.
// - Progress: the same callback tells how many of the bytes are read (foundation/ReadProgress.h), so a
//   progress window shows the parse of a large document move instead of a still bar.
// - Size: a well-formed text converts whatever the length of one text node, attribute or line. The
//   library's own 10,000,000-byte limits apply to text that arrives through a read callback in pieces, so
//   they are lifted; what bounds a read is the size of the bytes handed in (a part's size cap).
// - What the lifted limits also guarded is held here instead: elements nest at most kDeepestXmlNesting
//   deep, and no entity is ever declared or expanded (XmlReadRefusal.h). No DTD is loaded and nothing is
//   fetched from the network, whatever the caller's options say.
#include <libxml/tree.h>

#include "package/xml/XmlReadRefusal.h"

// The document, or null for text that does not parse or that the read refuses (told in *refusal when one
// is given). The caller's options add what is its own choice (XML_PARSE_RECOVER, XML_PARSE_NOERROR,
// XML_PARSE_COMPACT...); the options that would expand entities, load or apply a DTD, include other
// documents or lift the read's guards are ignored. Under XML_PARSE_RECOVER a refused text answers the tree
// read so far, as recovery answers for any error, and still tells the refusal.
// When Stop was asked for during the read, the partial document is freed and CFail kStopQuietly is
// raised after the parser has returned; when showing the read's progress failed, that failure is.
xmlDoc* readXmlStoppably(const char* bytes, int size, const char* url, int options,
                         XmlReadRefusal* refusal = nullptr);

// The SAX handler as the library sets it up, for a reader that builds less than the whole tree
// (RootElementParse.h) to change before the read; the guards are laid over whatever it sets.
using XmlHandlerSetup = void (*)(xmlSAXHandler& handler);

// readXmlStoppably with the handler first changed by setup.
xmlDoc* readXmlWithHandler(const char* bytes, int size, const char* url, int options, XmlReadRefusal* refusal,
                           XmlHandlerSetup setup);
