#pragma once
// An XML document parsed from memory as xmlReadMemory parses it, with Stop heard while the parser reads
// (foundation/StopPoll.h): the bytes reach the parser through a read callback that asks for Stop between
// blocks, so a large part's parse ends within milliseconds of the request instead of running to its end.
#include <libxml/tree.h>

// Called as xmlReadMemory is, with the same answers: the document, or null for text that does not parse.
// When Stop was asked for during the read, the partial document is freed and CFail kStopQuietly is
// raised after the parser has returned.
xmlDoc* readXmlStoppably(const char* bytes, int size, const char* url, const char* encoding, int options);
