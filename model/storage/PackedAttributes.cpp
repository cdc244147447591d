#include "model/storage/PackedAttributes.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <limits>
#include <new>
#include <optional>
#include <string_view>

#include "model/storage/ChildNameIndex.h"
#include "model/storage/ElementWalk.h"
#include "package/xml/XmlNodeHelpers.h"

// An element's list: the count and the room, then `room` slots. A list that is the newest piece of its
// pool grows where it stands (an element's attributes are mostly written one after the other); another
// moves to the end of the pool with room to spare. A shared list has no room: it is never changed.
struct PackedAttributes::List {
    std::uint32_t count;
    std::uint32_t room;
};

namespace {

// A new list has room for a run element's usual keys, and grows in place a few slots at a time; what
// its element leaves unused is given back when the element is done (giveBackUnusedRoom).
constexpr std::uint32_t kFirstListRoom = 8;
constexpr std::uint32_t kGrowthInPlace = 4;
// Lists shorter than this are not shared: the record of a list in the table would cost about as much
// as the list, and the short lists of running text differ from element to element.
constexpr std::uint32_t kShortestSharedList = 4;
constexpr std::uint32_t kSharedRoom = 0;
// The lists offered for sharing are remembered by their hash in this many places, the newest in each:
// a bounded table, so that the many lists that are never met again cost nothing to remember.
constexpr std::size_t kRecentLists = 4096;
// The last byte of a slot whose value is kept in the pool; an inline value has its NUL there.
constexpr char kLongValue = 1;
constexpr std::size_t kInlineBytes = 7;

// Copies a value of at most 7 bytes: as two copies of a fixed size that may overlap, which the compiler
// makes a load and a store each, rather than a call to copy a few bytes for every attribute set.
void copyShortValue(char* to, std::string_view value) {
    const std::size_t size = value.size();
    const char* from = value.data();
    if (size >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size >= 2) {
        std::memcpy(to, from, 2);
        std::memcpy(to + size - 2, from + size - 2, 2);
    } else if (size == 1) {
        to[0] = from[0];
    }
}

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}

}  // namespace

PackedAttributes::PackedAttributes(xmlDoc* owner) : document(owner), serialNumber(nextSerial()), names(owner->dict) {
    static_assert(sizeof(Slot) == 12, "a slot is a name's number and 8 bytes of value");
    static_assert(sizeof(Slot::text) == kInlineBytes + 1, "an inline value ends with its NUL");
    document->_private = this;
}

PackedAttributes::~PackedAttributes() = default;

bool PackedAttributes::freePoolsUnlessStopped() {
    return lists.freeBlocksUnlessStopped() && texts.freeBlocksUnlessStopped() && imageStore.freePoolsUnlessStopped();
}

PackedAttributes* PackedAttributes::of(const xmlNode* element) {
    if (element == nullptr || element->type != XML_ELEMENT_NODE || element->doc == nullptr) return nullptr;
    return static_cast<PackedAttributes*>(element->doc->_private);
}

PackedAttributes::Slot* PackedAttributes::slots(List* list) {
    static_assert(sizeof(List) % alignof(Slot) == 0, "the slots follow the list's head");
    return reinterpret_cast<Slot*>(list + 1);
}

const PackedAttributes::Slot* PackedAttributes::slots(const List* list) {
    return reinterpret_cast<const Slot*>(list + 1);
}

std::size_t PackedAttributes::ListHash::operator()(const List* list) const {
    const std::string_view bytes(reinterpret_cast<const char*>(slots(list)), list->count * sizeof(Slot));
    return std::hash<std::string_view>{}(bytes);
}

bool PackedAttributes::SameList::operator()(const List* one, const List* other) const {
    // Slots have no padding and an inline value is zero-filled after its NUL: equal slots are equal bytes.
    return one->count == other->count && std::memcmp(slots(one), slots(other), one->count * sizeof(Slot)) == 0;
}

std::size_t PackedAttributes::listBytes(std::uint32_t room) {
    return sizeof(List) + room * sizeof(Slot);
}

PackedAttributes::Range PackedAttributes::list(const xmlNode* element) {
    const PackedAttributes* owner = of(element);
    if (owner == nullptr || element->_private == nullptr) return Range(owner, nullptr, 0);
    auto* attributes = static_cast<List*>(element->_private);
    return Range(owner, slots(attributes), attributes->count);
}

PackedAttribute PackedAttributes::Range::Iterator::operator*() const {
    return PackedAttribute{owner->names.nameOf(at->name), owner->valueOf(*at), at->name};
}

const char* PackedAttributes::valueOf(const Slot& slot) const {
    if (slot.text[kInlineBytes] != kLongValue) return slot.text;
    std::uint32_t number = 0;
    std::memcpy(&number, slot.text, sizeof number);
    return longValues[number];
}

void PackedAttributes::keepValue(Slot& slot, std::string_view value) {
    char text[sizeof slot.text] = {};
    if (value.size() <= kInlineBytes) {
        copyShortValue(text, value);
    } else {
        const std::uint32_t number = longValueNumber(value);
        std::memcpy(text, &number, sizeof number);
        text[kInlineBytes] = kLongValue;
    }
    std::memcpy(slot.text, text, sizeof text);
}

