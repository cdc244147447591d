#pragma once
// What the shelf keeps of a section it has taken out of the tree (SectionPropertiesShelf.h): the section
// properties' element and everything below it as a compact byte string that holds no pointer. Each
// element is its namespace, its tag, its name, its attributes, its children and an end mark. A namespace
// is written as its place among the declarations in scope at the section's holder (the holder's own and
// its ancestors', nearest first), which are the same ones when the section comes back under that holder;
// a tag the conversion gave an element (xmlGiveTag) is written as its number.
#include <libxml/tree.h>

#include <string>

// Writes the records of the section properties that stand under holder to out (cleared first). False
// when they hold something the records cannot give back exactly: a comment, a processing instruction,
// character data or an entity reference; a namespace declared at or below the properties, which has no
// place among those in scope at the holder; an attribute of a namespace not declared there (xml:); an
// attribute whose value is more than text; text that carries data of the application's; a name longer
// than 255 bytes, or a text longer than the library takes as a length.
bool writeSectionRecords(const xmlNode* properties, const xmlNode* holder, std::string& out);

// Gives the section properties their name, namespace, tag, attributes and children back from their
// records. The element stands under its holder again, in the holder's document, with none of these yet.
// False when memory is lacking or the records are not whole: what was made stays on the element, for the
// caller to take away.
bool buildSectionRecords(xmlNode* properties, const std::string& records);
