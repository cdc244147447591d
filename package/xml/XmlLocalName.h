#pragma once
// Element names compared once. The readers test elements against names they spell in their code ("r",
// "rPr", "txbxContent"), under the name rule (foundation/text/NameCompare.h): millions of tests in a long
// document, nearly all of them of another element. So every element a guarded read builds carries a
// number of its name, worked out once as the parser hands the name over (stampXmlName), and every name the
// readers spell carries the same number of its own, worked out while compiling (XmlLocalName): two
// elements whose numbers differ have names that differ under the rule, told by comparing two numbers. Only
// names whose numbers agree are compared as text.
//
// The number is a hash of the name as the rule reads it: ASCII letters in lower case, and of a run of k
// dashes the k / 2 that the rule does not step over ("a-b" reads as "ab", "a--b" as "a-b"). It lives in the
// 14 high bits of the node's `extra` field, which the library leaves to its users when it builds a tree
// (the two low bits hold the marks of a skipped xml:space, StoppableXmlRead.cpp); 0 stands for no number,
// as on every element the program makes itself.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>

namespace xmlname {

constexpr unsigned kNumberShift = 2;
constexpr unsigned short kLowBits = (1u << kNumberShift) - 1;
constexpr std::uint32_t kNumbers = (1u << (16 - kNumberShift)) - 1;  // numbers 1 to kNumbers

// The number of a name, 1 to kNumbers: FNV-1a over the name as the rule reads it. text is not null.
constexpr std::uint16_t numberOf(const char* text) {
    std::uint32_t hash = 2166136261u;
    std::uint32_t dashes = 0;
    for (const char* at = text;; ++at) {
        const auto byte = static_cast<unsigned char>(*at);
        if (byte == '-') {
            ++dashes;
            continue;
        }
        // A run of dashes ends: the rule steps over every other one of it, beginning with the first.
        for (; dashes >= 2; dashes -= 2) hash = (hash ^ static_cast<std::uint32_t>('-')) * 16777619u;
        dashes = 0;
        if (byte == 0) break;
        const std::uint32_t folded = byte >= 'A' && byte <= 'Z' ? byte + 32u : byte;
        hash = (hash ^ folded) * 16777619u;
    }
    return static_cast<std::uint16_t>(hash % kNumbers + 1);
}

// The bytes of the text before its NUL. text is not null.
constexpr std::size_t lengthOf(const char* text) {
    std::size_t length = 0;
    while (text[length] != '\0') ++length;
    return length;
}

}  // namespace xmlname

// A local name as the readers spell it in their code, with its number worked out while compiling: only a
// name known then (a string literal, a row of a constexpr table) is one. A name known only while running
// is tested with xmlIsElementNamed (XmlElementSearch.h).
// Its length is known while compiling too: an element whose name is spelled byte for byte as the text (as
// nearly every one is that has the same number) is told so by a compare the compiler lays out a byte at a
// time (xmlIsElement).
struct XmlLocalName {
    const char* text;
    std::uint16_t number;
    std::size_t length;

    consteval XmlLocalName(const char* literal)
        : text(literal), number(xmlname::numberOf(literal)), length(xmlname::lengthOf(literal)) {}
};

// Whether the name is spelled byte for byte as the local name. Reads no byte of spelled past its NUL: a
// shorter name differs from the text at its NUL, which the text has not yet reached. spelled is not null.
[[gnu::always_inline]] inline bool spelledAs(const char* spelled, const XmlLocalName& name) {
    for (std::size_t at = 0; at < name.length; ++at)
        if (spelled[at] != name.text[at]) return false;
    return spelled[name.length] == '\0';
}

// The number of the element's name, or 0 when it has none.
inline std::uint16_t stampedXmlName(const xmlNode* element) {
    return static_cast<std::uint16_t>(element->extra >> xmlname::kNumberShift);
}

// Gives the element the number given (xmlname::numberOf its name, or 0 for none), keeping the low bits.
inline void stampXmlName(xmlNode* element, std::uint16_t number) {
    element->extra = static_cast<unsigned short>((element->extra & xmlname::kLowBits) | (number << xmlname::kNumberShift));
}

// Gives the element the number of its name (which must be its last: a renamed element is stamped again);
// an element without a name is given none.
inline void stampXmlName(xmlNode* element) {
    stampXmlName(element, element->name != nullptr ? xmlname::numberOf(reinterpret_cast<const char*>(element->name)) : 0);
}