std::uint32_t PackedAttributes::longValueNumber(std::string_view value) {
    if (const std::optional<std::uint32_t> known = longValueNumbers.find(value)) return *known;
    if (longValues.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    auto* kept = static_cast<char*>(texts.take(value.size() + 1, 1));
    std::memcpy(kept, value.data(), value.size());
    kept[value.size()] = 0;
    const auto number = static_cast<std::uint32_t>(longValues.size());
    longValues.push_back(kept);
    try {
        longValueNumbers.add(std::string_view(kept, value.size()), number);
    } catch (...) {
        longValues.pop_back();
        throw;
    }
    return number;
}

PackedAttributes::List* PackedAttributes::roomForMore(xmlNode* element, List* list) {
    // A list that is the pool's newest piece grows where it stands, a few slots at a time: a record's
    // element takes its keys one after the other.
    if (list != nullptr && list->room != kSharedRoom &&
        lists.growLast(list, listBytes(list->room), listBytes(list->room + kGrowthInPlace))) {
        list->room += kGrowthInPlace;
        return list;
    }
    const std::uint32_t count = list == nullptr ? 0 : list->count;
    return moveList(element, list, count < kFirstListRoom ? kFirstListRoom : count * 2);
}

PackedAttributes::List* PackedAttributes::moveList(xmlNode* element, List* list, std::uint32_t room) {
    const std::uint32_t count = list == nullptr ? 0 : list->count;
    auto* moved = static_cast<List*>(lists.take(listBytes(room), alignof(Slot)));
    moved->count = count;
    moved->room = room;
    if (count > 0) std::memcpy(slots(moved), slots(list), count * sizeof(Slot));
    element->_private = moved;
    return moved;
}

void PackedAttributes::giveBackUnusedRoom(List* list) {
    if (list->count == 0 || list->room <= list->count) return;
    if (lists.giveBackLast(slots(list) + list->count, (list->room - list->count) * sizeof(Slot))) list->room = list->count;
}

void PackedAttributes::shareOpenList() {
    const OpenElement done = open;
    open = OpenElement{};
    // An element freed since its attributes were set must not be reached.
    if (done.element == nullptr || done.removals != ChildNameIndex::removalCount()) return;
    auto* list = static_cast<List*>(done.element->_private);
    if (list == nullptr || list->room == kSharedRoom) return;
    giveBackUnusedRoom(list);
    if (list->count < kShortestSharedList) return;
    if (recentLists.empty()) {
        try {
            recentLists.resize(kRecentLists);
        } catch (const std::bad_alloc&) {
            return;  // the list stays the element's own
        }
    }
    const std::size_t hash = ListHash{}(list);
    RecentList& recent = recentLists[hash % kRecentLists];
    if (recent.list != nullptr && recent.hash == hash && SameList{}(recent.list, list)) {
        done.element->_private = const_cast<List*>(recent.list);
        lists.giveBackLast(list, listBytes(list->room));
        return;
    }
    recent = RecentList{list, hash};
    list->room = kSharedRoom;
}

bool PackedAttributes::set(xmlNode* element, const char* name, std::string_view value, NameLife life) {
    try {
        if (element != open.element) {
            shareOpenList();
            open = OpenElement{element, ChildNameIndex::removalCount()};
        }
        const DictionaryNames::Name kept = names.lookUp(name, life);
        if (kept.kept == nullptr) return false;
        auto* attributes = static_cast<List*>(element->_private);
        if (attributes != nullptr) {
            for (std::uint32_t i = 0; i < attributes->count; ++i) {
                if (slots(attributes)[i].name != kept.number) continue;
                Slot replaced = slots(attributes)[i];
                keepValue(replaced, value);
                if (attributes->room == kSharedRoom) attributes = moveList(element, attributes, attributes->count);
                slots(attributes)[i] = replaced;
                return true;
            }
        }
        Slot added{kept.number, {}};
        keepValue(added, value);
        if (attributes == nullptr || attributes->count >= attributes->room) attributes = roomForMore(element, attributes);
        slots(attributes)[attributes->count++] = added;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool PackedAttributes::unpack(xmlNode* element) {
    auto* attributes = static_cast<List*>(element->_private);
    if (attributes == nullptr) return true;
    if (element == open.element) open = OpenElement{};
    Slot* packed = slots(attributes);
    std::uint32_t made = 0;
    while (made < attributes->count &&
           xmlNewProp(element, names.nameOf(packed[made].name), xmlChars(valueOf(packed[made]))) != nullptr)
        ++made;
    if (made < attributes->count) {
        if (attributes->room == kSharedRoom) {
            // Other elements hold this list: the rest goes to a list of the element's own.
            try {
                attributes = moveList(element, attributes, attributes->count);
            } catch (const std::bad_alloc&) {
                dropLastAttributes(element, made);
                return false;
            }
            packed = slots(attributes);
        }
        std::memmove(packed, packed + made, (attributes->count - made) * sizeof(Slot));
        attributes->count -= made;
        return false;
    }
    // The list's bytes stay in the pool until the document goes.
    element->_private = nullptr;
    return true;
}

void PackedAttributes::dropLastAttributes(xmlNode* element, std::uint32_t count) {
    std::uint32_t total = 0;
    for (const xmlAttr* attribute = element->properties; attribute != nullptr; attribute = attribute->next) ++total;
    xmlAttr* attribute = element->properties;
    for (std::uint32_t kept = 0; attribute != nullptr && kept + count < total; ++kept) attribute = attribute->next;
    while (attribute != nullptr) {
        xmlAttr* next = attribute->next;
        xmlRemoveProp(attribute);
        attribute = next;
    }
}

bool PackedAttributes::unpackTree(xmlNode* top) {
    return everyElementOf(top, [&](xmlNode* element) { return unpack(element); });
}
