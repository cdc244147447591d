#include "model/storage/ElementImage.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/records/ChangeMask.h"
#include "model/storage/RecentNameStarts.h"

namespace {

constexpr std::size_t kImageNameBytes = ElementImages::kNameBytes;
constexpr std::size_t kImageHeadBytes = ElementImages::kHeadBytes;
// The first room of an element's attributes, and what it grows by where it stands: a run element's
// record writes a few keys one after the other.
constexpr std::uint32_t kFirstImageAttributeRoom = 48;
constexpr std::uint32_t kImageGrowthInPlace = 32;

// A value's bytes, nearly always 2, 4 or 8 of them: copies of a fixed size rather than a call.
void copyValue(unsigned char* to, const unsigned char* from, std::size_t bytes) {
    switch (bytes) {
    case 2:
        std::memcpy(to, from, 2);
        return;
    case 4:
        std::memcpy(to, from, 4);
        return;
    case 8:
        std::memcpy(to, from, 8);
        return;
    default:
        std::memcpy(to, from, bytes);
        return;
    }
}

std::uint32_t imageNameAt(const unsigned char* at) {
    std::uint32_t name = 0;
    std::memcpy(&name, at, sizeof name);
    return name;
}

}  // namespace

namespace {

// A table row set lies three deep (its cells, their borders); nothing a writer makes goes near this.
constexpr int kDeepestCompared = 8;

bool sameContentWithin(const ImageElement& one, const ImageElement& other, int depth) {
    if (&one == &other) return true;
    if (depth > kDeepestCompared) return false;
    if (one.name != other.name || one.number != other.number || one.digits != other.digits) return false;
    if ((one.text == nullptr) != (other.text == nullptr)) return false;
    if (one.text != nullptr &&
        (one.textSize != other.textSize || std::memcmp(one.text, other.text, one.textSize) != 0))
        return false;
    if (one.attributeBytes != other.attributeBytes ||
        (one.attributeBytes != 0 && std::memcmp(one.attributes, other.attributes, one.attributeBytes) != 0))
        return false;
    const ImageElement* a = one.firstChild;
    const ImageElement* b = other.firstChild;
    for (; a != nullptr && b != nullptr; a = a->next, b = b->next) {
        if (!sameContentWithin(*a, *b, depth + 1)) return false;
    }
    return a == nullptr && b == nullptr;
}

}  // namespace

bool sameImageContent(const ImageElement& one, const ImageElement& other) {
    return sameContentWithin(one, other, 0);
}

ImageElement* ElementImages::of(const xmlNode* element) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE) return nullptr;
    return static_cast<ImageElement*>(element->psvi);
}

ImageElement* ElementImages::keepAsImage(xmlNode* element) {
    ImageElement* image = newElement(true);
    element->psvi = image;
    return image;
}

namespace {

// A name cut before the digits that end it ("Form012": "Form", 12, 3 digits), for a name that ends in a
// number of 32 bits after a start of its own; any other is whole, without digits.
struct SplitName {
    const char* name;
    std::size_t cut = 0;  // the length of the start; the whole length for a whole name
    std::uint32_t number = 0;
    std::uint8_t digits = 0;

    explicit SplitName(const char* given) : name(given) {
        const std::size_t length = std::strlen(name);
        cut = length;
        while (cut > 0 && name[cut - 1] >= '0' && name[cut - 1] <= '9') --cut;
        const std::size_t digitCount = length - cut;
        std::uint64_t value = 0;
        for (std::size_t i = cut; i < length && digitCount <= 10; ++i) value = value * 10 + static_cast<std::uint64_t>(name[i] - '0');
        if (length > ElementImages::kLongestName || cut == 0 || digitCount == 0 || digitCount > 10 || value > UINT32_MAX) {
            cut = length;
            return;
        }
        number = static_cast<std::uint32_t>(value);
        digits = static_cast<std::uint8_t>(digitCount);
    }
};

}  // namespace

