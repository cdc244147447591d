#include "model/storage/ImageChildIndex.h"

#include <functional>
#include <new>

#include "model/storage/ImageElement.h"

bool ImageChildName::names(const ImageElement& child) const {
    return child.text == nullptr && child.name == start && child.number == number && child.digits == digits;
}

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

ImageElement* ImageChildIndex::find(const ImageElement* parent, const ImageChildName& name) {
    auto indexed = byParent.find(parent);
    if (indexed == byParent.end()) {
        ImageElement* child = parent->firstChild;
        for (int walked = 0; child != nullptr && walked < kWalkedBeforeIndex; child = child->next, ++walked) {
            if (name.names(*child)) return child;
        }
        if (child == nullptr) return nullptr;
        try {
            indexed = byParent.try_emplace(parent).first;
        } catch (const std::bad_alloc&) {
            return walk(child, name);
        }
    }
    ParentIndex& index = indexed->second;
    try {
        catchUp(parent, index);
    } catch (const std::bad_alloc&) {
        // An index that could not take in every child would miss some: the parent is walked until memory
        // allows a whole one.
        byParent.erase(indexed);
        return walk(parent->firstChild, name);
    }
    const auto found = index.firstByName.find(name);
    return found != index.firstByName.end() ? found->second : nullptr;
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
