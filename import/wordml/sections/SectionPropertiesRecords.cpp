/*
 * Flattens an element and all below it into one byte string and later rebuilds the same content on
 * that element. The writer goes through the tree depth first, appending a kind byte and then the
 * fields of each record; the builder takes the same fields in the same order from a bounds-checked
 * reader and recurses likewise. Both number namespaces by the same walk up from the holder, so the
 * declarations there must be unchanged between writing and building. Any step that fails returns
 * false up the whole recursion, leaving a partial result to the caller.
 */
#include "import/wordml/sections/SectionPropertiesRecords.h"

#include <cstdint>
#include <cstring>
#include <limits>

#include "package/xml/XmlLocalName.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// The kinds of record, each its first byte.
constexpr char kSectionRecordElement = 'E';
constexpr char kSectionRecordAttribute = 'A';
constexpr char kSectionRecordText = 'T';
constexpr char kSectionRecordEnd = '/';

// The place written for no namespace at all.
constexpr std::uint16_t kNoNamespacePlace = std::numeric_limits<std::uint16_t>::max();

// The declarations in scope at a holder, numbered from the holder's first one up through its ancestors'.
// The elements of one section nearly all share one namespace: the last one asked for is kept.
class SectionNamespaceScope {
public:
    explicit SectionNamespaceScope(const xmlNode* holder) : holder(holder) {}

    // False when the namespace is not declared in scope (or past the numbers a place can take).
    bool placeOf(const xmlNs* ns, std::uint16_t& place) {
        if (ns == nullptr) {
            place = kNoNamespacePlace;
            return true;
        }
        // A null namespace has returned above, so the initial null here never matches. The kept
        // answer holds only while no declaration is added or removed in scope during the writing.
        if (ns == lastNamespace) {
            place = lastPlace;
            return true;
        }
        std::uint16_t counted = 0;
        for (const xmlNode* scope = holder; scope != nullptr && scope->type == XML_ELEMENT_NODE; scope = scope->parent) {
            for (const xmlNs* declared = scope->nsDef; declared != nullptr; declared = declared->next) {
                // Checked before the comparison, so that a declaration at place 65535 is refused
                // rather than written with the number that means no namespace. Usable places are 0
                // to 65534.
                if (counted == kNoNamespacePlace) return false;
                // Compared by address, not by prefix or URI. With a holder that declares nothing
                // and a root that declares two namespaces, the paragraph and body between them
                // adding none, these get places 0 and 1.
                if (declared == ns) {
                    lastNamespace = ns;
                    lastPlace = place = counted;
                    return true;
                }
                ++counted;
            }
        }
        return false;
    }

    // The declaration at a place; null for no namespace, or for a place no declaration has.
    xmlNs* namespaceAt(std::uint16_t place) const {
        if (place == kNoNamespacePlace) return nullptr;
        std::uint16_t counted = 0;
        for (const xmlNode* scope = holder; scope != nullptr && scope->type == XML_ELEMENT_NODE; scope = scope->parent) {
            for (xmlNs* declared = scope->nsDef; declared != nullptr; declared = declared->next) {
                // The place is compared before the count goes up, matching placeOf: place 1 is the
                // second declaration met.
                if (counted++ == place) return declared;
            }
        }
        return nullptr;
    }

private:
    const xmlNode* holder;
    const xmlNs* lastNamespace = nullptr;
    std::uint16_t lastPlace = 0;
};

// Appends to the string it is given and never clears or shortens it, so after a false the string
// holds an unfinished record.
class SectionRecordWriter {
public:
    SectionRecordWriter(const xmlNode* holder, std::string& out) : scope(holder), out(out) {}

    bool writeElement(const xmlNode* element) {
        // Needed beside placeOf, which sees only namespaces in use: a declaration nothing refers
        // to would otherwise be lost without notice.
        if (element->nsDef != nullptr) return false;
        std::uint16_t place = 0;
        // The pointer field is read as a signed number, so a negative tag keeps its value; one
        // that does not fit 32 bits is refused rather than cut.
        const std::intptr_t tag = reinterpret_cast<std::intptr_t>(element->_private);
        if (!scope.placeOf(element->ns, place) || tag < std::numeric_limits<std::int32_t>::min() ||
            tag > std::numeric_limits<std::int32_t>::max())
            return false;
        // An element record is the kind, 2 bytes of place, 4 of tag, 1 of name length and the
        // name. For sectPr that is 1 + 2 + 4 + 1 + 6 = 14 bytes, and the end mark makes 15 when it
        // is empty.
        out += kSectionRecordElement;
        appendValue(place);
        appendValue(static_cast<std::int32_t>(tag));
        if (!appendName(element->name)) return false;
        // Attributes must come before children: the builder reads them as one run and refuses an
        // attribute record after that.
        for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
            if (!writeAttribute(attribute)) return false;
        }
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (!writeChild(child)) return false;
        }
        out += kSectionRecordEnd;
        return true;
    }

