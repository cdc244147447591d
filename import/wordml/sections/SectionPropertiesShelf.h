#pragma once
// Section properties put away while nothing reads them. In a document of many sections the sections'
// properties are most of the tree: a page size and four margins are eleven elements and attributes of
// the library, some two kilobytes, for sixty bytes of XML. Their children are kept here as a few bytes
// each and made elements again, under the same element, when a reader asks for the section: they are
// put away as soon as the main part's parser has read them (until the header references are gathered and
// the walk reaches the section), and again once the walk is past the paragraph that ends the section,
// which stays for the stories after it that look their section up (most never do).
//
// Only plain properties are put away: the children the section's readers read, their attributes and text.
// Properties holding anything else (a change of the properties, a comment, a namespace declared below
// them, an element of another vocabulary) stay as they are. A tag an element carries is kept with it.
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
    // read() with the properties' children there, which are put away again after when they were.
    template <typename Read>
    void readWhole(xmlNode* properties, Read&& read) {
        const bool wasShelved = !shelved.empty() && shelved.count(properties) != 0;
        restore(properties);
        read();
        if (wasShelved) shelve(properties);
    }
    // For properties about to be freed.
    void forget(const xmlNode* properties) {
        if (!shelved.empty()) shelved.erase(properties);
    }
    void clear() { shelved.clear(); }

private:
    std::unordered_map<const xmlNode*, std::string> shelved;
};
