// The pictures of a story. Before a story is delivered its whole element tree is walked once and every
// picture container (w:pict, w:drawing, w:object) becomes a CPicture kept by name in the story's picture
// table; the run that holds the container later finds its picture there and delivers a picture anchor.
//
// A .docx story's pictures name their bytes by relationships of the part that holds the story (the
// main part, a header, the notes), so that part's relationships are loaded before the walk. Each parsed
// part carries its path in the package as its document URL.
#include <new>
#include <string>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "import/wordml/CWordMLImporter.h"
#include "import/wordml/PartRelationships.h"
#include "import/wordml/WordMLParsing.h"
#include "model/CPicture.h"
#include "model/params/XParamBlock.h"
#include "model/records/PictureOwnership.h"
#include "model/story/StoryKinds.h"
#include "import/PartProblems.h"
#include "package/CRelationshipsTable.h"
#include "package/xml/XmlElementSearch.h"
#include "picture/containers/ContainerPictureKey.h"
#include "picture/containers/PictureFromContainer.h"

void CWordMLImporter::gatherStoryPictures(xmlNode* element) {
    if (pictureRelationships != nullptr && element != nullptr && element->doc != nullptr &&
        element->doc->URL != nullptr) {
        const char* partPath = reinterpret_cast<const char*>(element->doc->URL);
        if (pictureRelationshipsPart.empty() || pictureRelationshipsSource != partPath) {
            std::string relationshipsPart = relationshipsPartOf(partPath);
            if (relationshipsPart != pictureRelationshipsPart) {
                pictureRelationshipsPart.clear();
                pictureRelationships->loadRelationships(relationshipsPart.c_str(), 0);
                checkRelationshipsRead(*pictureRelationships, __LINE__, unit::kWordMLImport);
                pictureRelationshipsPart = std::move(relationshipsPart);
            }
            pictureRelationshipsSource = partPath;
        }
    }
    // A story without pictures (most notes) leaves the table empty, as a new one is.
    if (pictures == nullptr || pictures->count() > 0) {
        pictures.reset();
        pictures.reset(new (std::nothrow) TPicturesArray());
        throwIfNull(pictures.get(), __LINE__, unit::kWordMLImport);
    }
    // Only the story's own element: its following siblings are other stories, gathered with them. A note
    // of a part without pictures is not one either.
    if (element == nullptr || sideCensuses.rulesOutPictures(element)) return;
    if (isPictureContainer(element)) {
        gatherPicture(element);
    } else if (!rulesOutPictures(mainTree.census(), element)) {
        collectPictures(element->children);
    }
}

void CWordMLImporter::collectPictures(xmlNode* first) {
    if (pictures == nullptr) {
        pictures.reset(new (std::nothrow) TPicturesArray());
        throwIfNull(pictures.get(), __LINE__, unit::kWordMLImport);
    }
    // The whole story is looked through: Stop is asked on the way.
    for (xmlNode* node = first; node != nullptr; node = node->next) {
        stepTreeWalkStopPoll(__LINE__, unit::kWordMLImport);
        if (node->type != XML_ELEMENT_NODE) continue;
        if (isPictureContainer(node)) {
            gatherPicture(node);
        } else if (node->children != nullptr) {
            collectPictures(node->children);
        }
    }
}

// A picture that cannot be built for lack of memory is passed over; the story goes on without it. A
// damaged picture part (a failure with its reason) fails the file.
void CWordMLImporter::gatherPicture(xmlNode* container) {
    CPicture* picture = nullptr;
    try {
        const std::optional<PageFrame> page = sectionPageOf(container);
        picture = newPictureFromContainer(container, pictureRelationships, page ? &*page : nullptr, &textBoxNames);
    } catch (const CFail& failure) {
        if (failure.error != result::kOutOfMemory || failure.reason != nullptr) throw;
        return;
    }
    const std::optional<std::string> key = containerPictureKey(container, textBoxNames);
    if (pictures->addPicture(picture, key ? key->c_str() : nullptr) == 0) disposePicture(picture);
}

void CWordMLImporter::importPicture(xmlNode* container) {
    if (pictures == nullptr) return;
    const std::optional<std::string> key = containerPictureKey(container, textBoxNames);
    if (!key) return;
    CPicture* picture = pictures->findPicture(key->c_str());
    if (picture == nullptr) return;
    runUnits.push_back(storycode::kPicture);
    block->form.picRect = *picture->getRect();
    block->form.picData = picture;
}
