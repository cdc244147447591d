#include "model/records/PackedRecord.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"

namespace {

// Zeros are skipped by whole aligned words of eight: a run that holds no such word stays among the bytes
// kept, where its two counts would cost about as much as the zeros themselves.
constexpr std::size_t kWord = sizeof(std::uint64_t);
// Stretches up to this long are cleared and copied byte by byte in place.
constexpr std::size_t kShortStretch = 16;

// Counts are written seven bits a byte, the high bit saying that more follow.
void appendCount(std::vector<std::uint8_t>& out, std::size_t count) {
    while (count >= 0x80) {
        out.push_back(static_cast<std::uint8_t>(count | 0x80));
        count >>= 7;
    }
    out.push_back(static_cast<std::uint8_t>(count));
}

// The count at `place`, moving past it; false when the bytes end inside it or it does not fit.
bool readCount(const std::uint8_t* bytes, std::size_t length, std::size_t& place, std::size_t& count) {
    count = 0;
    for (int shift = 0; place < length && shift < 64; shift += 7) {
        const std::uint8_t byte = bytes[place++];
        count |= static_cast<std::size_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) return true;
    }
    return false;
}

bool zeroWordAt(const std::uint8_t* record, std::size_t place) {
    std::uint64_t word = 0;
    std::memcpy(&word, record + place, kWord);
    return word == 0;
}

// Whether the four words from `place` are all zeros: the long empty stretches of a record are passed a
// block at a time.
bool zeroWordsAt(const std::uint8_t* record, std::size_t place) {
    std::uint64_t words[4];
    std::memcpy(words, record + place, sizeof words);
    return (words[0] | words[1] | words[2] | words[3]) == 0;
}

// Where the run of zeros that starts at `from` ends.
std::size_t zerosEnd(const std::uint8_t* record, std::size_t size, std::size_t from) {
    std::size_t end = from;
    while (end < size && end % kWord != 0 && record[end] == 0) ++end;
    while (end + 4 * kWord <= size && zeroWordsAt(record, end)) end += 4 * kWord;
    while (end + kWord <= size && zeroWordAt(record, end)) end += kWord;
    while (end < size && record[end] == 0) ++end;
    return end;
}

// Where the bytes to keep that start at `from` end: where the run of zeros that holds the next aligned
// zero word starts, or at the record's end (its last zeros skipped).
std::size_t keptEnd(const std::uint8_t* record, std::size_t size, std::size_t from) {
    std::size_t word = (from + kWord - 1) / kWord * kWord;
    while (word + kWord <= size && !zeroWordAt(record, word)) word += kWord;
    std::size_t end = word + kWord <= size ? word : size;
    while (end > from && record[end - 1] == 0) --end;
    return end;
}

}  // namespace

PackedRecord::PackedRecord(const void* record, std::size_t size) : recordSize(size) {
    const auto* source = static_cast<const std::uint8_t*>(record);
    // Records are packed by the thousand (every style, every list level): the packed form is gathered in
    // one buffer kept by the thread, so that only the block that keeps it is taken for each.
    thread_local std::vector<std::uint8_t> packed;
    packed.clear();
    for (std::size_t place = 0; place < size;) {
        const std::size_t keptFrom = zerosEnd(source, size, place);
        const std::size_t end = keptFrom < size ? keptEnd(source, size, keptFrom + 1) : size;
        appendCount(packed, keptFrom - place);
        appendCount(packed, end - keptFrom);
        packed.insert(packed.end(), source + keptFrom, source + end);
        place = end;
    }
    length = packed.size();
    bytes = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(length)));
    throwIfNull(bytes, __LINE__, unit::kCommon);
    if (length != 0) std::memcpy(bytes, packed.data(), length);
    // A record of unusual size leaves no large buffer behind for the thread's whole life.
    constexpr std::size_t kKeptScratch = 64 * 1024;
    if (packed.capacity() > kKeptScratch) std::vector<std::uint8_t>().swap(packed);
}

