#pragma once
// The dictionary's copy of an attribute name, and the name's number, found without hashing the name
// each time.
//
// The storage's writers pass the same few hundred names thousands of times over, each name from one
// place in the program. A small table remembers, by the address a name was given at, the dictionary's
// copy. A remembered address answers only while the dictionary's copy still reads as the name given
// there (an address may be a buffer that holds another name by now), so the answer is always what the
// dictionary itself would give.
//
// A name given in a buffer that holds another name by the next look-up (a numbered name made for the
// occasion, a name cut short) is remembered by its bytes as well, in a second small table.
//
// Each name also gets a number, 0, 1, 2 ... in the order names were first looked up, so that what keeps
// many names (the packed attributes) can keep four bytes for each instead of an address.
#include <libxml/tree.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

// How long a name given to be looked up stays at its address. A lasting name (a string literal, a field
// table's key) never changes there, so a remembered address answers for it without reading the name;
// any other may be a buffer that holds another name by the next look-up.
enum class NameLife : std::uint8_t { kPassing, kLasting };

class DictionaryNames {
public:
    struct Name {
        const xmlChar* kept;   // the dictionary's copy; null when memory is lacking
        std::uint32_t number;  // the name's number (nameOf gives the copy back)
    };

    explicit DictionaryNames(xmlDict* dictionary);

    // Raises std::bad_alloc when memory for the number is lacking. A lasting name met before at its address
    // is answered here, without a call: the record writers set every key that way.
    Name lookUp(const char* name, NameLife life = NameLife::kPassing) {
        const Slot& slot = slots[slotOf(name)];
        if (slot.given == name && life == NameLife::kLasting && slot.life == NameLife::kLasting) return slot.name;
        return lookUpAgain(name, life);
    }
    // The number of a name that lookUp numbered; none for any other (nothing is added to the dictionary).
    std::optional<std::uint32_t> find(const char* name) const;
    // The dictionary's copy of a name that lookUp numbered.
    const xmlChar* nameOf(std::uint32_t number) const { return names[number]; }
    // How many names are numbered: a name that find did not know may be known once this grows.
    std::size_t numbered() const { return names.size(); }

private:
    struct Slot {
        const char* given = nullptr;
        Name name{nullptr, 0};
        NameLife life = NameLife::kPassing;  // how the name was given at that address
    };
    static constexpr std::size_t kSlotBits = 9;
    // A name remembered by its bytes: its length and what lookUp answered for it.
    struct ByBytes {
        std::size_t length = 0;
        Name name{nullptr, 0};
    };
    static constexpr std::size_t kByBytesBits = 8;

    // The slot that remembers a name given at this address. Names given from one table lie a few bytes
    // apart: the multiplication spreads them over the slots.
    static std::size_t slotOf(const char* name) {
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
        return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
    }
    // lookUp for a name its slot does not answer at once.
    Name lookUpAgain(const char* name, NameLife life);
    // The place in byBytes of a name, and its length.
    static std::size_t byBytesPlace(const char* name, std::size_t& length);
    // What a name remembered by its bytes answers; null `kept` when it is not remembered.
    Name rememberedByBytes(const char* name, std::size_t& place) const;
    // Numbers the dictionary's copy: its number when it has one, else the next. Raises std::bad_alloc.
    std::uint32_t numberOf(const xmlChar* kept);

    xmlDict* dictionary;
    // Remembered by find as well as by lookUp.
    mutable std::array<Slot, std::size_t{1} << kSlotBits> slots{};
    mutable std::array<ByBytes, std::size_t{1} << kByBytesBits> byBytes{};
    std::vector<const xmlChar*> names;                        // by number
    std::unordered_map<const xmlChar*, std::uint32_t> numbers;  // by the dictionary's copy
};
