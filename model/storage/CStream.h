#pragma once
// One element of a storage document (CStorage.h). Everything the engines, the stories and the record
// readers and writers keep in the storage goes through it: elements are found or made by name, their
// attributes are written and read as typed values (StorageValues.h) driven by a key list such as
// "StoryType %l StoryMark %l StoryName %s", and their text carries UTF-16 text in the stored text form.
//
// A key list is a run of pairs separated by blanks: an attribute name, then a directive of exactly two
// characters whose second is the value letter ("%d"). The walk ends at the end of the list, at a name
// without a directive or at a directive of another length. A pair whose letter is not a value letter
// takes no argument and is passed over. Attribute names are matched exactly.
//
//     stream.writeValues(nullptr, 0, "color_red %d color_green %d", red, green);
//     stream.readValues(nullptr, nullptr, "color_red %d color_green %d", &red, &green);
//
// Reading leaves the target of an absent attribute unchanged. Table-driven code (the record readers and
// writers) reads and writes single attributes with readAttribute / writeAttribute and the targets and
// sources that StorageTarget::forMember / StorageSource::forMember make from a field-table row.
//
// The element text: writing converts UTF-16 to UTF-8 and encodes it; an element written twice holds both
// texts one after the other; there is no size limit. Reading gives back every unit, U+0000 and lone
// surrogates included. Entity references in a document (which the storage never writes) are neither
// expanded nor followed: element text and attribute values are made of the document's text alone.
//
// An element may be kept as an image (ElementImage.h): a stream made on it, or on a child of one, reads
// and writes the image instead of the library's nodes, with the same results. The few operations that need
// the library's nodes (getNode, remove, addText, getText, look-ups by an attribute) first make the image of
// the element they stand for the library's; on a child within an image they fail with CFail 22.
//
// A stream does not own its element: the element belongs to the document, and a stream must not be used
// after its storage is gone. The exception is an element the stream made without a parent: no document
// holds it, so the stream frees it when it is destroyed (unless it was put into a tree meanwhile).
#include <libxml/tree.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "foundation/CBase.h"
#include "model/storage/ChildNameIndex.h"
#include "model/storage/ChildValueIndex.h"
#include "model/storage/PackedAttributes.h"
#include "model/storage/StorageValues.h"

// Value types of a child lookup by attribute value.
namespace childmatch {
constexpr std::int16_t kBoolean = 1;  // the wanted value is an int16
constexpr std::int16_t kText = 2;     // a NUL-terminated text
constexpr std::int16_t kInteger = 3;  // an int32
constexpr std::int16_t kDate = 4;     // an int32
constexpr std::int16_t kReal = 5;     // a double
}  // namespace childmatch

// The name of a numbered child: `start` (a name that lasts, NameLife) followed by `number` written in at
// least `digits` digits, zeros before it, as IndexedName writes "Form%03d": "Form007", "Form1000".
struct NumberedChild {
    const char* start;
    std::uint32_t number;
    std::uint8_t digits;
};

class CStream : public CBase {
public:
    // With a parent and create 0: stands for the parent's first child element of that name; none raises
    // CFail 12. With a parent and any other create flag: appends a new child element of that name.
    // Without a parent and create 1: a new element that belongs to no tree. Without a parent and any
    // other flag: stands for no element (setNode gives it one).
    CStream(CStream* parent, const char* name, std::int16_t create);
    // Appends a new child element of that numbered name: a list's runs are made this way, tens of
    // thousands of them, without their names written out and read back within an image.
    CStream(CStream* parent, const NumberedChild& child);
    // Stands for the parent's first child element of that name whose attribute has the wanted value
    // (see findChild); none raises CFail 12.
    CStream(CStream* parent, const char* name, const char* attribute, const void* value, std::int16_t valueType);
    ~CStream() override;
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Takes the element out of its document and frees it: it is no longer saved or found, and the stream
    // stands for no element afterwards. The root element is never removed. Answers 0.
    virtual std::int16_t remove();
    // A heap copy (freeMemory) of the element's text exactly as stored, with a 0 byte after it, and its
    // length in bytes. An element without text leaves both outputs unchanged. Answers 0.
    virtual std::int16_t getText(char** text, std::int32_t* length);
    // Appends bytes that are already in a stored form (base64, for instance) as text. Answers 0.
    virtual std::int16_t addText(const char* bytes, std::int32_t count);

