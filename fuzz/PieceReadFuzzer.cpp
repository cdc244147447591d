// The read in pieces of any bytes (cut into up to four pieces parsed on threads), against the single parse of
// the same bytes: both take the text or both refuse it, with the same refusal; where they take it, the
// trees are the same node for node (kinds, names and where they are held, namespaces, attributes, text,
// the numbers of names, lines) and every node is of the tree's document. A disagreement traps; the
// sanitizers see a node freed twice, left behind, or touched by two threads at once.
#include <libxml/parser.h>
// After parser.h, which declares the strings it names.
#include <libxml/dict.h>

#include <climits>
#include <cstdint>
#include <string>

#include "package/xml/StoppableXmlRead.h"

namespace {

// Those of the package reader.
constexpr int kOptions = XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT;

std::string text(const xmlChar* value) {
    return value != nullptr ? reinterpret_cast<const char*>(value) : std::string("\x01", 1);
}

bool heldInDictionary(const xmlDoc* document, const xmlChar* name) {
    return name != nullptr && document->dict != nullptr && xmlDictOwns(document->dict, name) == 1;
}

bool sameNamespace(const xmlNs* one, const xmlNs* other) {
    if (one == nullptr || other == nullptr) return one == other;
    return text(one->prefix) == text(other->prefix) && text(one->href) == text(other->href);
}

bool sameList(const xmlDoc* whole, const xmlNode* one, const xmlDoc* pieced, const xmlNode* other);

bool sameNode(const xmlDoc* whole, const xmlNode* one, const xmlDoc* pieced, const xmlNode* other) {
    if (one->type != other->type || other->doc != pieced || text(one->name) != text(other->name) ||
        heldInDictionary(whole, one->name) != heldInDictionary(pieced, other->name) || one->extra != other->extra ||
        one->line != other->line)
        return false;
    if (one->type != XML_ELEMENT_NODE) {
        const bool compact = one->content == reinterpret_cast<const xmlChar*>(&one->properties);
        return text(one->content) == text(other->content) &&
               (compact || heldInDictionary(whole, one->content) == heldInDictionary(pieced, other->content)) &&
               sameList(whole, one->children, pieced, other->children);
    }
    if (!sameNamespace(one->ns, other->ns)) return false;
    const xmlAttr* mine = one->properties;
    const xmlAttr* theirs = other->properties;
    for (; mine != nullptr && theirs != nullptr; mine = mine->next, theirs = theirs->next) {
        if (theirs->doc != pieced || text(mine->name) != text(theirs->name) || !sameNamespace(mine->ns, theirs->ns) ||
            !sameList(whole, mine->children, pieced, theirs->children))
            return false;
    }
    return mine == theirs && sameList(whole, one->children, pieced, other->children);
}

bool sameList(const xmlDoc* whole, const xmlNode* one, const xmlDoc* pieced, const xmlNode* other) {
    for (; one != nullptr && other != nullptr; one = one->next, other = other->next) {
        if (!sameNode(whole, one, pieced, other)) return false;
    }
    return one == other;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > INT_MAX) return 0;
    const auto* bytes = reinterpret_cast<const char*>(data);
    const int length = static_cast<int>(size);
    XmlReadRefusal wholeRefusal;
    XmlReadRefusal piecedRefusal;
    xmlDoc* whole = readXmlTellingElementEndsInPieces(bytes, length, "part.xml", kOptions, &wholeRefusal, {}, {}, 1).document;
    xmlDoc* pieced = readXmlTellingElementEndsInPieces(bytes, length, "part.xml", kOptions, &piecedRefusal, {}, {}, 4).document;
    if ((whole == nullptr) != (pieced == nullptr) || wholeRefusal.kind != piecedRefusal.kind ||
        wholeRefusal.line != piecedRefusal.line)
        __builtin_trap();
    if (whole != nullptr && !sameList(whole, whole->children, pieced, pieced->children)) __builtin_trap();
    xmlFreeDoc(whole);
    xmlFreeDoc(pieced);
    return 0;
}
