#include "import/spreadsheet/RunPropertiesTable.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

const char* textOf(const xmlChar* value) {
    return reinterpret_cast<const char*>(value);
}

// An attribute's value as the attribute getters read it (package/xml/XmlNodeHelpers.h): the one text
// node nearly every value is, else the library's joining of its nodes; null where that answers none.
class AttributeValue {
public:
    explicit AttributeValue(const xmlAttr* attribute) {
        const xmlNode* list = attribute->children;
        const bool sole = list != nullptr && list->next == nullptr && list->content != nullptr &&
                          (list->type == XML_TEXT_NODE || list->type == XML_CDATA_SECTION_NODE);
        if (sole) {
            value = list->content;
            return;
        }
        owned = xmlNodeListGetString(attribute->doc, list, 1);
        value = owned;
    }
    ~AttributeValue() { xmlFree(owned); }
    AttributeValue(const AttributeValue&) = delete;
    AttributeValue& operator=(const AttributeValue&) = delete;
    const xmlChar* get() const { return value; }

private:
    const xmlChar* value = nullptr;
    xmlChar* owned = nullptr;
};

// The key spells the tree out: each element's name and attributes, then its child elements between
// marks. Every text goes with its length before it, so no name or value can pass for another's mark.
enum Mark : char { kElement = 'E', kAttribute = 'A', kNoValue = 'N', kValue = 'V', kEnd = '.' };

template <typename Key>
void appendText(Key& key, const char* text) {
    const std::size_t length = std::strlen(text);
    char size[sizeof length];
    std::memcpy(size, &length, sizeof length);
    key.append(size, sizeof size);
    key.append(text, length);
}

// Walks the element's children elements in order, at every depth, as a tree built by copyOf holds them.
// The XML read holds nesting to a few hundred levels, which bounds the recursion.
template <typename Key>
void appendKey(Key& key, const xmlNode* element) {
    key += kElement;
    appendText(key, textOf(element->name));
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        key += kAttribute;
        appendText(key, textOf(attribute->name));
        const AttributeValue value(attribute);
        if (value.get() == nullptr) {
            key += kNoValue;
            continue;
        }
        key += kValue;
        appendText(key, textOf(value.get()));
    }
    for (const xmlNode* child = element->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE) appendKey(key, child);
    key += kEnd;
}

struct NodeRelease {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using OwnedNode = std::unique_ptr<xmlNode, NodeRelease>;

// Adds the element's attributes to the copy, by local name, values as the getters read them.
void copyAttributes(const xmlNode* element, xmlNode* copy) {
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        const AttributeValue value(attribute);
        if (xmlNewProp(copy, attribute->name, value.get()) == nullptr) throw std::bad_alloc();
    }
}

void copyChildren(const xmlNode* element, xmlNode* copy) {
    for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        xmlNode* childCopy = xmlNewChild(copy, nullptr, child->name, nullptr);
        if (childCopy == nullptr) throw std::bad_alloc();
        copyAttributes(child, childCopy);
        copyChildren(child, childCopy);
    }
}

// A tree of its own holding the element's elements and attributes, without namespaces: the font reader
// looks elements and attributes up by local name.
OwnedNode copyOf(const xmlNode* element) {
    OwnedNode copy(xmlNewNode(nullptr, element->name));
    if (!copy) throw std::bad_alloc();
    copyAttributes(element, copy.get());
    copyChildren(element, copy.get());
    return copy;
}

}  // namespace

RunPropertiesTable::~RunPropertiesTable() {
    for (xmlNode* tree : trees) xmlFreeNode(tree);
}

std::uint32_t RunPropertiesTable::numberOf(const xmlNode* properties) {
    key.clear();
    appendKey(key, properties);
    const auto found = numbers.find(key);
    if (found != numbers.end()) return found->second;
    // Every number fits: each kept properties took a run of the part, whose size is held far below.
    const auto number = static_cast<std::uint32_t>(trees.size());
    OwnedNode copy = copyOf(properties);
    trees.push_back(copy.get());
    try {
        numbers.emplace(key, number);
    } catch (...) {
        trees.pop_back();
        throw;
    }
    copy.release();
    return number;
}

const xmlNode* RunPropertiesTable::at(std::uint32_t number) const {
    return number < trees.size() ? trees[number] : nullptr;
}
