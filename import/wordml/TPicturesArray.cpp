#include "import/wordml/TPicturesArray.h"

#include <new>

#include "foundation/text/TextCompare.h"
#include "model/CPicture.h"
#include "model/records/PictureOwnership.h"

TPicturesArray::~TPicturesArray() {
    for (Entry& entry : pictures) disposePicture(entry.picture);
}

std::int16_t TPicturesArray::addPicture(CPicture* picture, const char* key) {
    if (picture == nullptr) return 0;
    if (key == nullptr) key = picture->getName();
    if (key == nullptr || findPicture(key) != nullptr) return 0;
    try {
        pictures.push_back(Entry{key, picture});
    } catch (const std::bad_alloc&) {
        return 0;
    }
    return 1;
}

CPicture* TPicturesArray::findPicture(const char* key) const {
    if (key == nullptr) return nullptr;
    for (const Entry& entry : pictures) {
        if (compareText(entry.key.c_str(), key, 0) == 0) return entry.picture;
    }
    return nullptr;
}
