#include "model/storage/RecentNameStarts.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace recentnamestarts {
namespace {

constexpr std::size_t kSlotBits = 6;

// Serials start at 1: an empty slot's serial 0 answers for no store.
struct Slot {
    std::uint64_t serial = 0;
    std::uint32_t number = 0;
    std::uint8_t length = 0;
    char bytes[kLongestStart] = {};
};

// Constant-initialised, so reaching it costs no check of whether the thread made it yet.
thread_local std::array<Slot, std::size_t{1} << kSlotBits> slots;

// The slot of a start: its first and last eight bytes and its length, mixed. Starts that share a slot only
// take turns in it.
std::size_t slotOf(const char* start, std::size_t length) {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    const std::size_t word = std::min(length, sizeof head);
    std::memcpy(&head, start, word);
    std::memcpy(&tail, start + (length - word), word);
    const std::uint64_t mixed = head ^ (tail >> 3) ^ (static_cast<std::uint64_t>(length) * 0x100000001B3ull);
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

}  // namespace

std::optional<std::uint32_t> find(std::uint64_t serial, const char* start, std::size_t length) {
    if (length > kLongestStart) return std::nullopt;
    const Slot& slot = slots[slotOf(start, length)];
    if (slot.serial != serial || slot.length != length || std::memcmp(slot.bytes, start, length) != 0) return std::nullopt;
    return slot.number;
}

void remember(std::uint64_t serial, const char* start, std::size_t length, std::uint32_t number) {
    if (length > kLongestStart) return;
    Slot& slot = slots[slotOf(start, length)];
    slot.serial = serial;
    slot.number = number;
    slot.length = static_cast<std::uint8_t>(length);
    std::memcpy(slot.bytes, start, length);
}

}  // namespace recentnamestarts
