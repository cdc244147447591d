#include "model/storage/DictionaryNames.h"

#include <cstring>
#include <limits>
#include <new>

DictionaryNames::DictionaryNames(xmlDict* owner) : dictionary(owner) {}

std::size_t DictionaryNames::slotOf(const char* name) {
    // Names given from one table lie a few bytes apart: the multiplication spreads them over the slots.
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(name));
    return static_cast<std::size_t>((address * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

DictionaryNames::Name DictionaryNames::lookUp(const char* name, NameLife life) {
    Slot& slot = slots[slotOf(name)];
    if (slot.given == name) {
        // Only a lasting name that was lasting when remembered is known by its address alone.
        const bool bothLasting = life == NameLife::kLasting && slot.life == NameLife::kLasting;
        if (bothLasting || std::strcmp(reinterpret_cast<const char*>(slot.name.kept), name) == 0) return slot.name;
    }
    const xmlChar* kept = xmlDictLookup(dictionary, reinterpret_cast<const xmlChar*>(name), -1);
    if (kept == nullptr) return Name{nullptr, 0};
    const Name found{kept, numberOf(kept)};
    slot = Slot{name, found, life};
    return found;
}

std::optional<std::uint32_t> DictionaryNames::find(const char* name) const {
    const Slot& slot = slots[slotOf(name)];
    if (slot.given == name && std::strcmp(reinterpret_cast<const char*>(slot.name.kept), name) == 0) return slot.name.number;
    const xmlChar* kept = xmlDictExists(dictionary, reinterpret_cast<const xmlChar*>(name), -1);
    if (kept == nullptr) return std::nullopt;
    const auto known = numbers.find(kept);
    if (known == numbers.end()) return std::nullopt;
    return known->second;
}

std::uint32_t DictionaryNames::numberOf(const xmlChar* kept) {
    if (const auto known = numbers.find(kept); known != numbers.end()) return known->second;
    if (names.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    const auto number = static_cast<std::uint32_t>(names.size());
    names.push_back(kept);
    try {
        numbers.emplace(kept, number);
    } catch (...) {
        names.pop_back();
        throw;
    }
    return number;
}
