#pragma once
// An element of a storage document kept in binary form while a conversion runs: an image of the element.
//
// Each run of a story (CStory.h) is an element holding one formatting record, tens of thousands of them in
// a long document, written once by the import and read once by the export. As the library's elements
// with attributes, every value of every record was made into text and parsed back, and every child
// element (a table row's cells, a paragraph's borders) was one of the library's nodes: together a good
// third of a conversion's time. An image keeps the element's attributes as binary values (the number or
// record that the text would spell, StorageValues.h) and its child elements as images in turn, in pools
// that its document frees at once.
//
//     <Rule012>  (the library's element, in its place in the tree; its `psvi` points at its image)
//       image:  XRule_changeBits=v:.. XRule_position=l:.. ...   children: ROWSARRAY (image) -> Row000 ...
//
// An image stands for exactly what the writes made into it would have made: its attributes in the order
// their names were first set (a name set again keeps its place and takes the new value), its children in
// the order they were made, its text in the pieces it was written in. Readers and writers reach it through
// CStream as they reach any element. Before the library sees the tree (the storage saved, the document
// handed out) each image is made the library's (unpackImage, CStream.h): its attributes, text and
// children are written as the writes made into it would have written them, and the element is an
// ordinary one from then on.
//
// Only a document that the storage builds keeps images (its PackedAttributes owns them, and numbers their
// names with its own), and only elements that a writer asks for (CStream::keepAsImage).
#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "model/records/ChangeMask.h"
#include "model/storage/BumpPool.h"
#include "model/storage/DictionaryNames.h"
#include "model/storage/ImageChildIndex.h"
#include "model/storage/ImageElement.h"
#include "model/storage/StorageValues.h"

class PackedAttributes;

// Writes `start` and then `number` in at least `digits` digits (zeros before it) into `out`, which holds
// `room` bytes with the NUL; a name that would not fit is cut at the room.
void writeNumberedName(char* out, std::size_t room, const char* start, std::uint32_t number, std::uint8_t digits);

// Calls visit(std::string_view) with each piece of text within the image, its children's included, in
// the order they were written (as CStream.h's nextTextPart goes through a library element's text nodes).
template <typename Visit>
void forEachImageText(const ImageElement& image, Visit&& visit) {
    for (const ImageElement* child = image.firstChild; child != nullptr; child = child->next) {
        if (child->text != nullptr) visit(std::string_view(child->text, child->textSize));
        else forEachImageText(*child, visit);
    }
}

// Whether two images of one store hold the same content: the same names, attribute bytes, children and
// text, so that every reader reads the same from either. A text attribute is the same only at the same
// address; two copies of one text are taken as different, which costs a reader only a read it could have
// skipped. Images nested deeper than a writer makes them are taken as different too.
bool sameImageContent(const ImageElement& one, const ImageElement& other);

// One attribute of an image, as a reader meets it.
struct ImageAttribute {
    std::uint32_t name;           // its number among the document's names
    char letter;                  // the letter it was written under
    const unsigned char* binary;  // its binary value; null for a text letter
    const char* text;             // its stored text (NUL-terminated) for a text letter; else null
};

// A record's member to be set as an attribute under its field-table letter (ElementImages::setMember),
// named by a name that lasts (NameLife): what a record writer hands over for each key it writes.
struct MemberKey {
    const char* name;
    char letter;
    const void* member;
    std::uint32_t size;
};

class ElementImages {
public:
    // For the document whose names `names` numbers.
    // For the document whose names `names` numbers, in the PackedAttributes of that serial.
    ElementImages(DictionaryNames& names, std::uint64_t serial) : names(names), serialNumber(serial) {}
    ElementImages(const ElementImages&) = delete;
    ElementImages& operator=(const ElementImages&) = delete;

    // The image of a library element, or null when it keeps none.
    static ImageElement* of(const xmlNode* element);
    // Gives the element (of the document these images belong to, without attributes, children or text of
    // its own) an empty image. Raises std::bad_alloc when memory is lacking.
    ImageElement* keepAsImage(xmlNode* element);