std::optional<std::uint32_t> ElementImages::startNumber(const char* name, std::size_t length, bool add) const {
    const recentnamestarts::Recall recent = recentnamestarts::recall(serialNumber, name, length, names.numbered());
    // A start remembered as absent is numbered below when it is to be added.
    if (recent.remembered && (recent.number || !add)) return recent.number;
    char start[kLongestName + 1];
    std::memcpy(start, name, length);
    start[length] = '\0';
    std::optional<std::uint32_t> number;
    if (add) {
        const DictionaryNames::Name kept = names.lookUp(start, NameLife::kPassing);
        if (kept.kept == nullptr) throw std::bad_alloc();
        number = kept.number;
    } else {
        number = names.find(start);
    }
    if (number) recentnamestarts::remember(serialNumber, name, length, *number);
    else recentnamestarts::rememberAbsent(serialNumber, name, length, names.numbered());
    return number;
}

ImageElement* ElementImages::newElement(bool withAttributeRoom) {
    trimGrowing();
    const std::size_t room = withAttributeRoom ? kFirstImageAttributeRoom : 0;
    auto* element = new (pool.take(sizeof(ImageElement) + room, alignof(ImageElement))) ImageElement{};
    if (room != 0) {
        // The first attributes' room comes with the element, and grows where it stands while it is the
        // pool's newest piece.
        element->attributes = reinterpret_cast<unsigned char*>(element + 1);
        element->attributeRoom = static_cast<std::uint32_t>(room);
        growing = element;
    }
    return element;
}

void ElementImages::trimGrowing() {
    // The element made before holds its attributes by now (mostly a record's few keys): the room it left
    // goes back to the pool for the next one.
    if (growing == nullptr) return;
    const std::uint32_t unused = growing->attributeRoom - growing->attributeBytes;
    if (unused != 0 && pool.giveBackLast(growing->attributes + growing->attributeBytes, unused)) {
        growing->attributeRoom = growing->attributeBytes;
    }
    growing = nullptr;
}

ImageElement* ElementImages::addChild(ImageElement* parent, const char* name) {
    const SplitName split(name);
    const std::optional<std::uint32_t> start = startNumber(name, split.cut, true);
    ImageElement* child = newElement(true);
    child->name = *start;
    child->number = split.number;
    child->digits = split.digits;
    append(parent, child);
    return child;
}

ImageElement* ElementImages::addNumberedChild(ImageElement* parent, const char* start, std::uint32_t number,
                                              std::uint8_t digits) {
    const DictionaryNames::Name kept = names.lookUp(start, NameLife::kLasting);
    if (kept.kept == nullptr) throw std::bad_alloc();
    std::uint8_t written = 1;
    for (std::uint32_t rest = number / 10; rest != 0; rest /= 10) ++written;
    ImageElement* child = newElement(true);
    child->name = kept.number;
    child->number = number;
    child->digits = std::max(written, digits);
    append(parent, child);
    return child;
}

ImageElement* ElementImages::addCopy(ImageElement* parent, const ImageElement& source) {
    ImageElement* copy = newElement(false);
    copy->nameBits = source.nameBits;
    copy->name = source.name;
    copy->number = source.number;
    copy->digits = source.digits;
    // A piece of text keeps its bytes where they lie: nothing changes them once written, and the pools go
    // only all at once.
    copy->text = source.text;
    copy->textSize = source.textSize;
    if (source.attributeBytes != 0) {
        auto* attributes = static_cast<unsigned char*>(pool.take(source.attributeBytes, 1));
        std::memcpy(attributes, source.attributes, source.attributeBytes);
        copy->attributes = attributes;
        copy->attributeBytes = source.attributeBytes;
        copy->attributeRoom = source.attributeBytes;
    }
    append(parent, copy);
    for (const ImageElement* child = source.firstChild; child != nullptr; child = child->next) addCopy(copy, *child);
    return copy;
}

ImageElement* ElementImages::findChild(const ImageElement* parent, const char* name) const {
    if (parent->firstChild == nullptr) return nullptr;  // most run elements hold keys alone
    const SplitName split(name);
    const std::optional<std::uint32_t> start = startNumber(name, split.cut, false);
    if (!start) return nullptr;
    return childIndex.find(parent, ImageChildName{*start, split.number, split.digits});
}

