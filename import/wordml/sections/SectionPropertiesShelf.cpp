#include "import/wordml/sections/SectionPropertiesShelf.h"

#include <cstring>
#include <new>
#include <string_view>

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

namespace {

// The children are written as records, in document order: an element is its namespace (the library's
// own declaration, which an ancestor of the properties holds for as long as they live), its tag, its name,
// its attributes, its children and an end mark.
constexpr char kElement = 'E';
constexpr char kAttribute = 'A';
constexpr char kText = 'T';
constexpr char kEnd = '/';

// The children a section's readers read and nothing else reads: a part of the tree that only the
// section's readers ask for. A change of the properties (w:sectPrChange) names an author, which the author
// table gathers from the whole tree, and an element of another vocabulary may be markup compatibility's:
// properties with either stay as elements.
constexpr const char* kPropertyNames[] = {
    "headerReference", "footerReference", "footnotePr", "endnotePr", "type",        "pgSz",         "pgMar",
    "paperSrc",        "pgBorders",       "lnNumType",  "pgNumType", "cols",        "formProt",     "vAlign",
    "noEndnote",       "titlePg",         "textDirection", "bidi",   "rtlGutter",   "docGrid",      "printerSettings",
};

bool isPropertyName(const xmlChar* name) {
    for (const char* known : kPropertyNames) {
        if (xmlStrEqual(name, reinterpret_cast<const xmlChar*>(known))) return true;
    }
    return false;
}

bool isPlainAttribute(const xmlAttr* attribute) {
    if (attribute->type != XML_ATTRIBUTE_NODE) return false;
    // A tag the document wrote itself is gathered from the whole tree before any section is read.
    if (xmlStrEqual(attribute->name, reinterpret_cast<const xmlChar*>("AutoUniqueTag"))) return false;
    const xmlNode* value = attribute->children;
    return value == nullptr ||
           (value->type == XML_TEXT_NODE && value->next == nullptr && value->content != nullptr);
}

// Elements of the properties' vocabulary without namespace declarations of their own, attributes holding
// text alone, and text. An element may carry a tag (the library's pointer for the application, which the
// records keep); text never does.
bool arePlain(const xmlNode* node, const xmlNs* vocabulary) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE) {
            if (node->content == nullptr || node->_private != nullptr) return false;
            continue;
        }
        if (node->type != XML_ELEMENT_NODE || node->nsDef != nullptr || node->ns != vocabulary) return false;
        for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            if (!isPlainAttribute(attribute)) return false;
        }
        if (!arePlain(node->children, vocabulary)) return false;
    }
    return true;
}

bool arePlainProperties(const xmlNode* properties) {
    for (const xmlNode* child = properties->children; child != nullptr; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && !isPropertyName(child->name)) return false;
    }
    return properties->ns != nullptr && arePlain(properties->children, properties->ns);
}

template <typename Value>
void put(std::string& out, Value value) {
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

void putText(std::string& out, const xmlChar* text) {
    const std::size_t length = text != nullptr ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
    put(out, length);
    out.append(reinterpret_cast<const char*>(text), length);
}

void write(std::string& out, const xmlNode* node) {
    for (; node != nullptr; node = node->next) {
        if (node->type == XML_TEXT_NODE) {
            out += kText;
            putText(out, node->content);
            continue;
        }
        out += kElement;
        put(out, node->ns);
        put(out, node->_private);
        putText(out, node->name);
        for (const xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
            out += kAttribute;
            put(out, attribute->ns);
            putText(out, attribute->name);
            putText(out, attribute->children != nullptr ? attribute->children->content : nullptr);
        }
        write(out, node->children);
        out += kEnd;
    }
}

// Reads back what write() wrote; the records are the program's own, so they are trusted.
class Records {
public:
    explicit Records(const std::string& bytes) : bytes(bytes) {}

    bool atEnd() const { return at == bytes.size(); }
    char peek() const { return bytes[at]; }
    char kind() { return bytes[at++]; }

    template <typename Value>
    Value take() {
        Value value;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        at += sizeof value;
        return value;
    }

    // Text to be copied before the next take.
    std::string text() {
        const auto length = take<std::size_t>();
        std::string value(bytes.data() + at, length);
        at += length;
        return value;
    }

private:
    const std::string& bytes;
    std::size_t at = 0;
};

const xmlChar* xml(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// Makes the children the records hold under parent, up to the end mark of parent (or the records' end);
// false when memory is lacking.
bool build(Records& records, xmlNode* parent) {
    while (!records.atEnd()) {
        const char kind = records.kind();
        if (kind == kEnd) return true;
        if (kind == kText) {
            const std::string content = records.text();
            xmlNode* text = xmlNewDocTextLen(parent->doc, xml(content), static_cast<int>(content.size()));
            if (text == nullptr) return false;
            xmlAddChild(parent, text);
            continue;
        }
        auto* ns = records.take<xmlNs*>();
        void* tag = records.take<void*>();
        const std::string name = records.text();
        xmlNode* element = xmlNewDocNode(parent->doc, ns, xml(name), nullptr);
        if (element == nullptr) return false;
        element->_private = tag;
        xmlAddChild(parent, element);
        while (records.peek() == kAttribute) {
            records.kind();
            auto* attributeNs = records.take<xmlNs*>();
            const std::string attributeName = records.text();
            const std::string value = records.text();
            if (xmlNewNsProp(element, attributeNs, xml(attributeName), xml(value)) == nullptr) return false;
        }
        if (!build(records, element)) return false;
    }
    return true;
}

}  // namespace

bool SectionPropertiesShelf::shelve(xmlNode* properties) {
    if (properties == nullptr || properties->children == nullptr || shelved.count(properties) != 0) return false;
    if (!arePlainProperties(properties)) return false;
    try {
        std::string records;
        write(records, properties->children);
        shelved.emplace(properties, std::move(records));
    } catch (const std::bad_alloc&) {
        return false;  // they stay as elements, as they would have without the shelf
    }
    xmlFreeNodeList(properties->children);
    properties->children = nullptr;
    properties->last = nullptr;
    return true;
}

void SectionPropertiesShelf::restore(xmlNode* properties) {
    if (shelved.empty()) return;
    const auto found = shelved.find(properties);
    if (found == shelved.end()) return;
    Records records(found->second);
    bool built = false;
    try {
        built = build(records, properties);
    } catch (const std::bad_alloc&) {
    }
    if (!built) {
        // What was made goes again: the properties stay put away, whole, for a later try.
        xmlFreeNodeList(properties->children);
        properties->children = nullptr;
        properties->last = nullptr;
        throwFail(result::kOutOfMemory, __LINE__, unit::kWordMLImport);
    }
    shelved.erase(found);
}
