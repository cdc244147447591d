#pragma once
// A record's child element opened only when the element holds one of that name. Most run elements lack
// most of their table's children (a run stores only what changed), so a reader asks for each child before
// it opens it; asking and then opening looked the child up twice, by its name, for every child present.
// Here an element kept as an image (ElementImage.h) is looked up once; a library element is asked, then
// opened, as before.
#include "model/storage/CStream.h"
#include "model/storage/ElementImage.h"

// Calls read(child) with the parent's child element of that name opened as CStream(&parent, name, 0)
// opens it, when the parent holds one; answers whether it did. A failure of read raises through.
template <typename Read>
bool readPresentChild(CStream& parent, const char* name, Read&& read) {
    if (const ImageElement* image = parent.getImage()) {
        const CStream::ImagePlace place = parent.getImagePlace();
        ImageElement* found = place.store->findChild(image, name);
        if (found == nullptr) return false;
        CStream child(nullptr, nullptr, 0);
        child.setImage(place, found);
        read(child);
        return true;
    }
    if (!parent.hasChild(name)) return false;
    CStream child(&parent, name, 0);
    read(child);
    return true;
}
