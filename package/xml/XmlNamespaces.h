#pragma once
// Element and attribute prefixes name namespaces, not spellings: a document may bind the
// WordprocessingML namespace to "w", to "ns0" or to the default namespace and mean the same thing.
// The readers keep their conventional prefixes ("w", "r", "a", "v", ...) and a node matches a prefix
// when its namespace URI is one the prefix conventionally stands for (transitional and strict OOXML,
// Word 2003 XML for "w"). A namespace the readers do not know matches no prefix, not even the one the
// document writes it with; a node in no namespace matches no prefix either.
#include <libxml/tree.h>

#include <cstddef>

#include "foundation/text/NameCompare.h"

// The conventional prefix of the namespace's URI, or "" for one the readers do not know; looked up once a
// declaration and kept in it (libxml2 leaves a declaration's _private to the application and zeroes it).
// Not null; ns not null.
const char* conventionalPrefixOf(const xmlNs* ns);

// True when the namespace `ns` (may be null) is what `prefix` stands for. Inline: every element test of
// every walk asks it, and nearly every answer is a prefix spelled as its conventional one, byte for byte.
inline bool namespaceMatchesPrefix(const xmlNs* ns, const char* prefix) {
    if (!ns || !ns->href || !prefix) return false;
    const char* conventional =
        ns->_private != nullptr ? static_cast<const char*>(ns->_private) : conventionalPrefixOf(ns);
    // The prefix a document writes is its own choice: an element it writes w:t but binds to a namespace of
    // its own is not WordprocessingML text. Every known prefix has a byte: "" is a namespace none knows.
    if (conventional[0] == '\0') return false;
    for (std::size_t at = 0; conventional[at] == prefix[at]; ++at)
        if (conventional[at] == '\0') return true;
    return sameName(conventional, prefix);
}
// The same for a namespace given by its URI alone (may be null), as the parser hands it over.
bool namespaceUriMatchesPrefix(const xmlChar* uri, const char* prefix);
