#pragma once
// Section properties put away while no story reads them. A paragraph that ends a section stays after the
// walk has passed it, for the stories after it that look their section up; in a document of many
// sections its properties were most of the tree still held: a page size and four margins are eleven
// elements and attributes of the library, some two kilobytes, for sixty bytes of XML. Once the walk is
// past, the properties' children are kept here as a few bytes each, and made elements again, under the
// same element, when a story asks for the section (most never do).
//
// Only plain properties are put away: elements, their attributes and text. Properties holding anything
// else (a comment, a namespace declared on a child, an element that carries a tag) stay as they are.
#include <libxml/tree.h>

#include <string>
#include <unordered_map>

class SectionPropertiesShelf {
public:
    // Puts the children of the section properties away; false when they stay as they are.
    bool shelve(xmlNode* properties);
    // Gives the section properties their children back, when they were put away. Raises CFail out of
    // memory (the properties left as they were) when memory is lacking.
    void restore(xmlNode* properties);
    // For properties about to be freed.
    void forget(const xmlNode* properties) {
        if (!shelved.empty()) shelved.erase(properties);
    }
    void clear() { shelved.clear(); }

private:
    std::unordered_map<const xmlNode*, std::string> shelved;
};