    // The element text as a new UTF-16 buffer (freeMemory; a 0 unit after the text) and its length in
    // units, when text is not null and the element has text; then the attributes of the key list, each
    // into its target, in order. Answers 0. CFail 22 when an argument does not suit its letter or one is
    // missing; CFail 12 when memory is lacking.
    template <typename... Targets>
    std::int16_t readValues(char16_t** text, std::int32_t* length, const char* format, Targets&&... targets) {
        const std::array<StorageTarget, sizeof...(Targets)> list{StorageTarget(std::forward<Targets>(targets))...};
        return readValueList(text, length, format, list);
    }
    // Appends the UTF-16 text (length units) when text is not null, then sets the attributes of the key
    // list from the sources, in order (an existing attribute of the name is replaced). Answers 0; the same
    // failures as readValues.
    template <typename... Sources>
    std::int16_t writeValues(const char16_t* text, std::int32_t length, const char* format, const Sources&... sources) {
        const std::array<StorageSource, sizeof...(Sources)> list{StorageSource(sources)...};
        return writeValueList(text, length, format, list);
    }

    virtual std::int16_t readValueList(char16_t** text, std::int32_t* length, const char* format,
                                       std::span<const StorageTarget> targets);
    virtual std::int16_t writeValueList(const char16_t* text, std::int32_t length, const char* format,
                                        std::span<const StorageSource> sources);

    // One attribute under its letter: false when the element has no such attribute (the target is left
    // unchanged).
    bool readAttribute(const char* name, char letter, const StorageTarget& target);
    // The same for the value of an attribute of this element already found (a reader that walks the
    // attributes once with visitAttributes).
    void readAttributeValue(const char* value, char letter, const StorageTarget& target);
    // A lasting name (NameLife, DictionaryNames.h) is found by its address once it has been met.
    void writeAttribute(const char* name, char letter, const StorageSource& source, NameLife life = NameLife::kPassing);

    // The first element among `first` and its following siblings with that name and, when an attribute
    // is named, with that attribute value, read with the package's attribute reader of the value type
    // (childmatch; XmlNodeHelpers.h) and compared with the value pointed to. Null when none.
    static xmlNode* findChild(xmlNode* first, const char* name, const char* attribute, const void* value,
                              std::int16_t valueType);

    // findChild among this stream's own children; a stream with many (a sheet's stories, a document's
    // styles, lists and fonts, each looked for by its name) answers through an index of their names.
    xmlNode* findOwnChild(const char* name, const char* attribute, const void* value, std::int16_t valueType);

    // The element, made the library's first when it is kept as an image (see above).
    xmlNode* getNode() const { return liveImage() == nullptr ? node : nodeLeavingImage(); }
    void setNode(xmlNode* element);

    // From now on the element's attributes, text and children are kept as an image, until the library is
    // to see them. Only for an element of a document that packs its attributes and that has none of them
    // yet; for any other (and when memory is lacking) nothing changes.
    void keepAsImage();
    // The document the element belongs to, found without making an image the library's; null for an
    // element outside every document.
    const xmlDoc* document() const {
        if (node != nullptr) return node->doc;
        return imageHost != nullptr ? imageHost->doc : nullptr;
    }
    // Whether the stream stands for an element, the library's or an image.
    bool isElement() const { return liveImage() != nullptr || node != nullptr; }
    // The image the stream stands for; null when it stands for a library element. An image stops being
    // one when the element that holds it is made the library's: the stream stands for the element made of
    // it from then on.
    const ImageElement* getImage() const { return liveImage(); }
    // Where that image lies: its store, the image it lies within and the library element that holds that
    // (all null without one).
    struct ImagePlace {
        ElementImages* store = nullptr;
        ImageElement* root = nullptr;
        xmlNode* host = nullptr;
    };
    ImagePlace getImagePlace() const;
    // Stands for an image element at that place (one that a walk over the children of an image met); for
    // the library element made of it when its image was made the library's meanwhile.
    void setImage(const ImagePlace& place, ImageElement* element);
    // The name of a number among the image's names (ImageAttribute::name).
    const char* imageName(std::uint32_t number) const;
    // The serial of the PackedAttributes whose names number the image's (PackedAttributes::serial).
    std::uint64_t imageNamesSerial() const;
    // Reads an attribute of the stream's image under its letter (readAttribute for one already found).
    void readImageAttribute(const ImageAttribute& attribute, char letter, const StorageTarget& target);
    // The same into a record's member under its field-table letter (StorageTarget::forMember).
    void readImageMember(const ImageAttribute& attribute, char letter, void* member, std::uint32_t size);
    // writeAttribute of a record's member under its field-table letter (StorageSource::forMember), named by a
    // lasting name: an image takes the member's numbers as they lie.
    void writeMember(const char* name, char letter, const void* member, std::uint32_t size);
    // writeMember for each key in order, as that many calls would write them: a record's keys go to an
    // image in one call, most of them straight where its attributes end.
    void writeMembers(std::span<const MemberKey> keys);
    // Appends a copy of `source` as the last child of the stream's image (ElementImages::addCopy): the
    // element and everything in it, as writing the same again would make it. `source` must lie within the
    // image the stream lies within, the one of that root in the images of that serial (imageNamesSerial),
    // and be written whole. Answers false, writing nothing, when the stream lies in no image or in
    // another; failures raise CFail as a write's do.
    bool appendImageCopy(std::uint64_t serial, const ImageElement* root, const ImageElement& source);
    // Whether the element has a child element of that name: the one a stream made with create 0 finds.
    bool hasChild(const char* name);
    // Whether the element has any child node (in an image: a child element or text).
    bool hasChildren() const;

private:
    ImageElement* liveImage() const {
        if (image == nullptr || imageHost->psvi == imageRoot) return image;
        leaveImage();
        return nullptr;
    }
    // Stands for the library element made of the image from now on (none when it cannot be found).
    void leaveImage() const;
    xmlNode* nodeLeavingImage() const;
    // Stands for the image the element keeps, when it keeps one.
    void enterKeptImage();
    void forgetImage() const;
    void readElementText(char16_t** text, std::int32_t* length);
    void writeElementText(const char16_t* text, std::int32_t length);
    void writeTextPiece(std::u16string_view units);
    void releaseOwnedNode();