private:
    bool writeChild(const xmlNode* child) {
        if (child->type == XML_ELEMENT_NODE) return writeElement(child);
        if (child->type != XML_TEXT_NODE || child->content == nullptr || child->_private != nullptr) return false;
        out += kSectionRecordText;
        return appendText(child->content);
    }

    bool writeAttribute(const xmlAttr* attribute) {
        const xmlNode* value = attribute->children;
        // An attribute without a value node is written as a text of length 0.
        const bool plainText = value == nullptr || (value->type == XML_TEXT_NODE && value->next == nullptr &&
                                                    value->content != nullptr);
        std::uint16_t place = 0;
        if (attribute->type != XML_ATTRIBUTE_NODE || !plainText || !scope.placeOf(attribute->ns, place)) return false;
        out += kSectionRecordAttribute;
        appendValue(place);
        return appendName(attribute->name) && appendText(value != nullptr ? value->content : nullptr);
    }

    template <typename Value>
    void appendValue(Value value) {
        // The bytes go out in the machine's own order and without padding between fields. The type
        // of the argument sets the field's width, so the reader has to take each field with the
        // same type.
        out.append(reinterpret_cast<const char*>(&value), sizeof value);
    }

    bool appendName(const xmlChar* name) {
        const std::size_t length = name != nullptr ? std::strlen(reinterpret_cast<const char*>(name)) : 0;
        // Tested before the cast below, which would turn a length of 256 into 0.
        if (length == 0 || length > std::numeric_limits<std::uint8_t>::max()) return false;
        appendValue(static_cast<std::uint8_t>(length));
        out.append(reinterpret_cast<const char*>(name), length);
        return true;
    }

    // At most what the library takes back as a length.
    bool appendText(const xmlChar* text) {
        const std::size_t length = text != nullptr ? std::strlen(reinterpret_cast<const char*>(text)) : 0;
        if (length > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
        appendValue(static_cast<std::uint32_t>(length));
        out.append(reinterpret_cast<const char*>(text), length);
        return true;
    }

    SectionNamespaceScope scope;
    std::string& out;
};

// Reads the records back. They are the program's own, written whole, yet every read is checked against
// their end all the same: a record that runs past it ends the build as lacking memory does.
class SectionRecordReader {
public:
    explicit SectionRecordReader(const std::string& records) : records(records) {}

    bool atEnd() const { return at >= records.size(); }
    bool nextIs(char kind) const { return at < records.size() && records[at] == kind; }
    bool take(char& kind) { return takeBytes(&kind, 1); }

    template <typename Value>
    bool take(Value& value) {
        // Copied out byte by byte, since a field may start at any offset, aligned or not.
        return takeBytes(&value, sizeof value);
    }

    // A name or a text, copied so that it ends with a null.
    bool takeName(std::string& name) {
        std::uint8_t length = 0;
        return take(length) && takeString(length, name);
    }
    bool takeText(std::string& text) {
        std::uint32_t length = 0;
        return take(length) && takeString(length, text);
    }

private:
    bool takeBytes(void* into, std::size_t count) {
        // The position never passes the size, so the subtraction cannot wrap, as adding a large
        // count to the position could. With 10 bytes, position 8 and count 4, 4 exceeds the 2 left
        // and nothing is read.
        if (count > records.size() - at) return false;
        std::memcpy(into, records.data() + at, count);
        at += count;
        return true;
    }

    bool takeString(std::size_t length, std::string& into) {
        if (length > records.size() - at) return false;
        into.assign(records, at, length);
        at += length;
        return true;
    }

    const std::string& records;
    std::size_t at = 0;
};