    // A new last child of that name. Raises std::bad_alloc when memory is lacking.
    ImageElement* addChild(ImageElement* parent, const char* name);
    // addChild for a name made of a start that lasts (NameLife) and a number written in at least `digits`
    // digits (NumberedChild, CStream.h): the start is known by its address.
    ImageElement* addNumberedChild(ImageElement* parent, const char* start, std::uint32_t number, std::uint8_t digits);
    // A new last child of `parent` holding what `source` holds: its name, its attributes as they stand and,
    // in turn, its children and pieces of text. `source` must be an element of these images, whose names
    // are numbered here and whose texts lie in these pools; it is copied as deep as it goes, which the
    // writers keep shallow (a table row set: its cells and their borders). Raises std::bad_alloc when
    // memory is lacking, leaving what was copied in place.
    ImageElement* addCopy(ImageElement* parent, const ImageElement& source);
    // The first child element of that name; null when none.
    ImageElement* findChild(const ImageElement* parent, const char* name) const;
    // The element's name, written into `out` (room for kLongestName bytes and the NUL).
    void writeName(const ImageElement& element, char* out) const;
    static constexpr std::size_t kLongestName = 255;
    // The number of a name among the document's names, when it has one (its start, for a name whose
    // number is kept apart, ImageElement::name).
    std::optional<std::uint32_t> findName(const char* name) const { return names.find(name); }

    // Sets the attribute, replacing the value of one of that name where it stands. Raises CFail 22 when
    // the source does not suit the letter (as the text's making does), std::bad_alloc when memory is
    // lacking; either way the image is as it was.
    void setAttribute(ImageElement* element, const char* name, char letter, const StorageSource& source, NameLife life);
    // setAttribute for a member of a record under its field-table letter (StorageSource::forMember), named
    // by a name that lasts (NameLife): the numbers are taken as they lie in the member.
    void setMember(ImageElement* element, const char* name, char letter, const void* member, std::uint32_t size);
    // setMember for nearly every key a record writer sets, inline: a number of the size its letter takes,
    // under a name the element lacks, with room left where its attributes end. It goes there, as setMember
    // would put it; any other key answers false and changes nothing, for setMember to take.
    bool appendMemberInPlace(ImageElement* element, const MemberKey& key);
    // Room for `bytes` more attribute bytes, made where the element's attributes stand when they are the
    // pool's newest piece and its block has the room; otherwise nothing changes (nothing is allocated):
    // the keys of a record then go in one after the other without growing their room at each.
    void roomInPlaceFor(ImageElement* element, std::size_t bytes);
    // The attribute of that name, when the element has it.
    std::optional<ImageAttribute> findAttribute(const ImageElement* element, const char* name) const;
    // Calls visit(ImageAttribute) for each attribute in order.
    template <typename Visit>
    static void visitAttributes(const ImageElement* element, Visit&& visit);
    // The bytes an attribute of the letter takes.
    static std::size_t attributeSize(char letter) { return letterSizes.attribute[static_cast<unsigned char>(letter)]; }
    // The name of a number.
    const xmlChar* nameOf(std::uint32_t number) const { return names.nameOf(number); }
    // The serial of the PackedAttributes whose names number these (PackedAttributes::serial).
    std::uint64_t serial() const { return serialNumber; }

    // Appends a piece of text in its stored form after the element's content. Raises std::bad_alloc when
    // memory is lacking.
    void addText(ImageElement* element, std::string_view stored);

    // The element keeps no image from now on: its content is the library's (CStream.cpp makes it so).
    static void forget(xmlNode* element) { element->psvi = nullptr; }

    // Frees the pools block by block, asking for Stop as it goes (BumpPool::freeBlocksUnlessStopped).
    bool freePoolsUnlessStopped() {
        growing = nullptr;
        childIndex.clear();
        return pool.freeBlocksUnlessStopped();
    }

