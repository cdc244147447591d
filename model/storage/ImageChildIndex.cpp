#include "model/storage/ImageChildIndex.h"

#include <functional>
#include <new>

std::size_t ImageChildIndex::NameHash::operator()(const ImageChildName& name) const {
    const std::uint64_t key = (std::uint64_t{name.start} << 36) ^ (std::uint64_t{name.digits} << 32) ^ name.number;
    return std::hash<std::uint64_t>{}(key);
}

ImageElement* ImageChildIndex::walk(ImageElement* first, const ImageChildName& name) {
    for (ImageElement* child = first; child != nullptr; child = child->next) {
        if (name.names(*child)) return child;
    }
    return nullptr;
}

ImageElement* ImageChildIndex::findPast(const ImageElement* parent, ImageElement* rest, const ImageChildName& name) {
    auto indexed = byParent.end();
    try {
        indexed = byParent.try_emplace(parent).first;
        catchUp(parent, indexed->second);
    } catch (const std::bad_alloc&) {
        // An index that could not take in every child would miss some: the parent is walked until memory
        // allows a whole one.
        if (indexed != byParent.end()) byParent.erase(indexed);
        return walk(rest, name);
    }
    const auto found = indexed->second.firstByName.find(name);
    return found != indexed->second.firstByName.end() ? found->second : nullptr;
}

void ImageChildIndex::catchUp(const ImageElement* parent, ParentIndex& index) {
    if (index.lastTaken == parent->lastChild) return;
    ImageElement* child = index.lastTaken != nullptr ? index.lastTaken->next : parent->firstChild;
    for (; child != nullptr; child = child->next) {
        if (child->text != nullptr) continue;
        // The first child of a name stays the one found, as a walk from the first child would find it.
        index.firstByName.try_emplace(ImageChildName{child->name, child->number, child->digits}, child);
    }
    index.lastTaken = parent->lastChild;
}