// The pointer holds only until the string next changes, and the builder reuses its strings for
// every record.
const xmlChar* recordedChars(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

// The name as the document keeps names: in its dictionary when it has one.
const xmlChar* documentName(xmlDoc* document, const std::string& name) {
    // A dictionary's string belongs to the dictionary, a plain copy to the element;
    // emptySectionElement asks xmlDictOwns which it is before freeing.
    if (document != nullptr && document->dict != nullptr)
        return xmlDictLookup(document->dict, recordedChars(name), static_cast<int>(name.size()));
    return xmlStrndup(recordedChars(name), static_cast<int>(name.size()));
}

class SectionRecordBuilder {
public:
    SectionRecordBuilder(SectionRecordReader& reader, const xmlNode* holder) : reader(reader), scope(holder) {}

    // The section's own record, onto the element itself.
    bool buildSection(xmlNode* properties) {
        char kind = 0;
        std::uint16_t place = 0;
        std::int32_t tag = 0;
        if (!reader.take(kind) || kind != kSectionRecordElement || !reader.take(place) || !reader.take(tag) ||
            !reader.takeName(name))
            return false;
        properties->name = documentName(properties->doc, name);
        if (properties->name == nullptr) return false;
        stampXmlName(properties);
        properties->ns = scope.namespaceAt(place);
        xmlGiveTag(properties, tag);
        return buildContent(properties);
    }

private:
    // The element's attributes and children, up to its end mark.
    bool buildContent(xmlNode* element) {
        // Only looks at the kind, leaving the first record that is not an attribute for the loop
        // below.
        while (reader.nextIs(kSectionRecordAttribute)) {
            char kind = 0;
            std::uint16_t place = 0;
            if (!reader.take(kind) || !reader.take(place) || !reader.takeName(name) || !reader.takeText(text))
                return false;
            // The value is taken as plain text, so an ampersand in it is not read as the start of
            // an entity.
            if (xmlNewNsProp(element, scope.namespaceAt(place), recordedChars(name), recordedChars(text)) == nullptr)
                return false;
        }
        // Only an end mark finishes an element well; records that run out first fall through to
        // false.
        while (!reader.atEnd()) {
            char kind = 0;
            if (!reader.take(kind)) return false;
            if (kind == kSectionRecordEnd) return true;
            if (kind == kSectionRecordText) {
                if (!buildText(element)) return false;
            } else if (kind != kSectionRecordElement || !buildChild(element)) {
                return false;
            }
        }
        return false;
    }

    bool buildText(xmlNode* parent) {
        if (!reader.takeText(text)) return false;
        xmlNode* node = xmlNewDocTextLen(parent->doc, recordedChars(text), static_cast<int>(text.size()));
        if (node == nullptr) return false;
        // The library may merge the node into a text just before it and free it, so it must not be
        // used after this call.
        xmlAddChild(parent, node);
        return true;
    }

    bool buildChild(xmlNode* parent) {
        std::uint16_t place = 0;
        std::int32_t tag = 0;
        if (!reader.take(place) || !reader.take(tag) || !reader.takeName(name)) return false;
        // The kind byte was already taken by buildContent. The name is used here, before the
        // recursion overwrites the shared string.
        xmlNode* element = xmlNewDocNode(parent->doc, scope.namespaceAt(place), recordedChars(name), nullptr);
        if (element == nullptr) return false;
        xmlGiveTag(element, tag);
        // Linked before its content is built, so that after a failure everything made hangs below
        // the section and goes when the caller empties it.
        xmlAddChild(parent, element);
        return buildContent(element);
    }

    SectionRecordReader& reader;
    SectionNamespaceScope scope;
    std::string name;  // the name and text last read, reused record after record
    std::string text;
};

}  // namespace

bool writeSectionRecords(const xmlNode* properties, const xmlNode* holder, std::string& out) {
    out.clear();
    SectionRecordWriter writer(holder, out);
    return writer.writeElement(properties);
}

bool buildSectionRecords(xmlNode* properties, const std::string& records) {
    SectionRecordReader reader(records);
    // The holder is found through the parent, so the element must be linked before this call, as
    // giveBack does.
    SectionRecordBuilder builder(reader, properties->parent);
    // Bytes left after the section's own end mark also make it fail, though the element is by then
    // fully built.
    return builder.buildSection(properties) && reader.atEnd();
}
