#include "model/storage/CStream.h"

#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/encoding/UrlCodec.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "model/storage/AttributeWriteFailure.h"
#include "model/storage/SplitToken.h"
#include "model/storage/StoredTextDecoder.h"
#include "model/storage/ElementWalk.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

// Element text up to this size is joined into one text node as it is written.
constexpr int kJoinedTextBytes = 1024;

// Attribute values up to this size are kept in the document's dictionary: the small numbers and flags
// that repeat in every run element. Longer ones (positions, ids) are mostly unique, and a dictionary
// crowded with them costs more to search than their copies cost.
constexpr std::size_t kInternedValueBytes = 4;

// throwIfNull and throwIfNullObject for the checks made at every attribute, tested in place: the call
// is made only on the way to the failure.
void failIfNull(const void* pointer, int line) {
    if (pointer == nullptr) throwIfNull(pointer, line, unit::kStorage);
}

void failIfNullObject(const void* pointer, int line) {
    if (pointer == nullptr) throwIfNullObject(pointer, line, unit::kStorage);
}

const char* chars(const xmlChar* text) {
    return reinterpret_cast<const char*>(text);
}

// std::string and the codecs report a lack of memory as std::bad_alloc; the storage reports it as CFail 12.
template <typename Work>
void failingAsStorage(int line, Work&& work) {
    raisingOutOfMemory(line, unit::kStorage, std::forward<Work>(work));
}

// Walks the pairs of a key list: each attribute name with the letter of its directive. Stops at the end
// of the list, at a name without a directive and at a directive that is not two characters long.
template <typename Visit>
void walkKeyList(const char* format, Visit&& visit) {
    if (format == nullptr) return;
    std::string list(format);
    char* cursor = nullptr;
    char* name = splitToken(list.data(), " ", &cursor);
    while (name != nullptr) {
        const char* directive = splitToken(nullptr, " ", &cursor);
        if (directive == nullptr || std::strlen(directive) != 2) return;
        visit(name, directive[1]);
        name = splitToken(nullptr, " ", &cursor);
    }
}

// Look-ups by these kinds of value go through an index (ChildValueIndex.h), keyed as below.
bool hasValueKey(std::int16_t valueType) {
    return valueType == childmatch::kText || valueType == childmatch::kInteger;
}

std::string wantedKey(const void* value, std::int16_t valueType) {
    if (valueType == childmatch::kText) return static_cast<const char*>(value);
    return std::to_string(*static_cast<const std::int32_t*>(value));
}

bool unpackImage(xmlNode* element);

// The image a library element keeps, with the store that holds it; none for an element of a document that
// keeps no images.
struct KeptImage {
    ImageElement* image = nullptr;
    ElementImages* store = nullptr;
};

KeptImage keptImageOf(const xmlNode* element) {
    ImageElement* image = ElementImages::of(element);
    if (image == nullptr) return {};
    PackedAttributes* packed = PackedAttributes::of(element);
    if (packed == nullptr) return {};
    return KeptImage{image, &packed->images()};
}

// The text of the image's attribute of that name as the library's attribute made of it holds it; false when
// the image has none of that name.
bool imageAttributeText(const KeptImage& kept, const char* name, std::string& text) {
    const std::optional<ImageAttribute> found = kept.store->findAttribute(kept.image, name);
    if (!found) return false;
    if (found->binary != nullptr) text.assign(EncodedValue(found->letter, found->binary).view());
    else text.assign(found->text);
    return true;
}

// Texts up to this long are compared and keyed from an image as the library's reading of the attribute
// would (which takes texts far longer).
constexpr std::size_t kShortKeyText = 1024;

// The key of an image's attribute, as storedKey reads it from the library's attribute made of it, for the
// values an image tells without the library: a number stored as one (letter d or l) for an integer, a short
// text for a text. Outer nullopt: the library must tell; inner nullopt: no key.
std::optional<std::optional<std::string>> imageKey(const KeptImage& kept, const char* name, std::int16_t valueType) {
    if (valueType != childmatch::kInteger && valueType != childmatch::kText) return std::nullopt;
    const std::optional<ImageAttribute> found = kept.store->findAttribute(kept.image, name);
    if (!found) return std::optional<std::string>();
    if (valueType == childmatch::kInteger) {
        if (found->binary == nullptr || (found->letter != 'l' && found->letter != 'd')) return std::nullopt;
        std::int32_t number = 0;
        if (found->letter == 'l') {
            std::memcpy(&number, found->binary, sizeof number);
        } else {
            std::int16_t shortNumber = 0;
            std::memcpy(&shortNumber, found->binary, sizeof shortNumber);
            number = shortNumber;
        }
        return std::optional<std::string>(std::to_string(number));
    }
    if (found->binary != nullptr || std::strlen(found->text) > kShortKeyText) return std::nullopt;
    return std::optional<std::string>(decodeStoredText(found->text));
}


