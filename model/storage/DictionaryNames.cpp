/*
 * Gives each name the dictionary's own copy and a number, trying the cheapest way first. A look-up
 * goes from a slot chosen by the name's address, to a table chosen by a hash of its bytes, to the
 * dictionary itself. What a slower step finds is stored in the faster ones, where it replaces
 * whatever held that place.
 */
#include "model/storage/DictionaryNames.h"

#include <cstring>
#include <limits>
#include <new>

DictionaryNames::DictionaryNames(xmlDict* owner) : dictionary(owner) {}

std::size_t DictionaryNames::byBytesPlace(const char* name, std::size_t& length) {
    std::uint32_t hash = 2166136261u;
    const char* at = name;
    for (; *at != '\0'; ++at) hash = (hash ^ static_cast<unsigned char>(*at)) * 16777619u;
    length = static_cast<std::size_t>(at - name);
    return hash & ((std::size_t{1} << kByBytesBits) - 1);
}

DictionaryNames::Name DictionaryNames::rememberedByBytes(const char* name, std::size_t& place) const {
    std::size_t length = 0;
    place = byBytesPlace(name, length);
    const ByBytes& remembered = byBytes[place];
    // Different names can share a place, so the hash alone proves nothing; length and bytes must
    // both match.
    if (remembered.name.kept == nullptr || remembered.length != length ||
        std::memcmp(remembered.name.kept, name, length) != 0)
        return Name{nullptr, 0};
    return remembered.name;
}

DictionaryNames::Name DictionaryNames::lookUpAgain(const char* name, NameLife life) {
    Slot& slot = slots[slotOf(name)];
    if (slot.given == name) {
        // Only a lasting name that was lasting when remembered is known by its address alone.
        const bool bothLasting = life == NameLife::kLasting && slot.life == NameLife::kLasting;
        // A passing name's buffer may hold other text by now, so the same address counts only if
        // the bytes still agree.
        if (bothLasting || std::strcmp(reinterpret_cast<const char*>(slot.name.kept), name) == 0) return slot.name;
    }
    std::size_t place = 0;
    Name found = rememberedByBytes(name, place);
    if (found.kept == nullptr) {
        const xmlChar* kept = xmlDictLookup(dictionary, reinterpret_cast<const xmlChar*>(name), -1);
        // A failed dictionary look-up leaves both caches as they were.
        if (kept == nullptr) return Name{nullptr, 0};
        found = Name{kept, numberOf(kept)};
        byBytes[place] = ByBytes{std::strlen(name), found};
    }
    slot = Slot{name, found, life};
    return found;
}

std::optional<std::uint32_t> DictionaryNames::find(const char* name) const {
    Slot& slot = slots[slotOf(name)];
    if (slot.given == name && std::strcmp(reinterpret_cast<const char*>(slot.name.kept), name) == 0) return slot.name.number;
    std::size_t place = 0;
    Name found = rememberedByBytes(name, place);
    if (found.kept == nullptr) {
        // Asks without adding: a name the dictionary lacks, or holds without a number here, gives
        // no result and is not remembered.
        const xmlChar* kept = xmlDictExists(dictionary, reinterpret_cast<const xmlChar*>(name), -1);
        if (kept == nullptr) return std::nullopt;
        const auto known = numbers.find(kept);
        if (known == numbers.end()) return std::nullopt;
        found = Name{kept, known->second};
        byBytes[place] = ByBytes{std::strlen(name), found};
    }
    // Stored as passing because the caller has not said how long the name lasts; later hits on
    // this slot therefore compare bytes.
    slot = Slot{name, found, NameLife::kPassing};
    return found.number;
}

std::uint32_t DictionaryNames::numberOf(const xmlChar* kept) {
    if (const auto known = numbers.find(kept); known != numbers.end()) return known->second;
    if (names.size() >= std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    // The number is the name's position in names: the first gets 0, the next 1.
    const auto number = static_cast<std::uint32_t>(names.size());
    names.push_back(kept);
    try {
        numbers.emplace(kept, number);
    } catch (...) {
        // Keeps names and numbers in step, so the next name can take this number.
        names.pop_back();
        throw;
    }
    return number;
}
