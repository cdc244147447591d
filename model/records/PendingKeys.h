#pragma once
// The attribute rows a record writer takes one after another, handed to the element together
// (CStream::writeMembers) rather than a call each: a run's record writes a handful of keys, and the
// calls through the walk, the stream and the image cost more than setting them. The keys go in in the
// order they were added, and nothing else is written to the element between them: a writer flushes
// before it writes anything else (a child, a hand-written row), so the element holds what writing each
// key on its own would have made, and a failure stops the keys where it happens.
//
//     PendingKeys keys(element);
//     for (const FieldSpec& row : taken) {
//         if (row.storage == FieldStorage::kAttribute) { keys.add(row, record); continue; }
//         keys.flush();
//         writeChild(...);
//     }
//     keys.flush();
#include <array>
#include <cstddef>

#include "model/records/RecordFields.h"
#include "model/storage/CStream.h"

class PendingKeys {
public:
    explicit PendingKeys(CStream& element) : element(element) {}
    PendingKeys(const PendingKeys&) = delete;
    PendingKeys& operator=(const PendingKeys&) = delete;

    // The row's member of the record, as its key; written by the next flush at the latest.
    void add(const FieldSpec& row, const void* record) {
        if (count == keys.size()) flush();
        keys[count++] = MemberKey{row.key, row.letter, fieldAddress(row, record), row.size};
    }

    // Writes the keys added since the last flush.
    void flush() {
        if (count == 0) return;
        const std::size_t written = count;
        count = 0;
        element.writeMembers(std::span<const MemberKey>(keys.data(), written));
    }

private:
    static constexpr std::size_t kMostPending = 32;

    CStream& element;
    std::array<MemberKey, kMostPending> keys;  // only the first `count` are ever read: left uncleared
    std::size_t count = 0;
};
