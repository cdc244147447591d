#include "package/xml/XmlAttributeSkip.h"

#include <algorithm>

XmlDictionaryName XmlDictionaryName::of(xmlDictPtr dict, const char* name, const char* space) {
    XmlDictionaryName looked;
    if (dict == nullptr) return looked;
    if (name != nullptr) looked.name = xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(name), -1);
    if (space != nullptr) looked.space = xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(space), -1);
    return looked;
}

XmlAttributeSkip XmlAttributeSkip::one(const char* name, const char* space, ElementTest onElement) {
    XmlAttributeSkip skip;
    if (name == nullptr || onElement == nullptr) return skip;
    skip.kind = Kind::one;
    skip.names[0] = name;
    skip.nameCount = 1;
    skip.space = space;
    skip.onElement = onElement;
    return skip;
}

XmlAttributeSkip XmlAttributeSkip::allBut(std::initializer_list<const char*> kept) {
    XmlAttributeSkip skip;
    // More names than it holds would leave some of them out of the tree: such a skip skips nothing.
    if (kept.size() > kMostKeptNames) return skip;
    skip.kind = Kind::allBut;
    for (const char* name : kept)
        if (name != nullptr) skip.names[skip.nameCount++] = name;
    return skip;
}

XmlAttributeSkip::InRead XmlAttributeSkip::inRead(xmlDictPtr dict) const {
    InRead read;
    if (kind == Kind::none || dict == nullptr) return read;
    read.skip = this;
    for (std::size_t index = 0; index < nameCount; ++index)
        read.names[index] = xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(names[index]), -1);
    if (space != nullptr) read.space = xmlDictLookup(dict, reinterpret_cast<const xmlChar*>(space), -1);
    // A name the dictionary could not take would make "all but" skip that name too: skip nothing instead.
    const auto last = read.names.begin() + static_cast<std::ptrdiff_t>(nameCount);
    if (std::find(read.names.begin(), last, static_cast<const xmlChar*>(nullptr)) != last ||
        (space != nullptr && read.space == nullptr))
        read.skip = nullptr;
    return read;
}

bool XmlAttributeSkip::InRead::skips(const xmlChar* element, const xmlChar* elementSpace, const xmlChar* attribute,
                                     const xmlChar* attributeSpace) const {
    if (skip == nullptr || attribute == nullptr) return false;
    if (skip->kind == Kind::allBut) {
        const auto last = names.begin() + static_cast<std::ptrdiff_t>(skip->nameCount);
        return std::find(names.begin(), last, attribute) == last;
    }
    // The parser hands over the namespaces it declares from its dictionary, but a URI compared as text costs
    // little here: only the named attribute gets this far.
    if (attribute != names[0]) return false;
    if (space == nullptr ? attributeSpace != nullptr : attributeSpace != space && !xmlStrEqual(attributeSpace, space))
        return false;
    return skip->onElement(element, elementSpace);
}
