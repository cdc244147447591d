/*
 * Copies pictures onto the heap and deletes them, raising a failure when allocation fails.
 */
#include "model/records/PictureOwnership.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/CPicture.h"

CPicture* clonePicture(const CPicture* source) {
    if (source == nullptr) return nullptr;
    CPicture* copy = new (std::nothrow) CPicture(*source);
    // Unchecked, a null from the nothrow new would look to callers like a null source.
    throwIfNull(copy, __LINE__, unit::kPicture);
    return copy;
}

void disposePicture(CPicture*& picture) {
    disposeObject(picture);
}
