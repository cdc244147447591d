/*
 * Keeps a hash map for one combination of parent, child name, attribute and value type at a time.
 * A look-up for another combination, or after the children have changed, reads them all again
 * before it answers.
 */
#include "model/storage/ChildValueIndex.h"

#include "model/storage/ChildNameIndex.h"

xmlNode* ChildValueIndex::find(xmlNode* parent, const char* name, const char* attribute, std::int16_t valueType,
                               const std::string& wanted, KeyOf keyOf) {
    if (parent == nullptr || name == nullptr || attribute == nullptr || keyOf == nullptr) return nullptr;
    if (!isCurrentFor(parent, name, attribute, valueType)) rebuild(parent, name, attribute, valueType, keyOf);
    const auto found = firstByValue.find(wanted);
    return found != firstByValue.end() ? found->second : nullptr;
}

bool ChildValueIndex::isCurrentFor(const xmlNode* parent, const char* name, const char* attribute,
                                   std::int16_t valueType) const {
    // The key reader is not compared, so callers must pass the same one for the same value type. A
    // changed last child means a full rebuild here, not an extension.
    return parent == indexedParent && parent->last == lastChild && removalsSeen == ChildNameIndex::removalCount() &&
           valueType == indexedType && indexedName == name && indexedAttribute == attribute;
}

void ChildValueIndex::rebuild(xmlNode* parent, const char* name, const char* attribute, std::int16_t valueType,
                              KeyOf keyOf) {
    firstByValue.clear();
    // Null matches no request, because find turns a null parent away first.
    indexedParent = nullptr;
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !xmlStrEqual(child->name, reinterpret_cast<const xmlChar*>(name)))
            continue;
        // Children without a key are left out; of two with equal keys, the earlier stays.
        if (std::optional<std::string> key = keyOf(child, attribute, valueType))
            firstByValue.try_emplace(std::move(*key), child);
    }
    // Set last: a key reader that fails leaves no index behind that looks whole.
    indexedParent = parent;
    lastChild = parent->last;
    removalsSeen = ChildNameIndex::removalCount();
    indexedName = name;
    indexedAttribute = attribute;
    indexedType = valueType;
}
