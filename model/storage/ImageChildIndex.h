#pragma once
// The child images of an image (ElementImage.h) found by name without walking them all. A story kept as
// an image holds a picture element for every drawing it anchors (Picture000001, Picture000002, ...), each
// looked up by its name when the export reaches its anchor: a walk along the siblings for each made a
// document's time grow with the square of its drawings.
//
// Most images hold a handful of children and are walked. A parent whose walk passed kWalkedBeforeIndex
// children gets an index of each name to its first child of that name, as a walk from the first child
// would find it. Images only ever gain children at their end (ElementImages::append), so an index takes
// in the children added since its last look-up when the parent's last child has changed.
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "model/storage/ImageElement.h"

// A child's name as an image keeps it: the number of its start, and the number kept apart with its digits
// (ImageElement::name).
struct ImageChildName {
    std::uint32_t start = 0;
    std::uint32_t number = 0;
    std::uint8_t digits = 0;

    bool operator==(const ImageChildName&) const = default;
    bool names(const ImageElement& child) const {
        return child.text == nullptr && child.name == start && child.number == number && child.digits == digits;
    }
};

class ImageChildIndex {
public:
    static constexpr int kWalkedBeforeIndex = 16;

    // The first child element of the parent with that name; null for none. Never raises: lacking memory
    // for an index, it walks. Inline: nearly every look-up ends among the first children.
    ImageElement* find(const ImageElement* parent, const ImageChildName& name) {
        // The first children are walked whether or not the parent has an index: a child found among them
        // is the first of its name all the same, and a parent of a handful of children costs no look for one.
        ImageElement* child = parent->firstChild;
        for (int walked = 0; child != nullptr && walked < kWalkedBeforeIndex; child = child->next, ++walked) {
            if (name.names(*child)) return child;
        }
        return child != nullptr ? findPast(parent, child, name) : nullptr;
    }
    // Forgets every index: the images they point into are about to be freed.
    void clear() { byParent.clear(); }

private:
    struct NameHash {
        std::size_t operator()(const ImageChildName& name) const;
    };
    struct ParentIndex {
        const ImageElement* lastTaken = nullptr;  // the parent's last child when the index last caught up
        std::unordered_map<ImageChildName, ImageElement*, NameHash> firstByName;
    };
    // find for a parent of more children than the walk passed: `rest` is the first child it did not.
    ImageElement* findPast(const ImageElement* parent, ImageElement* rest, const ImageChildName& name);
    static ImageElement* walk(ImageElement* first, const ImageChildName& name);
    static void catchUp(const ImageElement* parent, ParentIndex& index);

    std::unordered_map<const ImageElement*, ParentIndex> byParent;
};
