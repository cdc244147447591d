#include "import/wordml/TPicturesArray.h"

#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/CPicture.h"
#include "model/records/PictureOwnership.h"

TPicturesArray::~TPicturesArray() {
    for (CPicture* picture : pictures) disposePicture(picture);
}

std::int16_t TPicturesArray::addPicture(CPicture* picture, const char* key) {
    if (picture == nullptr) return 0;
    if (key == nullptr) key = picture->getName();
    if (key == nullptr) return 0;
    return raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&]() -> std::int16_t {
        const auto [slot, added] = byKey.try_emplace(std::string(key), picture);
        if (!added) return 0;
        try {
            pictures.push_back(picture);
        } catch (...) {
            byKey.erase(slot);  // the caller keeps the picture, and no key names it
            throw;
        }
        return 1;
    });
}

CPicture* TPicturesArray::findPicture(const char* key) const {
    if (key == nullptr) return nullptr;
    const auto found = raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { return byKey.find(std::string(key)); });
    return found != byKey.end() ? found->second : nullptr;
}
