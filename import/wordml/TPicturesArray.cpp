#include "import/wordml/TPicturesArray.h"

#include <cstring>
#include <new>

#include "foundation/FailureCode.h"
#include "foundation/memory/Memory.h"
#include "foundation/SourceUnits.h"
#include "model/CPicture.h"
#include "model/records/PictureOwnership.h"
#include "model/story/PictureHash.h"

TPicturesArray::~TPicturesArray() {
    for (CPicture* picture : sharing) {
        picture->fPicData = nullptr;
        picture->fPicLength = 0;
    }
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
        shareBytes(picture);
        return 1;
    });
}

// Only the picture bytes are shared, the large part; shape text stays each picture's own. Lacking memory
// for the bookkeeping the picture simply keeps its own bytes.
void TPicturesArray::shareBytes(CPicture* picture) {
    if (picture->fPicData == nullptr || picture->fPicLength <= 0) return;
    try {
        const std::uint64_t hash = pictureBytesHash(*picture);
        const auto [first, last] = byBytes.equal_range(hash);
        for (auto held = first; held != last; ++held) {
            CPicture* owner = held->second;
            if (owner->fPicLength != picture->fPicLength ||
                std::memcmp(owner->fPicData, picture->fPicData, static_cast<std::size_t>(picture->fPicLength)) != 0)
                continue;
            sharing.push_back(picture);
            freeMemory(picture->fPicData);
            picture->fPicData = owner->fPicData;
            return;
        }
        byBytes.emplace(hash, picture);
    } catch (const std::bad_alloc&) {
    }
}

CPicture* TPicturesArray::findPicture(const char* key) const {
    if (key == nullptr) return nullptr;
    const auto found = raisingOutOfMemory(__LINE__, unit::kWordMLImport, [&] { return byKey.find(std::string(key)); });
    return found != byKey.end() ? found->second : nullptr;
}
