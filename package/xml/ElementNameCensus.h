#pragma once
// The names of the elements and attributes of one parsed document, noted as the parser ends each element
// (readXmlTellingElementEnds, or a piece's thread of a read in pieces, whose censuses are then merged). A walk over a whole tree that looks for a few kinds of element (pictures,
// text boxes, revision marks, alternative markup, embedded documents) is spared for a document that holds
// none of them: a long document has hundreds of thousands of elements and a few dozen names, and each
// such walk cost as much as a hundredth of its conversion.
//
// A name is ruled out only when no element of the document has a name equal to it under the name rule
// (NameCompare.h), in any namespace, so a walk that tests elements by name and namespace finds nothing
// there either. Nodes put into the tree after the parse from anywhere else (another part's elements) are
// not in the census: whoever adds them forgets it.
#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <span>
#include <unordered_set>

class ElementNameCensus {
public:
    // The element the parser just ended, and its attributes; its children were noted as they ended. The
    // first note names the document.
    void note(const xmlNode* element);
    // What another census noted, as though its elements were noted here: a read in pieces notes each
    // piece's elements on the piece's own thread, then merges the censuses.
    void merge(const ElementNameCensus& other);
    // Nothing is ruled out any more, until a fresh census is made.
    void forget();

    // True only when the node lies in the noted document and no element there has this name (or no
    // element has an attribute of this name).
    bool rulesOutElement(const xmlNode* inside, const char* name) const;
    // True only when every one of the names is ruled out: a walk that looks for any of them is spared.
    bool rulesOutElements(const xmlNode* inside, std::span<const char* const> names) const;
    bool rulesOutAttribute(const xmlNode* inside, const char* name) const;

private:
    // The distinct names met. The parser takes every name from its dictionary, so one name is one
    // pointer; the last pointers met are kept in a small table, which answers nearly every element.
    struct Names {
        static constexpr std::size_t kRecent = 64;
        std::array<const xmlChar*, kRecent> recent{};
        std::unordered_set<const xmlChar*> distinct;

        // False when there are more distinct names than any census keeps (names not taken from a
        // dictionary would be one per element).
        bool add(const xmlChar* name);
        // False as for add, when the names together are more than any census keeps.
        bool addAll(const Names& other);
        bool holds(const char* name) const;
    };

    bool answers(const xmlNode* inside) const;

    enum class State : unsigned char { kEmpty, kNoting, kForgotten };

    State state = State::kEmpty;
    const xmlDoc* document = nullptr;
    Names elements;
    Names attributes;
};
