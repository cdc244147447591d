#pragma once
// The long attribute values a storage keeps (PackedAttributes.h), found by their text: each value's number.
//
// A long document's storage keeps millions of them. One hash table of them would rebuild itself whole as
// it grows, half a second and more at a time, in one call that no poll can cut, and would free a node per
// value as the conversion ends. Here the values are spread by their hash over shards, each an
// open-addressed table of places that hold the value's text, length and number: a growth rebuilds one
// shard, a 256th of the whole, and the index frees in a few hundred blocks.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

class LongValueIndex {
public:
    // The number the value was added under; nothing when it was not.
    std::optional<std::uint32_t> find(std::string_view value) const;
    // Adds a value not in the index under its number. The text must stay where it is while the index
    // lives. Lack of memory raises std::bad_alloc and leaves the index as it was.
    void add(std::string_view value, std::uint32_t number);

private:
    struct Place {
        const char* text = nullptr;  // null: the place is empty
        std::uint32_t length = 0;
        std::uint32_t number = 0;
    };
    struct Shard {
        std::vector<Place> places;  // none, or a power of two of them
        std::size_t used = 0;
    };
    static constexpr unsigned kShardBits = 8;
    // A shard's first table, and how full a table may be before it grows: past three quarters, the runs
    // of places a look-up walks grow long.
    static constexpr std::size_t kFirstShardPlaces = 16;
    static constexpr std::size_t kFullnessNumerator = 3;
    static constexpr std::size_t kFullnessDenominator = 4;

    static std::size_t hashOf(std::string_view value);
    const Shard& shardOf(std::size_t hash) const;
    Shard& shardOf(std::size_t hash);
    // The place holding the value, or the empty place where it would go; the shard has places.
    static std::size_t placeOf(const std::vector<Place>& places, std::string_view value, std::size_t hash);
    // Doubles the shard's places, each value moved to its place among them.
    static void grow(Shard& shard);

    std::array<Shard, std::size_t{1} << kShardBits> shards;
};