    mutable xmlNode* node = nullptr;
    // The image the stream stands for (the element's own when node is set, else a child within one), the
    // image it lies within, the library element that holds that, and the store; all null for a library
    // element.
    mutable ImageElement* image = nullptr;
    mutable ImageElement* imageRoot = nullptr;
    mutable xmlNode* imageHost = nullptr;
    mutable ElementImages* imageStore = nullptr;
    bool ownsNode = false;  // an element outside every tree that this stream made
    std::unique_ptr<ChildNameIndex> childIndex;  // made the first time a short walk does not suffice
    std::unique_ptr<ChildValueIndex> valueIndex;  // the same, for look-ups by an integer or a text
};

// The element's text as the document holds it: its text and CDATA descendants in document order.
// Entity references are not followed.
std::string elementText(const xmlNode* element);
// The text or CDATA node after `after` among the element's text, in document order (the first one when
// after is null), or null when none follows: the parts elementText joins, one at a time, for a reader
// that takes them as it goes. Entity references are not followed.
const xmlNode* nextTextPart(const xmlNode* element, const xmlNode* after);
// An attribute's value as the document holds it (entity references not followed); false when the
// element has no attribute of that name (without a namespace).
bool attributeValue(const xmlNode* element, const char* name, std::string& value);
// The value of a library attribute when it is held as one text, as the storage writes them; null when
// it is made of several nodes (entity references in a foreign file), which attributeValue joins.
const char* singleTextValue(const xmlAttr* attribute);

// Makes the image of the element (when it keeps one, ElementImage.h) the library's own, and so for every
// element under it. False when memory is lacking: what was made of the image before is taken back, and the
// element keeps its image.
bool unpackImages(xmlNode* top);

// How a reader may know an attribute's name again without its text: a packed attribute's name is
// numbered among the names of its PackedAttributes (owner, its serial); a library attribute has no
// number (owner 0).
struct AttributeNameNumber {
    std::uint64_t owner = 0;
    std::uint32_t number = 0;
};

// Calls visit(name, value) for each attribute of the element in order, library attributes first, then
// packed ones (PackedAttributes.h); value is null for an attribute that singleTextValue cannot give. A
// visit that takes a third argument is given the name's number as well.
template <typename Visit>
void visitAttributes(const xmlNode* element, Visit&& visit) {
    const auto visitOne = [&visit](const char* name, const char* value,
                                   [[maybe_unused]] const AttributeNameNumber& number) {
        if constexpr (std::is_invocable_v<Visit&, const char*, const char*, const AttributeNameNumber&>) {
            visit(name, value, number);
        } else {
            visit(name, value);
        }
    };
    if (element == nullptr || element->type != XML_ELEMENT_NODE) return;
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) {
        visitOne(reinterpret_cast<const char*>(attribute->name), singleTextValue(attribute), AttributeNameNumber{});
    }
    const PackedAttributes* packed = PackedAttributes::of(element);
    if (packed == nullptr) return;
    for (const PackedAttribute& attribute : PackedAttributes::list(element)) {
        visitOne(reinterpret_cast<const char*>(attribute.name), attribute.value,
                 AttributeNameNumber{packed->serial(), attribute.nameNumber});
    }
}