    // An attribute's head: the name's number, then the letter.
    static constexpr std::size_t kNameBytes = sizeof(std::uint32_t);
    static constexpr std::size_t kHeadBytes = kNameBytes + 1;

private:
    // The attribute starting at `at`. Inline, as attributeSize: a record's reader walks every attribute.
    static ImageAttribute attributeAt(const unsigned char* at);
    // The bytes of an attribute by its letter, and of its binary value (0 for a text letter), made once.
    struct LetterSizes {
        std::array<std::uint8_t, 256> attribute{};
        std::array<std::uint8_t, 256> binary{};
    };
    static const LetterSizes letterSizes;
    static void append(ImageElement* parent, ImageElement* child);
    // The largest binary value (a record of 16 bytes) and a text's address both fit this.
    static constexpr std::size_t kLargestImageValue = 16;
    // Sets the attribute of the name with the value under its letter (binaryValueBytes bytes, or the address
    // of a text kept in the pool), replacing one of that name where it stands.
    void placeAttribute(ImageElement* element, const char* name, NameLife life, char letter, const unsigned char* value);
    // Room for `bytes` more attribute bytes at the end of the element's.
    unsigned char* roomForAttribute(ImageElement* element, std::size_t bytes);
    // The number of the start of a name (the bytes before its number, ImageElement::name), added to the
    // names when `add` is set: a few starts ("Form", "Row") come back thousands of times, and are
    // remembered by their bytes, for the thread (RecentNameStarts.h).
    std::optional<std::uint32_t> startNumber(const char* name, std::size_t length, bool add) const;
    // A new element in the pool, with room for its first attributes unless it is a piece of text.
    ImageElement* newElement(bool withAttributeRoom);
    // Gives back the room the element made last left unused among its attributes, while it lies last in
    // the pool.
    void trimGrowing();

    DictionaryNames& names;
    std::uint64_t serialNumber;
    BumpPool pool;
    ImageElement* growing = nullptr;  // the element whose attributes lie last in the pool
    // The children of parents with many, by name: a story's pictures are looked up one by one.
    mutable ImageChildIndex childIndex;
};

inline bool ElementImages::appendMemberInPlace(ImageElement* element, const MemberKey& key) {
    std::size_t bytes = 0;
    switch (key.letter) {
    case 'd':
        bytes = sizeof(std::int16_t);
        break;
    case 'l':
    case 'u':
    case 'b':
    case 'h':
        bytes = sizeof(std::int32_t);
        break;
    case 'v':
        bytes = sizeof(std::uint64_t);
        break;
    default:
        return false;
    }
    if (key.size != bytes || key.member == nullptr || element->attributeRoom - element->attributeBytes < kHeadBytes + bytes)
        return false;
    const DictionaryNames::Name kept = names.lookUp(key.name, NameLife::kLasting);
    const std::uint64_t nameBit = std::uint64_t{1} << (kept.number % 64);
    if (kept.kept == nullptr || (element->nameBits & nameBit) != 0) return false;
    unsigned char* at = element->attributes + element->attributeBytes;
    std::memcpy(at, &kept.number, kNameBytes);
    at[kNameBytes] = static_cast<unsigned char>(key.letter);
    switch (bytes) {
    case sizeof(std::int16_t):
        std::memcpy(at + kHeadBytes, key.member, sizeof(std::int16_t));
        break;
    case sizeof(std::int32_t):
        std::memcpy(at + kHeadBytes, key.member, sizeof(std::int32_t));
        break;
    default: {
        // The change mask's number is made from its bytes (ChangeMask.h).
        const std::uint64_t number = changeMaskNumber(*static_cast<const std::uint8_t(*)[8]>(key.member));
        std::memcpy(at + kHeadBytes, &number, sizeof number);
        break;
    }
    }
    element->attributeBytes += static_cast<std::uint32_t>(kHeadBytes + bytes);
    element->nameBits |= nameBit;
    return true;
}

inline ImageAttribute ElementImages::attributeAt(const unsigned char* at) {
    std::uint32_t name = 0;
    std::memcpy(&name, at, sizeof name);
    const auto letter = static_cast<char>(at[kNameBytes]);
    const unsigned char* value = at + kHeadBytes;
    if (letterSizes.binary[static_cast<unsigned char>(letter)] != 0) return ImageAttribute{name, letter, value, nullptr};
    const char* text = nullptr;
    std::memcpy(static_cast<void*>(&text), value, sizeof text);
    return ImageAttribute{name, letter, nullptr, text};
}

template <typename Visit>
void ElementImages::visitAttributes(const ImageElement* element, Visit&& visit) {
    const unsigned char* at = element->attributes;
    const unsigned char* end = at + element->attributeBytes;
    while (at < end) {
        const ImageAttribute attribute = attributeAt(at);
        visit(attribute);
        at += attributeSize(attribute.letter);
    }
}