PackedRecord::~PackedRecord() {
    freeMemory(bytes);
}

PackedRecord::PackedRecord(PackedRecord&& other) noexcept
    : bytes(std::exchange(other.bytes, nullptr)),
      length(std::exchange(other.length, 0)),
      recordSize(std::exchange(other.recordSize, 0)) {}

PackedRecord& PackedRecord::operator=(PackedRecord&& other) noexcept {
    if (this != &other) {
        freeMemory(bytes);
        bytes = std::exchange(other.bytes, nullptr);
        length = std::exchange(other.length, 0);
        recordSize = std::exchange(other.recordSize, 0);
    }
    return *this;
}

bool PackedRecord::unpack(void* record, std::size_t size) const {
    return unpackPart(record, size, 0, size);
}

template <typename Keep>
bool PackedRecord::forEachKept(std::size_t size, Keep&& keep) const {
    if (bytes == nullptr || size != recordSize) return false;
    std::size_t written = 0;
    for (std::size_t place = 0; place < length;) {
        std::size_t zeros = 0;
        std::size_t kept = 0;
        if (!readCount(bytes, length, place, zeros) || !readCount(bytes, length, place, kept)) return false;
        if (zeros > size - written || kept > size - written - zeros || kept > length - place) return false;
        written += zeros;
        keep(written, kept, bytes + place);
        written += kept;
        place += kept;
    }
    return written <= size;
}

bool PackedRecord::unpackOver(void* record, std::size_t size, const PackedRecord& held) const {
    if (&held == this && bytes != nullptr && size == recordSize) return true;  // it holds this one already
    auto* target = static_cast<std::uint8_t*>(record);
    // Every byte outside the two forms' kept stretches is zero in both records. The stretches are mostly a
    // field or two long: they are written in place, without a call for each.
    const bool cleared = held.forEachKept(size, [&](std::size_t at, std::size_t count, const std::uint8_t*) {
        if (count <= kShortStretch) {
            for (std::size_t i = 0; i < count; ++i) target[at + i] = 0;
        } else {
            std::memset(target + at, 0, count);
        }
    });
    const bool written = cleared && forEachKept(size, [&](std::size_t at, std::size_t count, const std::uint8_t* from) {
        if (count <= kShortStretch) {
            for (std::size_t i = 0; i < count; ++i) target[at + i] = from[i];
        } else {
            std::memcpy(target + at, from, count);
        }
    });
    // A form that does not read back whole (or a record of another size) leaves the record as unpack does.
    return written || unpack(record, size);
}

bool PackedRecord::unpackPart(void* part, std::size_t size, std::size_t offset, std::size_t count) const {
    auto* target = static_cast<std::uint8_t*>(part);
    const bool inRecord = offset <= size && count <= size - offset;
    const std::size_t end = inRecord ? offset + count : 0;
    // The record's bytes before `written` are passed; of each stretch, the part within the range is written.
    const auto within = [&](std::size_t from, std::size_t stretch, auto&& write) {
        const std::size_t first = std::max(from, offset);
        const std::size_t last = std::min(from + stretch, end);
        if (first < last) write(target + (first - offset), first - from, last - first);
    };
    std::size_t written = 0;
    for (std::size_t place = 0; inRecord && bytes != nullptr && size == recordSize && place < length && written < end;) {
        std::size_t zeros = 0;
        std::size_t kept = 0;
        if (!readCount(bytes, length, place, zeros) || !readCount(bytes, length, place, kept)) break;
        if (zeros > size - written || kept > size - written - zeros || kept > length - place) break;
        within(written, zeros, [](std::uint8_t* into, std::size_t, std::size_t n) { std::memset(into, 0, n); });
        written += zeros;
        within(written, kept, [&](std::uint8_t* into, std::size_t skip, std::size_t n) {
            std::memcpy(into, bytes + place + skip, n);
        });
        written += kept;
        place += kept;
    }
    if (inRecord && written >= end && size == recordSize && bytes != nullptr) return true;
    std::memset(target, 0, count);
    return false;
}
