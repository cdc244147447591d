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
    std::uint64_t numberedWhenAbsent = 0;  // the names numbered when the start was not among them
    std::uint32_t number = 0;
    bool absent = false;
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

Recall recall(std::uint64_t serial, const char* start, std::size_t length, std::size_t numbered) {
    if (length > kLongestStart) return {};
    const Slot& slot = slots[slotOf(start, length)];
    if (slot.serial != serial || slot.length != length || std::memcmp(slot.bytes, start, length) != 0) return {};
    if (!slot.absent) return {true, slot.number};
    if (slot.numberedWhenAbsent == numbered) return {true, std::nullopt};
    return {};
}

namespace {

Slot* slotToFill(std::uint64_t serial, const char* start, std::size_t length) {
    if (length > kLongestStart) return nullptr;
    Slot& slot = slots[slotOf(start, length)];
    slot.serial = serial;
    slot.length = static_cast<std::uint8_t>(length);
    std::memcpy(slot.bytes, start, length);
    return &slot;
}

}  // namespace

void remember(std::uint64_t serial, const char* start, std::size_t length, std::uint32_t number) {
    if (Slot* slot = slotToFill(serial, start, length)) {
        slot->absent = false;
        slot->number = number;
    }
}

void rememberAbsent(std::uint64_t serial, const char* start, std::size_t length, std::size_t numbered) {
    if (Slot* slot = slotToFill(serial, start, length)) {
        slot->absent = true;
        slot->numberedWhenAbsent = numbered;
    }
}

}  // namespace recentnamestarts
