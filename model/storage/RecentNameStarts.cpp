#include "model/storage/RecentNameStarts.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace recentnamestarts {
namespace {

constexpr std::size_t kSlotBits = 6;
constexpr std::size_t kWordBytes = sizeof(std::uint64_t);

// The first and the last eight bytes of a start (of a shorter one, its bytes and zeros): with its length
// they tell a start of up to sixteen bytes apart without a call, and name its slot.
struct Ends {
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
};

Ends endsOf(const char* start, std::size_t length) {
    Ends ends;
    if (length >= kWordBytes) {
        std::memcpy(&ends.head, start, kWordBytes);
        std::memcpy(&ends.tail, start + (length - kWordBytes), kWordBytes);
    } else {
        for (std::size_t at = 0; at < length; ++at) ends.head |= std::uint64_t{static_cast<unsigned char>(start[at])} << (8 * at);
    }
    return ends;
}

// Serials start at 1: an empty slot's serial 0 answers for no store.
struct Slot {
    std::uint64_t serial = 0;
    std::uint64_t numberedWhenAbsent = 0;  // the names numbered when the start was not among them
    Ends ends;
    std::uint32_t number = 0;
    bool absent = false;
    std::uint8_t length = 0;
    char bytes[kLongestStart] = {};
};

// Constant-initialised, so reaching it costs no check of whether the thread made it yet.
thread_local std::array<Slot, std::size_t{1} << kSlotBits> slots;

// The slot of a start: its ends and its length, mixed. Starts that share a slot only take turns in it.
std::size_t slotOf(const Ends& ends, std::size_t length) {
    const std::uint64_t mixed = ends.head ^ (ends.tail >> 3) ^ (static_cast<std::uint64_t>(length) * 0x100000001B3ull);
    return static_cast<std::size_t>((mixed * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
}

bool holds(const Slot& slot, std::uint64_t serial, const char* start, std::size_t length, const Ends& ends) {
    if (slot.serial != serial || slot.length != length || slot.ends.head != ends.head || slot.ends.tail != ends.tail) return false;
    // The ends cover a start of up to two words; a longer one's middle is compared too.
    return length <= 2 * kWordBytes || std::memcmp(slot.bytes + kWordBytes, start + kWordBytes, length - 2 * kWordBytes) == 0;
}

Slot* slotToFill(std::uint64_t serial, const char* start, std::size_t length) {
    if (length > kLongestStart) return nullptr;
    const Ends ends = endsOf(start, length);
    Slot& slot = slots[slotOf(ends, length)];
    slot.serial = serial;
    slot.ends = ends;
    slot.length = static_cast<std::uint8_t>(length);
    std::memcpy(slot.bytes, start, length);
    return &slot;
}

}  // namespace

Recall recall(std::uint64_t serial, const char* start, std::size_t length, std::size_t numbered) {
    if (length > kLongestStart) return {};
    const Ends ends = endsOf(start, length);
    const Slot& slot = slots[slotOf(ends, length)];
    if (!holds(slot, serial, start, length, ends)) return {};
    if (!slot.absent) return {true, slot.number};
    if (slot.numberedWhenAbsent == numbered) return {true, std::nullopt};
    return {};
}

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
