/*
 * Finds and adds values by hashing their text: the hash picks a shard, then its places are probed
 * one by one. find and add share that probe, so a value is met again where it was put. Nothing is
 * ever removed, so an empty place ends a search.
 */
#include "model/storage/LongValueIndex.h"

#include <cstring>
#include <functional>
#include <limits>
#include <new>

std::size_t LongValueIndex::hashOf(std::string_view value) {
    return std::hash<std::string_view>{}(value);
}

// The hash's high bits choose the shard, its low bits the place within it, so the two never agree.
const LongValueIndex::Shard& LongValueIndex::shardOf(std::size_t hash) const {
    return shards[hash >> (std::numeric_limits<std::size_t>::digits - kShardBits)];
}

LongValueIndex::Shard& LongValueIndex::shardOf(std::size_t hash) {
    return shards[hash >> (std::numeric_limits<std::size_t>::digits - kShardBits)];
}

std::size_t LongValueIndex::placeOf(const std::vector<Place>& places, std::string_view value, std::size_t hash) {
    const std::size_t mask = places.size() - 1;
    // Stops only because add keeps a quarter of the places empty; the mask wraps the probe from
    // the last place to the first.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        const Place& place = places[at];
        if (place.text == nullptr) return at;
        if (place.length == value.size() && std::memcmp(place.text, value.data(), value.size()) == 0) return at;
    }
}

std::optional<std::uint32_t> LongValueIndex::find(std::string_view value) const {
    const std::size_t hash = hashOf(value);
    const Shard& shard = shardOf(hash);
    if (shard.places.empty()) return std::nullopt;
    const Place& place = shard.places[placeOf(shard.places, value, hash)];
    if (place.text == nullptr) return std::nullopt;
    return place.number;
}

void LongValueIndex::add(std::string_view value, std::uint32_t number) {
    if (value.size() > std::numeric_limits<std::uint32_t>::max()) throw std::bad_alloc();
    const std::size_t hash = hashOf(value);
    Shard& shard = shardOf(hash);
    // With 16 places the 13th value grows the shard, as 13 * 4 exceeds 16 * 3; a shard without
    // places grows at its first value.
    if ((shard.used + 1) * kFullnessDenominator > shard.places.size() * kFullnessNumerator) grow(shard);
    Place& place = shard.places[placeOf(shard.places, value, hash)];
    place = Place{value.data(), static_cast<std::uint32_t>(value.size()), number};
    ++shard.used;
}

void LongValueIndex::grow(Shard& shard) {
    const std::size_t size = shard.places.empty() ? kFirstShardPlaces : shard.places.size() * 2;
    std::vector<Place> grown(size);
    for (const Place& place : shard.places) {
        if (place.text == nullptr) continue;
        const std::string_view value(place.text, place.length);
        // Hashed again, since the wider mask can change a value's place.
        grown[placeOf(grown, value, hashOf(value))] = place;
    }
    // Only the allocation above can raise, so a failure leaves the shard untouched.
    shard.places.swap(grown);
}