void writeNumberedName(char* out, std::size_t room, const char* start, std::uint32_t number, std::uint8_t digits) {
    char text[16];
    std::size_t count = 0;
    do {
        text[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    while (count < digits && count < sizeof text) text[count++] = '0';
    if (room == 0) return;
    std::size_t at = strnlen(start, room - 1);
    std::memcpy(out, start, at);
    while (count > 0 && at + 1 < room) out[at++] = text[--count];
    out[at] = '\0';
}

void ElementImages::writeName(const ImageElement& element, char* out) const {
    const char* start = reinterpret_cast<const char*>(names.nameOf(element.name));
    const std::size_t length = std::min(std::strlen(start), kLongestName);
    std::memcpy(out, start, length);
    std::size_t end = length;
    if (element.digits != 0 && length + element.digits <= kLongestName) {
        std::uint32_t rest = element.number;
        for (std::size_t i = element.digits; i > 0; --i) {
            out[length + i - 1] = static_cast<char>('0' + rest % 10);
            rest /= 10;
        }
        end = length + element.digits;
    }
    out[end] = '\0';
}

const ElementImages::LetterSizes ElementImages::letterSizes = [] {
    LetterSizes made;
    for (std::size_t code = 0; code < made.attribute.size(); ++code) {
        const std::size_t binary = binaryValueBytes(static_cast<char>(code));
        made.binary[code] = static_cast<std::uint8_t>(binary);
        made.attribute[code] = static_cast<std::uint8_t>(kImageHeadBytes + (binary != 0 ? binary : sizeof(const char*)));
    }
    return made;
}();

unsigned char* ElementImages::roomForAttribute(ImageElement* element, std::size_t bytes) {
    const std::size_t wanted = element->attributeBytes + bytes;
    if (wanted > element->attributeRoom) [[unlikely]] {
        // An element's attributes are mostly written one after the other, while they are the pool's
        // newest piece: they grow where they stand. Others move to the end of the pool.
        const std::size_t grown = std::max<std::size_t>(wanted, element->attributeRoom + kImageGrowthInPlace);
        if (element->attributes != nullptr && pool.growLast(element->attributes, element->attributeRoom, grown)) {
            element->attributeRoom = static_cast<std::uint32_t>(grown);
        } else {
            const std::size_t room = std::max<std::size_t>({wanted, kFirstImageAttributeRoom, 2 * std::size_t{element->attributeRoom}});
            if (room > UINT32_MAX) throw std::bad_alloc();
            if (growing != element) trimGrowing();
            auto* moved = static_cast<unsigned char*>(pool.take(room, 1));
            if (element->attributeBytes != 0) std::memcpy(moved, element->attributes, element->attributeBytes);
            element->attributes = moved;
            element->attributeRoom = static_cast<std::uint32_t>(room);
            growing = element;
        }
    }
    return element->attributes + element->attributeBytes;
}

void ElementImages::roomInPlaceFor(ImageElement* element, std::size_t bytes) {
    const std::size_t wanted = element->attributeBytes + bytes;
    if (wanted <= element->attributeRoom || element->attributes == nullptr || wanted > UINT32_MAX) return;
    if (pool.growLast(element->attributes, element->attributeRoom, wanted)) element->attributeRoom = static_cast<std::uint32_t>(wanted);
}

void ElementImages::setAttribute(ImageElement* element, const char* name, char letter, const StorageSource& source,
                                 NameLife life) {
    // The value is made first: a source that does not suit the letter changes nothing.
    const std::size_t binaryBytes = binaryValueBytes(letter);
    unsigned char value[kLargestImageValue] = {};
    if (binaryBytes > sizeof value) throwFail(result::kNullObject, __LINE__, unit::kStorage);  // a table slip
    if (binaryBytes != 0) {
        makeBinaryValue(letter, source, value);
    } else {
        const EncodedValue encoded(letter, source);
        auto* kept = static_cast<char*>(pool.take(encoded.view().size() + 1, 1));
        std::memcpy(kept, encoded.c_str(), encoded.view().size() + 1);
        const char* text = kept;
        std::memcpy(value, static_cast<const void*>(&text), sizeof text);
    }
    placeAttribute(element, name, life, letter, value);
}

void ElementImages::setMember(ImageElement* element, const char* name, char letter, const void* member, std::uint32_t size) {
    // The numbers of a record's members are their binary form as they lie, but for the change mask, whose
    // number is made from its bytes; a record value, a text or a size that does not suit the letter goes the
    // general way (which refuses the last). The copies have fixed sizes: no call for a few bytes.
    unsigned char value[kLargestImageValue];
    switch (letter) {
    case 'd':
        if (size != sizeof(std::int16_t)) break;
        std::memcpy(value, member, sizeof(std::int16_t));
        placeAttribute(element, name, NameLife::kLasting, letter, value);
        return;
    case 'l':
    case 'u':
    case 'b':
    case 'h':
        if (size != sizeof(std::int32_t)) break;
        std::memcpy(value, member, sizeof(std::int32_t));
        placeAttribute(element, name, NameLife::kLasting, letter, value);
        return;
    case 'v':
        if (size != sizeof(std::uint64_t)) break;
        {
            const std::uint64_t number = changeMaskNumber(*static_cast<const std::uint8_t(*)[8]>(member));
            std::memcpy(value, &number, sizeof number);
        }
        placeAttribute(element, name, NameLife::kLasting, letter, value);
        return;
    default:
        break;
    }
    setAttribute(element, name, letter, StorageSource::forMember(letter, member, size), NameLife::kLasting);
}

void ElementImages::placeAttribute(ImageElement* element, const char* name, NameLife life, char letter,
                                   const unsigned char* value) {
    const DictionaryNames::Name kept = names.lookUp(name, life);
    if (kept.kept == nullptr) throw std::bad_alloc();
    const std::size_t size = attributeSize(letter);

    const std::uint64_t nameBit = std::uint64_t{1} << (kept.number % 64);
    unsigned char* const end = element->attributes + element->attributeBytes;
    unsigned char* at = end;
    if ((element->nameBits & nameBit) != 0) {
        at = element->attributes;
        while (at < end && imageNameAt(at) != kept.number) at += attributeSize(static_cast<char>(at[kImageNameBytes]));
    }
    if (at < end && attributeSize(static_cast<char>(at[kImageNameBytes])) == size) {
        at[kImageNameBytes] = static_cast<unsigned char>(letter);
        copyValue(at + kImageHeadBytes, value, size - kImageHeadBytes);
        return;
    }
    if (at < end) {
        // Set again under a letter of another size: the attributes after it move to make its room.
        const std::size_t oldSize = attributeSize(static_cast<char>(at[kImageNameBytes]));
        const std::size_t offset = static_cast<std::size_t>(at - element->attributes);
        const std::size_t after = element->attributeBytes - offset - oldSize;
        if (size > oldSize) roomForAttribute(element, size - oldSize);
        at = element->attributes + offset;
        std::memmove(at + size, at + oldSize, after);
        element->attributeBytes = static_cast<std::uint32_t>(element->attributeBytes - oldSize + size);
    } else {
        at = element->attributeBytes + size <= element->attributeRoom ? end : roomForAttribute(element, size);
        element->attributeBytes += static_cast<std::uint32_t>(size);
    }
    std::memcpy(at, &kept.number, kImageNameBytes);
    at[kImageNameBytes] = static_cast<unsigned char>(letter);
    copyValue(at + kImageHeadBytes, value, size - kImageHeadBytes);
    element->nameBits |= nameBit;
}

std::optional<ImageAttribute> ElementImages::findAttribute(const ImageElement* element, const char* name) const {
    const std::optional<std::uint32_t> number = names.find(name);
    if (!number) return std::nullopt;
    const unsigned char* at = element->attributes;
    const unsigned char* end = at + element->attributeBytes;
    while (at < end) {
        const ImageAttribute attribute = attributeAt(at);
        if (attribute.name == *number) return attribute;
        at += attributeSize(attribute.letter);
    }
    return std::nullopt;
}

void ElementImages::addText(ImageElement* element, std::string_view stored) {
    ImageElement* piece = newElement(false);
    auto* bytes = static_cast<char*>(pool.take(stored.size() + 1, 1));
    if (!stored.empty()) std::memcpy(bytes, stored.data(), stored.size());
    bytes[stored.size()] = '\0';
    piece->text = bytes;
    piece->textSize = stored.size();
    append(element, piece);
}

void ElementImages::append(ImageElement* parent, ImageElement* child) {
    if (parent->lastChild != nullptr) parent->lastChild->next = child;
    else parent->firstChild = child;
    parent->lastChild = child;
}
