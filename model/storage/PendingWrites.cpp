#include "model/storage/PendingWrites.h"

#include <mutex>

namespace {

std::mutex pendingListLock;
// The listed writers of every document, oldest first; taken with pendingListLock only.
PendingWriterListing* firstListed = nullptr;
PendingWriterListing* lastListed = nullptr;

}  // namespace

void PendingWriterListing::listUnder(const xmlDoc* listedUnder) noexcept {
    // Only this writer's own thread lists or unlists it: a writer under no document that stays so has
    // nothing to take out of the list, and a story is unlisted so twice in its life.
    if (document == nullptr && listedUnder == nullptr) return;
    const std::lock_guard<std::mutex> guard(pendingListLock);
    if (document != nullptr) {
        (previous != nullptr ? previous->next : firstListed) = next;
        (next != nullptr ? next->previous : lastListed) = previous;
        previous = next = nullptr;
    }
    document = listedUnder;
    if (document == nullptr) return;
    previous = lastListed;
    (lastListed != nullptr ? lastListed->next : firstListed) = this;
    lastListed = this;
}

void storePendingWrites(const xmlDoc* document) {
    if (document == nullptr) return;
    // A store writes into the document alone; it never lists or unlists a writer, so the walk holds.
    const std::lock_guard<std::mutex> guard(pendingListLock);
    for (PendingWriterListing* listing = firstListed; listing != nullptr; listing = listing->next) {
        if (listing->document == document) listing->writer.storePending();
    }
}
