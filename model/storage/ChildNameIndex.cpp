/*
 * Answers look-ups by name from a hash map that grows with appended children and is rebuilt after
 * a noted removal or for another parent. One removal counter serves all indexes, since their node
 * pointers may dangle once an element is freed.
 */
#include "model/storage/ChildNameIndex.h"

#include <atomic>

namespace {
std::atomic<std::uint64_t> removals{0};
}  // namespace

void ChildNameIndex::noteRemoval() {
    removals.fetch_add(1, std::memory_order_relaxed);
}

std::uint64_t ChildNameIndex::removalCount() {
    return removals.load(std::memory_order_relaxed);
}

xmlNode* ChildNameIndex::find(xmlNode* parent, const char* name) {
    if (parent != indexedParent || removalsSeen != removals.load(std::memory_order_relaxed)) {
        rebuild(parent);
    } else if (parent->last != lastTaken) {
        // Only the new tail is walked: with three children taken and two appended, just the last
        // two are visited. Following lastTaken relies on the removal count being unchanged.
        takeChildrenFrom(lastTaken != nullptr ? lastTaken->next : parent->children);
        lastTaken = parent->last;
    }
    const auto found = firstByName.find(std::string_view(name));
    return found != firstByName.end() ? found->second : nullptr;
}

void ChildNameIndex::rebuild(xmlNode* parent) {
    firstByName.clear();
    indexedParent = parent;
    removalsSeen = removals.load(std::memory_order_relaxed);
    takeChildrenFrom(parent->children);
    lastTaken = parent->last;
}

void ChildNameIndex::takeChildrenFrom(xmlNode* first) {
    for (xmlNode* child = first; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || child->name == nullptr) continue;
        // The first child of a name stays the one found, as a walk from the first child would find it.
        firstByName.try_emplace(std::string_view(reinterpret_cast<const char*>(child->name)), child);
    }
}
