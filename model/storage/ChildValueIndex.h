#pragma once
// A parent element's children of one name found by the value of one of their attributes. The export
// finds each table story by its mark and each text box's story by its name, once for every anchor: a
// walk along the stories for each, reading every story's attribute, made a document of many tables cost
// the square of their number.
//
// The index maps each value (the key its reader gives) to the first child of the name that holds it. It
// is made at the first look-up and made afresh when the parent has gained children since or the storage
// has freed an element; a value written onto a child already indexed is not seen, so the caller checks
// what it finds.
#include <libxml/tree.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

class ChildValueIndex {
public:
    // The key of a child's attribute, or none when the child lacks it.
    using KeyOf = std::optional<std::string> (*)(xmlNode* child, const char* attribute, std::int16_t valueType);

    // The first child element of parent named name whose key of the attribute is wanted; null for none.
    xmlNode* find(xmlNode* parent, const char* name, const char* attribute, std::int16_t valueType,
                  const std::string& wanted, KeyOf keyOf);

private:
    bool isCurrentFor(const xmlNode* parent, const char* name, const char* attribute, std::int16_t valueType) const;
    void rebuild(xmlNode* parent, const char* name, const char* attribute, std::int16_t valueType, KeyOf keyOf);

    const xmlNode* indexedParent = nullptr;
    const xmlNode* lastChild = nullptr;  // the parent's last child when the index was made
    std::uint64_t removalsSeen = 0;
    std::string indexedName;
    std::string indexedAttribute;
    std::int16_t indexedType = 0;
    std::unordered_map<std::string, xmlNode*> firstByValue;
};
