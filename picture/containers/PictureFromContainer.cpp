#include "picture/containers/PictureFromContainer.h"

#include <new>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "model/CPicture.h"
#include "model/records/PictureOwnership.h"
#include "picture/containers/PictureContainerWalk.h"

CPicture* newPictureFromContainer(xmlNode* container, CRelationshipsTable* package, const PageFrame* page,
                                  const TextBoxNames* textBoxes) {
    CPicture* picture = new (std::nothrow) CPicture();
    throwIfNull(picture, __LINE__, unit::kPicture);
    try {
        translatePictureContainer(*picture, container, package, page, textBoxes);
    } catch (...) {
        disposePicture(picture);
        throw;
    }
    return picture;
}