// The key of the element's attribute, read as attributeMatches reads it.
std::optional<std::string> storedKey(xmlNode* element, const char* attribute, std::int16_t valueType) {
    const KeptImage kept = keptImageOf(element);
    if (kept.image != nullptr) {
        if (const auto key = imageKey(kept, attribute, valueType)) return *key;
    }
    if (!unpackImage(element)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    PackedAttributes* packed = PackedAttributes::of(element);
    if (packed != nullptr && !packed->unpack(element)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    std::int16_t present = 0;
    if (valueType == childmatch::kText) {
        const char* text = xmlGetAttrString(element, nullptr, attribute, &present);
        if (present != 1 || text == nullptr) return std::nullopt;
        return decodeStoredText(text);
    }
    const std::int32_t number = xmlGetAttrInt(element, nullptr, attribute, &present);
    if (present != 1) return std::nullopt;
    return std::to_string(number);
}

bool attributeMatches(xmlNode* element, const char* attribute, const void* value, std::int16_t valueType) {
    // The package's readers see only the library's own attributes. The elements looked up by an
    // attribute (stories, sheets) are few and small. A story kept as an image tells its mark and its name
    // from the image.
    const KeptImage kept = keptImageOf(element);
    if (kept.image != nullptr) {
        if (const auto key = imageKey(kept, attribute, valueType)) {
            if (!*key) return false;
            if (valueType == childmatch::kText) return **key == static_cast<const char*>(value);
            return **key == std::to_string(*static_cast<const std::int32_t*>(value));
        }
    }
    if (!unpackImage(element)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    PackedAttributes* packed = PackedAttributes::of(element);
    if (packed != nullptr && !packed->unpack(element)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    std::int16_t present = 0;
    bool equal = false;
    switch (valueType) {
    case childmatch::kBoolean:
        equal = xmlGetAttrBool(element, nullptr, attribute, &present) == *static_cast<const std::int16_t*>(value);
        break;
    case childmatch::kText: {
        // Texts are stored %-encoded: the wanted text is compared with what the value decodes to.
        const char* text = xmlGetAttrString(element, nullptr, attribute, &present);
        equal = text != nullptr && decodeStoredText(text) == static_cast<const char*>(value);
        break;
    }
    case childmatch::kInteger:
        equal = xmlGetAttrInt(element, nullptr, attribute, &present) == *static_cast<const std::int32_t*>(value);
        break;
    case childmatch::kDate:
        equal = xmlGetAttrDate(element, nullptr, attribute, &present) == *static_cast<const std::int32_t*>(value);
        break;
    case childmatch::kReal:
        equal = xmlGetAttrDouble(element, nullptr, attribute, &present) == *static_cast<const double*>(value);
        break;
    default:
        return false;
    }
    return present == 1 && equal;
}

// An attribute value the document's dictionary keeps: one copy for every attribute of that value.
xmlNode* internedText(xmlDoc* document, std::string_view value) {
    const xmlChar* kept = xmlDictLookup(document->dict, xmlChars(value.data()), static_cast<int>(value.size()));
    if (kept == nullptr) return nullptr;
    xmlNode* text = xmlNewDocText(document, nullptr);
    if (text == nullptr) return nullptr;
    // The library frees a text node's content only when its document's dictionary does not own it.
    text->content = const_cast<xmlChar*>(kept);
    return text;
}

// The element's library attribute (without a namespace) of that name; null when it has none.
xmlAttr* libraryAttribute(xmlNode* element, const char* name) {
    xmlAttr* attribute = element->properties;
    while (attribute != nullptr && (attribute->ns != nullptr || !xmlStrEqual(attribute->name, xmlChars(name)))) {
        attribute = attribute->next;
    }
    return attribute;
}

// Sets the library attribute (without a namespace) of the element, replacing its value when it has
// one, as xmlSetProp does; in a document with a dictionary a short value is the dictionary's. The
// value is followed by a 0 byte.
bool setLibraryAttribute(xmlNode* element, const char* name, std::string_view value) {
    xmlDoc* document = element->doc;
    if (document == nullptr || document->dict == nullptr || value.size() > kInternedValueBytes) {
        return xmlSetProp(element, xmlChars(name), xmlChars(value.data())) != nullptr;
    }
    xmlNode* text = internedText(document, value);
    if (text == nullptr) return false;
    xmlAttr* attribute = libraryAttribute(element, name);
    if (attribute == nullptr) attribute = xmlNewProp(element, xmlChars(name), nullptr);
    if (attribute == nullptr) {
        xmlFreeNode(text);
        return false;
    }
    if (attribute->children != nullptr) xmlFreeNodeList(attribute->children);
    text->parent = reinterpret_cast<xmlNode*>(attribute);
    attribute->children = text;
    attribute->last = text;
    return true;
}

// Sets the attribute: packed in a document that packs them, unless the element already has it as a
// library attribute, whose value is then replaced where it stands. The value is followed by a 0 byte.
bool setAttribute(xmlNode* element, const char* name, std::string_view value, NameLife life) {
    PackedAttributes* packed = PackedAttributes::of(element);
    if (packed == nullptr || libraryAttribute(element, name) != nullptr) return setLibraryAttribute(element, name, value);
    return packed->set(element, name, value, life);
}

// Whether an element name ends in a number ("Form000123", "Rule2040"): such a name is its element's alone.
bool isNumberedName(const char* name) {
    const std::size_t length = std::strlen(name);
    return length > 0 && name[length - 1] >= '0' && name[length - 1] <= '9';
}

// A new element without a namespace in the parent's document, appended to the parent. Its name is the
// dictionary's, as a parsed document's are, unless the name is numbered: a long story numbers hundreds
// of thousands of runs, and the library's dictionary stops growing its table at some ten thousand
// entries, so every later name would be found along ever longer chains.
xmlNode* appendChild(xmlNode* parent, const char* name) {
    xmlNode* child = isNumberedName(name) ? xmlNewNode(nullptr, xmlChars(name)) : xmlNewDocNode(parent->doc, nullptr, xmlChars(name), nullptr);
    if (child == nullptr) return nullptr;
    if (xmlAddChild(parent, child) == nullptr) {
        xmlFreeNode(child);
        return nullptr;
    }
    return child;
}

// A piece of element text in its stored form, after the element's last child. The library's own append
// merges every write into the text before it, which copies the element's whole text each time and makes a
// story written chunk by chunk quadratic. Short texts are still joined (the copy is bounded); past that a
// piece starts a text node of its own, linked after the element's last child by hand. Reading concatenates
// the text nodes again.
void appendStoredText(xmlNode* node, std::string_view stored) {
    if (stored.size() > static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    xmlNode* last = node->last;
    if (last != nullptr && last->type == XML_TEXT_NODE && last->content != nullptr &&
        xmlStrlen(last->content) < kJoinedTextBytes) {
        if (xmlTextConcat(last, xmlChars(stored.data()), static_cast<int>(stored.size())) != 0) {
            throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
        }
        return;
    }
    xmlNode* added = xmlNewDocTextLen(node->doc, xmlChars(stored.data()), static_cast<int>(stored.size()));
    throwIfNull(added, __LINE__, unit::kStorage);
    added->parent = node;
    added->prev = node->last;
    if (node->last != nullptr) node->last->next = added;
    else node->children = added;
    node->last = added;
}

// Writes the image's attributes, text and children under the library element, as the writes made into
// the image would have written them.
void writeImageContent(xmlNode* element, const ImageElement& image, ElementImages& store) {
    ElementImages::visitAttributes(&image, [&](const ImageAttribute& attribute) {
        const char* name = chars(store.nameOf(attribute.name));
        bool set = false;
        if (attribute.binary != nullptr) {
            const EncodedValue value(attribute.letter, attribute.binary);
            set = setAttribute(element, name, value.view(), NameLife::kLasting);
        } else {
            set = setAttribute(element, name, attribute.text, NameLife::kLasting);
        }
        if (!set) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    });
    for (const ImageElement* child = image.firstChild; child != nullptr; child = child->next) {
        if (child->text != nullptr) {
            appendStoredText(element, std::string_view(child->text, child->textSize));
            continue;
        }
        char name[ElementImages::kLongestName + 1];
        store.writeName(*child, name);
        xmlNode* made = appendChild(element, name);
        throwIfNull(made, __LINE__, unit::kStorage);
        writeImageContent(made, *child, store);
    }
}

// Takes back what writeImageContent made of an element that had nothing of its own.
void clearElement(xmlNode* element) {
    ChildNameIndex::noteRemoval();
    xmlNode* child = element->children;
    while (child != nullptr) {
        xmlNode* next = child->next;
        xmlUnlinkNode(child);
        xmlFreeNode(child);
        child = next;
    }
    if (element->properties != nullptr) {
        xmlFreePropList(element->properties);
        element->properties = nullptr;
    }
    element->_private = nullptr;  // packed attributes: their bytes stay in the pool until the document goes
}

// The places (among their siblings) of the image elements from `root` down to `target`, appended to
// `path`; false when target lies nowhere under root.
bool pathWithin(const ImageElement* root, const ImageElement* target, std::vector<std::size_t>& path) {
    if (root == target) return true;
    std::size_t place = 0;
    for (const ImageElement* child = root->firstChild; child != nullptr; child = child->next) {
        if (child->text != nullptr) continue;
        path.push_back(place++);
        if (pathWithin(child, target, path)) return true;
        path.pop_back();
    }
    return false;
}

// The library element made of an image element of the image that `host` kept: the one at the same
// places among the elements made of the image's children. Null when there is none.
xmlNode* libraryElementOf(xmlNode* host, const ImageElement* root, const ImageElement* target) {
    std::vector<std::size_t> path;
    if (host == nullptr || root == nullptr || !pathWithin(root, target, path)) return nullptr;
    xmlNode* at = host;
    for (const std::size_t place : path) {
        std::size_t seen = 0;
        xmlNode* child = at->children;
        for (; child != nullptr; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            if (seen++ == place) break;
        }
        if (child == nullptr) return nullptr;
        at = child;
    }
    return at;
}

// Makes one element's image the library's.
bool unpackImage(xmlNode* element) {
    const KeptImage kept = keptImageOf(element);
    if (kept.image == nullptr) return true;
    const std::int16_t code = failureCode([&] {
        raisingOutOfMemory(__LINE__, unit::kStorage, [&] { writeImageContent(element, *kept.image, *kept.store); });
    });
    if (code != result::kSuccess) {
        clearElement(element);
        return false;
    }
    ElementImages::forget(element);
    return true;
}

}  // namespace

bool unpackImages(xmlNode* top) {
    return everyElementOf(top, [&](xmlNode* element) { return unpackImage(element); });
}

const xmlNode* nextTextPart(const xmlNode* element, const xmlNode* after) {
    if (element == nullptr) return nullptr;
    const xmlNode* at = after == nullptr ? element->children : after;
    bool stepFirst = after != nullptr;
    while (at != nullptr) {
        if (!stepFirst && (at->type == XML_TEXT_NODE || at->type == XML_CDATA_SECTION_NODE) && at->content != nullptr) {
            return at;
        }
        stepFirst = false;
        // Into child elements only: an entity reference's children are the entity, which is not followed.
        if (at->type == XML_ELEMENT_NODE && at->children != nullptr) {
            at = at->children;
            continue;
        }
        while (at != nullptr && at->next == nullptr) {
            at = at->parent;
            if (at == element) return nullptr;
        }
        if (at != nullptr) at = at->next;
    }
    return nullptr;
}

namespace {

// Calls visit with the content of each text and CDATA node within the element, in document order.
template <typename Visit>
void forEachTextPart(const xmlNode* element, Visit&& visit) {
    for (const xmlNode* part = nextTextPart(element, nullptr); part != nullptr; part = nextTextPart(element, part)) {
        visit(std::string_view(chars(part->content)));
    }
}

// A story's text of hundreds of megabytes may lie in one text node (as a stored file parses back) or in
// thousands of smaller ones (as it was stored, a chunk at a time): it is visited in pieces, with Stop asked
// after every kVisitedPieceBytes, however its nodes split it. The decoding takes its parts split anywhere.
constexpr std::size_t kVisitedPieceBytes = 1 << 20;

template <typename Visit>
void forEachTextPiece(const xmlNode* element, Visit&& visit) {
    std::size_t visitedSincePoll = 0;
    forEachTextPart(element, [&](std::string_view part) {
        do {
            const std::string_view piece = part.substr(0, kVisitedPieceBytes - visitedSincePoll);
            visit(piece);
            part.remove_prefix(piece.size());
            visitedSincePoll += piece.size();
            if (visitedSincePoll == kVisitedPieceBytes) {
                visitedSincePoll = 0;
                raiseIfStopRequested(__LINE__, unit::kStorage);
            }
        } while (!part.empty());
    });
}

// The same for an image's text, which keeps its pieces as they were written.
template <typename Visit>
void forEachImageTextPiece(const ImageElement& image, Visit&& visit) {
    std::size_t visitedSincePoll = 0;
    forEachImageText(image, [&](std::string_view part) {
        while (!part.empty()) {
            const std::string_view taken = part.substr(0, kVisitedPieceBytes - visitedSincePoll);
            visit(taken);
            part.remove_prefix(taken.size());
            visitedSincePoll += taken.size();
            if (visitedSincePoll == kVisitedPieceBytes) {
                visitedSincePoll = 0;
                raiseIfStopRequested(__LINE__, unit::kStorage);
            }
        }
    });
}

}  // namespace

std::string elementText(const xmlNode* element) {
    // A story's text is spread over many nodes: measured first, it is gathered without growing.
    std::size_t size = 0;
    forEachTextPart(element, [&](std::string_view part) { size += part.size(); });
    std::string text;
    text.reserve(size);
    forEachTextPart(element, [&](std::string_view part) { text += part; });
    return text;
}

namespace {

// The text of an attribute node as the document holds it (entity references not followed).
void attributeText(const xmlAttr* attribute, std::string& value) {
    value.clear();
    for (const xmlNode* part = attribute->children; part != nullptr; part = part->next) {
        if (part->type == XML_TEXT_NODE && part->content != nullptr) value += chars(part->content);
    }
}

}  // namespace

bool attributeValue(const xmlNode* element, const char* name, std::string& value) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE || name == nullptr) return false;
    const KeptImage kept = keptImageOf(element);
    if (kept.image != nullptr) return imageAttributeText(kept, name, value);
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        if (!xmlStrEqual(attribute->name, xmlChars(name))) continue;
        attributeText(attribute, value);
        return true;
    }
    for (const PackedAttribute& attribute : PackedAttributes::list(element)) {
        if (!xmlStrEqual(attribute.name, xmlChars(name))) continue;
        value.assign(attribute.value);
        return true;
    }
    return false;
}

const char* singleTextValue(const xmlAttr* attribute) {
    const xmlNode* part = attribute->children;
    if (part == nullptr) return "";
    if (part->next != nullptr || part->type != XML_TEXT_NODE) return nullptr;
    return part->content == nullptr ? "" : chars(part->content);
}

CStream::CStream(CStream* parent, const char* name, std::int16_t create) {
    if (parent == nullptr) {
        if (create != 1) return;
        throwIfNullObject(name, __LINE__, unit::kStorage);
        node = xmlNewNode(nullptr, xmlChars(name));
        throwIfNull(node, __LINE__, unit::kStorage);
        ownsNode = true;
        return;
    }
    throwIfNullObject(name, __LINE__, unit::kStorage);
    if (ImageElement* parentImage = parent->liveImage()) {
        ImageElement* child = nullptr;
        if (create == 0) {
            child = parent->imageStore->findChild(parentImage, name);
            throwIfNull(child, __LINE__, unit::kStorage);
        } else {
            failingAsStorage(__LINE__, [&] { child = parent->imageStore->addChild(parentImage, name); });
        }
        image = child;
        imageRoot = parent->imageRoot;
        imageHost = parent->imageHost;
        imageStore = parent->imageStore;
        return;
    }
    throwIfNull(parent->node, __LINE__, unit::kStorage);
    if (create == 0) {
        node = parent->findOwnChild(name, nullptr, nullptr, 0);
        throwIfNull(node, __LINE__, unit::kStorage);
        enterKeptImage();
    } else {
        node = appendChild(parent->node, name);
        throwIfNull(node, __LINE__, unit::kStorage);
    }
}

CStream::CStream(CStream* parent, const NumberedChild& child) {
    throwIfNullObject(parent, __LINE__, unit::kStorage);
    throwIfNullObject(child.start, __LINE__, unit::kStorage);
    if (ImageElement* parentImage = parent->liveImage()) {
        failingAsStorage(__LINE__, [&] {
            image = parent->imageStore->addNumberedChild(parentImage, child.start, child.number, child.digits);
        });
        imageRoot = parent->imageRoot;
        imageHost = parent->imageHost;
        imageStore = parent->imageStore;
        return;
    }
    throwIfNull(parent->node, __LINE__, unit::kStorage);
    char name[ElementImages::kLongestName + 1];
    writeNumberedName(name, sizeof name, child.start, child.number, child.digits);
    node = appendChild(parent->node, name);
    throwIfNull(node, __LINE__, unit::kStorage);
}

CStream::CStream(CStream* parent, const char* name, const char* attribute, const void* value, std::int16_t valueType) {
    throwIfNullObject(name, __LINE__, unit::kStorage);
    throwIfNull(parent == nullptr ? nullptr : parent->getNode(), __LINE__, unit::kStorage);
    node = parent->findOwnChild(name, attribute, value, valueType);
    throwIfNull(node, __LINE__, unit::kStorage);
    enterKeptImage();
}

void CStream::enterKeptImage() {
    const KeptImage kept = keptImageOf(node);
    image = kept.image;
    imageRoot = kept.image;
    imageHost = kept.image != nullptr ? node : nullptr;
    imageStore = kept.store;
}

void CStream::forgetImage() const {
    image = nullptr;
    imageRoot = nullptr;
    imageHost = nullptr;
    imageStore = nullptr;
}

void CStream::leaveImage() const {
    if (node != imageHost) node = libraryElementOf(imageHost, imageRoot, image);
    forgetImage();
}

xmlNode* CStream::nodeLeavingImage() const {
    if (!unpackImages(imageHost)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    leaveImage();
    return node;
}

void CStream::keepAsImage() {
    if (node == nullptr || liveImage() != nullptr || node->type != XML_ELEMENT_NODE) return;
    if (node->children != nullptr || node->properties != nullptr || node->_private != nullptr) return;
    PackedAttributes* packed = PackedAttributes::of(node);
    if (packed == nullptr) return;
    try {
        packed->images().keepAsImage(node);
    } catch (const std::bad_alloc&) {
        return;  // the element stays the library's
    }
    enterKeptImage();
}

CStream::ImagePlace CStream::getImagePlace() const {
    if (liveImage() == nullptr) return {};
    return ImagePlace{imageStore, imageRoot, imageHost};
}

void CStream::setImage(const ImagePlace& place, ImageElement* element) {
    setNode(nullptr);
    if (element == nullptr || place.store == nullptr || place.root == nullptr || place.host == nullptr) return;
    image = element;
    imageRoot = place.root;
    imageHost = place.host;
    imageStore = place.store;
    liveImage();
}

const char* CStream::imageName(std::uint32_t number) const {
    return chars(imageStore->nameOf(number));
}

std::uint64_t CStream::imageNamesSerial() const {
    return imageStore->serial();
}

bool CStream::appendImageCopy(std::uint64_t serial, const ImageElement* root, const ImageElement& source) {
    ImageElement* live = liveImage();
    if (live == nullptr || root == nullptr || root != imageRoot || serial != imageStore->serial()) return false;
    if (attributeWriteFailureArmed()) return false;
    failingAsStorage(__LINE__, [&] { imageStore->addCopy(live, source); });
    return true;
}

bool CStream::hasChild(const char* name) {
    if (const ImageElement* live = liveImage()) return imageStore->findChild(live, name) != nullptr;
    return node != nullptr && findOwnChild(name, nullptr, nullptr, 0) != nullptr;
}

bool CStream::hasChildren() const {
    if (const ImageElement* live = liveImage()) return live->firstChild != nullptr;
    return node != nullptr && node->children != nullptr;
}

CStream::~CStream() {
    releaseOwnedNode();
}

void CStream::releaseOwnedNode() {
    // Only an element that no tree took in the meantime: a document frees its own elements.
    if (ownsNode && node != nullptr && node->parent == nullptr) {
        ChildNameIndex::noteRemoval();
        xmlFreeNode(node);
    }
    ownsNode = false;
}

void CStream::setNode(xmlNode* element) {
    releaseOwnedNode();
    childIndex.reset();
    node = element;
    enterKeptImage();
}

std::int16_t CStream::remove() {
    getNode();
    // The root element stays: the storage stands on it.
    if (node == nullptr || node->parent == nullptr || node->parent->type != XML_ELEMENT_NODE) return result::kSuccess;
    // Nothing holds the element once it is out of the tree, and nothing may use it again: free it now,
    // while its document (whose dictionary may hold its names) still exists.
    ChildNameIndex::noteRemoval();
    xmlUnlinkNode(node);
    xmlFreeNode(node);
    node = nullptr;
    return result::kSuccess;
}

std::int16_t CStream::getText(char** text, std::int32_t* length) {
    // An image's text is gathered from its pieces, as elementText gathers the library's.
    const ImageElement* live = liveImage();
    if (text == nullptr || (live == nullptr && node == nullptr)) return result::kSuccess;
    failingAsStorage(__LINE__, [&] {
        std::string content;
        if (live != nullptr) {
            std::size_t size = 0;
            forEachImageText(*live, [&](std::string_view part) { size += part.size(); });
            content.reserve(size);
            forEachImageText(*live, [&](std::string_view part) { content += part; });
        } else {
            content = elementText(node);
        }
        if (content.empty()) return;
        if (content.size() >= static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
        auto* copy = static_cast<char*>(allocMemory(static_cast<std::int32_t>(content.size() + 1)));
        throwIfNull(copy, __LINE__, unit::kStorage);
        std::memcpy(copy, content.c_str(), content.size() + 1);
        *text = copy;
        if (length != nullptr) *length = static_cast<std::int32_t>(content.size());
    });
    return result::kSuccess;
}

std::int16_t CStream::addText(const char* bytes, std::int32_t count) {
    if (bytes == nullptr || count <= 0) return result::kSuccess;
    if (ImageElement* live = liveImage()) {
        // The library's text ends at a 0 byte, as the image's does.
        const std::size_t size = strnlen(bytes, static_cast<std::size_t>(count));
        if (size > 0) failingAsStorage(__LINE__, [&] { imageStore->addText(live, std::string_view(bytes, size)); });
        return result::kSuccess;
    }
    if (node == nullptr) return result::kSuccess;
    xmlNodeAddContentLen(node, xmlChars(bytes), count);
    return result::kSuccess;
}

std::int16_t CStream::readValueList(char16_t** text, std::int32_t* length, const char* format,
                                    std::span<const StorageTarget> targets) {
    failingAsStorage(__LINE__, [&] {
        if (text != nullptr) readElementText(text, length);
        std::size_t next = 0;
        walkKeyList(format, [&](const char* name, char letter) {
            if (!isValueLetter(letter)) return;
            if (next >= targets.size()) throwFail(result::kNullObject, __LINE__, unit::kStorage);
            readAttribute(name, letter, targets[next++]);
        });
    });
    return result::kSuccess;
}

std::int16_t CStream::writeValueList(const char16_t* text, std::int32_t length, const char* format,
                                     std::span<const StorageSource> sources) {
    failingAsStorage(__LINE__, [&] {
        if (text != nullptr) writeElementText(text, length);
        std::size_t next = 0;
        walkKeyList(format, [&](const char* name, char letter) {
            if (!isValueLetter(letter)) return;
            if (next >= sources.size()) throwFail(result::kNullObject, __LINE__, unit::kStorage);
            writeAttribute(name, letter, sources[next++]);
        });
    });
    return result::kSuccess;
}

bool CStream::readAttribute(const char* name, char letter, const StorageTarget& target) {
    if (const ImageElement* live = liveImage()) {
        const std::optional<ImageAttribute> found = imageStore->findAttribute(live, name);
        if (found) readImageAttribute(*found, letter, target);
        return found.has_value();
    }
    throwIfNull(node, __LINE__, unit::kStorage);
    bool present = false;
    failingAsStorage(__LINE__, [&] {
        std::string value;
        present = attributeValue(node, name, value);
        if (present) decodeValue(letter, value, target);
    });
    return present;
}

void CStream::readAttributeValue(const char* value, char letter, const StorageTarget& target) {
    failIfNull(node, __LINE__);
    failIfNullObject(value, __LINE__);
    // A stored value is read where it lies, without gathering a copy.
    failingAsStorage(__LINE__, [&] { decodeValueText(letter, value, target); });
}

void CStream::readImageAttribute(const ImageAttribute& attribute, char letter, const StorageTarget& target) {
    failingAsStorage(__LINE__, [&] {
        if (attribute.binary != nullptr) readBinaryValue(attribute.letter, attribute.binary, letter, target);
        else decodeValueText(letter, attribute.text, target);
    });
}

void CStream::readImageMember(const ImageAttribute& attribute, char letter, void* member, std::uint32_t size) {
    if (attribute.binary != nullptr && attribute.letter == letter && readBinaryMember(letter, attribute.binary, member, size)) return;
    readImageAttribute(attribute, letter, StorageTarget::forMember(letter, member, size));
}

void CStream::writeMember(const char* name, char letter, const void* member, std::uint32_t size) {
    ImageElement* live = liveImage();
    if (live == nullptr || member == nullptr) {
        writeAttribute(name, letter, StorageSource::forMember(letter, member, size), NameLife::kLasting);
        return;
    }
    failIfNullObject(name, __LINE__);
    if (attributeWriteShouldFail()) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    failingAsStorage(__LINE__, [&] { imageStore->setMember(live, name, letter, member, size); });
}

void CStream::writeMembers(std::span<const MemberKey> keys) {
    ImageElement* live = liveImage();
    // The largest value a key of a number takes, a change mask: room for all of them at once.
    if (live != nullptr) imageStore->roomInPlaceFor(live, keys.size() * (ElementImages::kHeadBytes + sizeof(std::uint64_t)));
    // The failure switch is armed by tests alone, and nothing but its own firing disarms it within the
    // loop: asked once, it spares a call at every key of an ordinary run.
    const bool countWrites = attributeWriteFailureArmed();
    for (const MemberKey& key : keys) {
        if (live == nullptr || key.name == nullptr || key.member == nullptr) {
            writeMember(key.name, key.letter, key.member, key.size);
            continue;
        }
        if (countWrites && attributeWriteShouldFail()) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
        if (imageStore->appendMemberInPlace(live, key)) continue;
        failingAsStorage(__LINE__, [&] { imageStore->setMember(live, key.name, key.letter, key.member, key.size); });
    }
}

void CStream::writeAttribute(const char* name, char letter, const StorageSource& source, NameLife life) {
    ImageElement* live = liveImage();
    if (live == nullptr) failIfNull(node, __LINE__);
    failIfNullObject(name, __LINE__);
    if (attributeWriteShouldFail()) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    if (live != nullptr) {
        failingAsStorage(__LINE__, [&] { imageStore->setAttribute(live, name, letter, source, life); });
        return;
    }
    failingAsStorage(__LINE__, [&] {
        const EncodedValue value(letter, source);
        if (!setAttribute(node, name, value.view(), life)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    });
}

void CStream::readElementText(char16_t** text, std::int32_t* length) {
    const ImageElement* live = liveImage();
    if (node == nullptr && live == nullptr) return;
    const auto forEachPiece = [&](auto&& visit) {
        if (live != nullptr) forEachImageTextPiece(*live, visit);
        else forEachTextPiece(node, visit);
    };
    StoredTextRoom room;
    forEachPiece([&](std::string_view part) { room.add(part); });
    if (!room.holdsText()) return;
    // The units are decoded straight into a block of the room they may take, which is then cut to what
    // they took.
    if (room.units() >= static_cast<std::size_t>(INT32_MAX / 2)) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    const auto roomBytes = static_cast<std::int32_t>(room.units() + 1) * static_cast<std::int32_t>(sizeof(char16_t));
    auto* buffer = static_cast<char16_t*>(allocMemory(roomBytes));
    throwIfNull(buffer, __LINE__, unit::kStorage);
    std::size_t count = 0;
    try {
        StoredTextDecoder decoder(buffer);
        forEachPiece([&](std::string_view part) { decoder.add(part); });
        count = decoder.finish();
    } catch (...) {
        freeMemory(buffer);
        throw;
    }
    buffer[count] = 0;
    const auto used = static_cast<std::int32_t>(count + 1) * static_cast<std::int32_t>(sizeof(char16_t));
    if (used < roomBytes) {
        // A refused cut leaves the larger block as it is, which serves as well.
        if (void* cut = resizeMemory(buffer, used)) buffer = static_cast<char16_t*>(cut);
    }
    *text = buffer;
    if (length != nullptr) *length = static_cast<std::int32_t>(count);
}

// A story's text may come in one chunk of hundreds of megabytes: it is stored a piece at a time, with Stop
// asked between pieces. A piece never ends between the two halves of a surrogate pair, so the pieces are
// stored as the whole would be.
void CStream::writeElementText(const char16_t* text, std::int32_t length) {
    if (liveImage() == nullptr) throwIfNull(node, __LINE__, unit::kStorage);
    if (length <= 0) return;
    constexpr std::size_t kPieceUnits = 1 << 20;
    std::u16string_view rest(text, static_cast<std::size_t>(length));
    while (rest.size() > kPieceUnits) {
        std::size_t piece = kPieceUnits;
        if (rest[piece] >= 0xDC00 && rest[piece] <= 0xDFFF) --piece;
        writeTextPiece(rest.substr(0, piece));
        rest.remove_prefix(piece);
        raiseIfStopRequested(__LINE__, unit::kStorage);
    }
    writeTextPiece(rest);
}

void CStream::writeTextPiece(std::u16string_view units) {
    // A story is stored run by run: the stored form of each is made in room kept for the next, unless a
    // long piece took more than is worth keeping.
    constexpr std::size_t kKeptStoredTextBytes = std::size_t{1} << 16;
    thread_local std::string stored;
    encodeStoredUnitsInto(units, stored);
    struct ReleaseLongRoom {
        std::string& text;
        ~ReleaseLongRoom() {
            if (text.capacity() > kKeptStoredTextBytes) std::string().swap(text);
        }
    } const releaseLongRoom{stored};
    if (ImageElement* live = liveImage()) {
        imageStore->addText(live, stored);
        return;
    }
    appendStoredText(node, stored);
}

xmlNode* CStream::findOwnChild(const char* name, const char* attribute, const void* value, std::int16_t valueType) {
    // Most elements hold a handful of children, found by a short walk without an index.
    constexpr int kWalkedBeforeIndex = 16;
    if (name == nullptr) return nullptr;
    xmlNode* parent = getNode();
    // An element that needed its index once (a sheet of thousands of note stories) answers a look-up by
    // name alone from it: the first child of the name, as the walk would find it.
    if (childIndex && attribute == nullptr) return childIndex->find(parent, name);
    xmlNode* at = parent->children;
    for (int walked = 0; at != nullptr && walked < kWalkedBeforeIndex; at = at->next, ++walked) {
        if (at->type != XML_ELEMENT_NODE || at->name == nullptr || std::strcmp(chars(at->name), name) != 0) continue;
        if (attribute == nullptr) return at;
        if (value != nullptr && attributeMatches(at, attribute, value, valueType)) return at;
    }
    if (at == nullptr) return nullptr;
    if (attribute != nullptr && value != nullptr && hasValueKey(valueType)) {
        if (!valueIndex) valueIndex = std::make_unique<ChildValueIndex>();
        // A value written onto a child after the index was made is not in it: what it finds is checked, and
        // a value it lacks is looked for by the walk of the name's children below.
        xmlNode* found = valueIndex->find(node, name, attribute, valueType, wantedKey(value, valueType), &storedKey);
        if (found != nullptr && attributeMatches(found, attribute, value, valueType)) return found;
    }
    if (!childIndex) childIndex = std::make_unique<ChildNameIndex>();
    xmlNode* first = childIndex->find(node, name);
    if (first == nullptr || attribute == nullptr) return first;
    return findChild(first, name, attribute, value, valueType);
}

xmlNode* CStream::findChild(xmlNode* first, const char* name, const char* attribute, const void* value,
                            std::int16_t valueType) {
    if (name == nullptr) return nullptr;
    for (xmlNode* at = first; at != nullptr; at = at->next) {
        if (at->type != XML_ELEMENT_NODE || !xmlStrEqual(at->name, xmlChars(name))) continue;
        if (attribute == nullptr) return at;
        if (value != nullptr && attributeMatches(at, attribute, value, valueType)) return at;
    }
    return nullptr;
}
