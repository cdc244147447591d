#pragma once
// Which attributes a read leaves out of the tree as their elements are read (StoppableXmlRead.h): ones no
// reader asks for, which the library would hold as a block and a text node on most elements of a text.
//
// A skip names its attributes as text, and a read looks each name up once in its parser's dictionary, where
// the parser keeps every name it hands over: an attribute is then told by comparing two pointers, not two
// texts, on every attribute of every element of a part (a third of a long document's elements carry an
// xml:space, and every one carries attributes that are not it).
#include <libxml/tree.h>
#include <libxml/dict.h>

#include <array>
#include <cstddef>
#include <initializer_list>

// A local name and a namespace URI as one parser's dictionary holds them; null where it had no room.
struct XmlDictionaryName {
    const xmlChar* name = nullptr;
    const xmlChar* space = nullptr;

    // space may be null, for no namespace.
    static XmlDictionaryName of(xmlDictPtr dict, const char* name, const char* space);
};

class XmlAttributeSkip {
public:
    // Whether an element, given as the parser hands it over (local name, namespace URI or null), is one whose
    // named attribute goes.
    using ElementTest = bool (*)(const xmlChar* element, const xmlChar* elementSpace);
    static constexpr std::size_t kMostKeptNames = 4;

    // No skip: every attribute is built.
    constexpr XmlAttributeSkip() = default;
    // The attribute of that local name in that namespace (a URI), on the elements onElement answers true for.
    static XmlAttributeSkip one(const char* name, const char* space, ElementTest onElement);
    // Every attribute but those of the local names kept, in any namespace; with more than kMostKeptNames
    // names, none (every attribute is built).
    static XmlAttributeSkip allBut(std::initializer_list<const char*> kept);

    explicit operator bool() const { return kind != Kind::none; }

    // The skip as one read compares: its names looked up in the read's dictionary.
    class InRead {
    public:
        // Whether the attribute (its local name and namespace, as the parser hands them over) of the element
        // goes.
        bool skips(const xmlChar* element, const xmlChar* elementSpace, const xmlChar* attribute,
                   const xmlChar* attributeSpace) const;

    private:
        friend class XmlAttributeSkip;
        const XmlAttributeSkip* skip = nullptr;
        std::array<const xmlChar*, kMostKeptNames> names{};
        const xmlChar* space = nullptr;  // of the one attribute's namespace
    };
    // The names looked up in dict (the parser's, which hands over every name from it). A name the dictionary
    // has no room for matches no attribute: nothing is skipped for it, which only leaves it in the tree.
    InRead inRead(xmlDictPtr dict) const;

private:
    enum class Kind : unsigned char { none, one, allBut };

    Kind kind = Kind::none;
    std::array<const char*, kMostKeptNames> names{};
    std::size_t nameCount = 0;
    const char* space = nullptr;
    ElementTest onElement = nullptr;
};
