#pragma once
// The attributes of a storage document's elements, packed beside the XML library's tree instead of in it.
//
// An attribute of the library is an attribute node, a text node under it and a copy of its value: some
// 240 bytes for a value that is mostly a short number. The storage of a long document holds millions of
// them (every note and comment stores its paragraph and section records whole), which made the
// attributes the greater part of a conversion's memory. A document that the storage builds therefore
// keeps its elements' attributes here: per element a list of (name, value) slots in the order the names
// were first set, 12 bytes a slot. A slot holds the name's number (the names are kept once, in the
// document's dictionary) and the value itself when it has at most 7 bytes, as most have; a longer value
// is kept once in a pool, however many slots hold it, and the slot holds its number. The lists and the values are in pools that grow in
// blocks. An element finds its list through the library's `_private` pointer, the document finds its
// PackedAttributes through its own.
//
// Elements share a list they hold alike: every note and comment begins with the same paragraph and
// section records, hundreds of attributes each. When the attributes of another element begin to be set,
// the list of the element set before is done, and an equal list met lately takes its place; a shared
// list is never changed, an element that sets an attribute again gets a copy of its own first.
//
// Readers see both kinds of attribute alike (CStream's attributeValue and visitAttributes). The library
// itself sees only its own: before the library reads the tree as a whole (saving it, handing the
// document out) the packed attributes are unpacked, that is, made library attributes after the ones the
// element already has, in their order; the saved file is the same either way.
//
// An element that no document holds, and the elements of a parsed document, keep library attributes.
#include <libxml/tree.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "model/storage/BumpPool.h"
#include "model/storage/DictionaryNames.h"
#include "model/storage/ElementImage.h"
#include "model/storage/LongValueIndex.h"

// An attribute as readers see it.
struct PackedAttribute {
    const xmlChar* name;  // owned by the document's dictionary
    // NUL-terminated, owned by the PackedAttributes; valid until an attribute of any element is set
    const char* value;
    // The name's number among the names of the PackedAttributes (see owner()): a reader that meets the
    // same few names over and over can know each by its number.
    std::uint32_t nameNumber;
};

class PackedAttributes {
    // An attribute packed: the name's number, then the value of at most 7 bytes NUL-terminated, or, for a
    // longer value, the value's number in the first four bytes and a non-zero last byte.
    struct Slot {
        std::uint32_t name;
        char text[8];
    };

public:
    // An element's packed attributes, read in order.
    class Range {
    public:
        class Iterator {
        public:
            PackedAttribute operator*() const;
            Iterator& operator++() {
                ++at;
                return *this;
            }
            bool operator==(const Iterator& other) const { return at == other.at; }

        private:
            friend class Range;
            Iterator(const PackedAttributes* owner, const Slot* at) : owner(owner), at(at) {}
            const PackedAttributes* owner;
            const Slot* at;
        };

        Iterator begin() const { return Iterator(owner, first); }
        Iterator end() const { return Iterator(owner, first + count); }
        bool empty() const { return count == 0; }

    private:
        friend class PackedAttributes;
        Range(const PackedAttributes* owner, const Slot* first, std::uint32_t count)
            : owner(owner), first(first), count(count) {}
        const PackedAttributes* owner;
        const Slot* first;
        std::uint32_t count;
    };

    // For a document with a dictionary, which keeps the names; installs itself as the document's.
    explicit PackedAttributes(xmlDoc* document);
    ~PackedAttributes();
    PackedAttributes(const PackedAttributes&) = delete;
    PackedAttributes& operator=(const PackedAttributes&) = delete;

    // The PackedAttributes of the element's document; null when the element belongs to none that packs.
    static PackedAttributes* of(const xmlNode* element);
    // A number no other PackedAttributes of this run of the program has had: the name numbers of
    // PackedAttribute hold for the one that has it.
    std::uint64_t serial() const { return serialNumber; }
    // The element's packed attributes in order (empty when it has none).
    static Range list(const xmlNode* element);

    // Sets the packed attribute of that name, replacing its value in place when the element has one.
    // False when memory is lacking (the element is unchanged).
    bool set(xmlNode* element, const char* name, std::string_view value, NameLife life = NameLife::kPassing);
    // Makes the element's packed attributes library attributes; then it has none packed. False when
    // memory is lacking: the attributes made so far stay, the rest stay packed (or, when memory lacks
    // even for that, the element is as it was).
    bool unpack(xmlNode* element);
    // unpack() for the element and every element below it.
    bool unpackTree(xmlNode* top);

    // The images of the document's elements that are kept as images (ElementImage.h), their names
    // numbered with the attributes' own.
    ElementImages& images() { return imageStore; }

    // For a storage whose tree is gone: frees the pools block by block, asking for Stop as it goes
    // (BumpPool::freeBlocksUnlessStopped). False once Stop is heard, the rest left for the destructor;
    // either way nothing may be read from here on.
    bool freePoolsUnlessStopped();

private:
    struct List;
    struct ListHash {
        std::size_t operator()(const List* list) const;
    };
    struct SameList {
        bool operator()(const List* one, const List* other) const;
    };
    // The element whose attributes were set last, and the removals the storage had made by then.
    struct OpenElement {
        xmlNode* element = nullptr;
        std::uint64_t removals = 0;
    };

    static Slot* slots(List* list);
    static const Slot* slots(const List* list);
    static std::size_t listBytes(std::uint32_t room);
    // The element's list with room for at least one more slot, given one that is full or null.
    List* roomForMore(xmlNode* element, List* list);
    // Gives the element a new list with room for `room` slots and its present slots.
    List* moveList(xmlNode* element, List* list, std::uint32_t room);
    // Gives the pool back the slots of a done element's list beyond its count, when the list is still
    // the pool's newest piece: lists grow a few slots at a time.
    void giveBackUnusedRoom(List* list);
    // Makes the open element's list a shared one, an equal one met lately or itself.
    void shareOpenList();
    // Removes the element's last `count` library attributes.
    static void dropLastAttributes(xmlNode* element, std::uint32_t count);
    // The slot's value filled in; raises std::bad_alloc when memory is lacking.
    void keepValue(Slot& slot, std::string_view value);
    // The number of a value longer than a slot holds, kept once for all the slots that hold it.
    std::uint32_t longValueNumber(std::string_view value);
    const char* valueOf(const Slot& slot) const;

    xmlDoc* document;
    std::uint64_t serialNumber;
    DictionaryNames names;
    BumpPool lists;                       // each element's list: a count, its room and the slots, where _private points
    BumpPool texts;                       // the values of more than 7 bytes, each once
    std::deque<const char*> longValues;   // those values by number, never moved as they grow
    LongValueIndex longValueNumbers;
    OpenElement open;
    // A list offered for sharing and its hash: a list of another hash is told apart without reading the
    // list, which lies anywhere in the pools and is seldom in the cache.
    struct RecentList {
        const List* list = nullptr;
        std::size_t hash = 0;
    };
    std::vector<RecentList> recentLists;  // shared lists by their hash, the newest of each; empty until one is offered
    ElementImages imageStore{names, serialNumber};
};
