// The read in pieces of any bytes (cut into up to four pieces parsed on threads), against the single parse of
// the same bytes: both take the text or both refuse it, with the same refusal; where they take it, the
// trees are the same node for node (kinds, names and where they are held, namespaces, attributes, text,
// the numbers of names, lines) and every node is of the tree's document, and a read asking for a census
// and a few elements by name is told the same elements in the same order and rules out the same names.
// A disagreement traps; the sanitizers see a node freed twice, left behind, or touched by two threads at
// once.
#include <libxml/parser.h>
// After parser.h, which declares the strings it names.
#include <libxml/dict.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "package/xml/ElementNameCensus.h"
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

// What a read asking as the main part's reader asks was told and noted.
struct AskedRead {
    xmlDoc* document = nullptr;
    std::vector<std::string> told;
    ElementNameCensus census;
};

void readAsking(const char* bytes, int length, std::size_t pieces, AskedRead& read) {
    static constexpr const char* kTold[] = {"p", "sectPr"};
    XmlElementEnd end = [&read](xmlNode* element) { read.told.push_back(text(element->name)); };
    end.toldNames = kTold;
    end.census = &read.census;
    read.document = readXmlTellingElementEndsInPieces(bytes, length, "part.xml", kOptions, nullptr, end, {}, pieces).document;
}

bool sameRulings(const AskedRead& whole, const AskedRead& pieced) {
    const xmlNode* wholeRoot = xmlDocGetRootElement(whole.document);
    const xmlNode* piecedRoot = xmlDocGetRootElement(pieced.document);
    for (const char* name : {"p", "r", "t", "sectPr", "body", "drawing", "a"}) {
        if (whole.census.rulesOutElement(wholeRoot, name) != pieced.census.rulesOutElement(piecedRoot, name) ||
            whole.census.rulesOutAttribute(wholeRoot, name) != pieced.census.rulesOutAttribute(piecedRoot, name))
            return false;
    }
    return true;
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

    AskedRead wholeAsked;
    AskedRead piecedAsked;
    readAsking(bytes, length, 1, wholeAsked);
    readAsking(bytes, length, 4, piecedAsked);
    if ((wholeAsked.document == nullptr) != (piecedAsked.document == nullptr)) __builtin_trap();
    if (wholeAsked.document != nullptr &&
        (wholeAsked.told != piecedAsked.told || !sameRulings(wholeAsked, piecedAsked)))
        __builtin_trap();
    xmlFreeDoc(wholeAsked.document);
    xmlFreeDoc(piecedAsked.document);
    return 0;
}
