/*
 * Fetches the bytes of the picture that a container holds or refers to into a FetchedPicture,
 * which owns them. fetchContainerPicture sends w:pict and w:object down the VML route, where
 * embedded w:binData goes before a v:imagedata relationship, and w:drawing down the blip route.
 * Either way the bytes enter through replaceData, and type detection follows, which may swap the
 * block. Having no picture is not an error, but a relationship or part that is missing or damaged
 * raises a failure.
 */
#include "picture/containers/ContainerPictureData.h"

#include <libxml/parser.h>

#include <cstring>
#include <optional>
#include <string>

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/Base64Codec.h"
#include "foundation/memory/Memory.h"
#include "package/CRelationshipsTable.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"
#include "package/xml/XmlElementSearch.h"
#include "package/xml/XmlNodeHelpers.h"
#include "picture/PictureDetection.h"
#include "resources/UIStringIds.h"

namespace {

// libxml2's text of the node, released when the holder goes.
struct NodeContent {
    explicit NodeContent(const xmlNode* node) : text(xmlNodeGetContent(node)) {}
    // A copy would free the same buffer a second time.
    NodeContent(const NodeContent&) = delete;
    NodeContent& operator=(const NodeContent&) = delete;
    ~NodeContent() { xmlFree(text); }
    xmlChar* text;
};

// A missing and an empty attribute both give an empty string; only the flag tells them apart.
std::string attributeText(const xmlNode* element, const char* name, bool* present) {
    xmlChar* value = xmlGetAttr(element, name);
    *present = value != nullptr;
    std::string text = value != nullptr ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

void detect(FetchedPicture& picture) {
    // Data and length go in by reference, so when detection replaces the block with PNG bytes the
    // picture owns the new one.
    if (picture.hasBytes()) detectPictureType(picture.data, picture.length, picture.info);
}

// The path of the part whose tree holds the element, as its package parse named the document.
std::string partHolding(const xmlNode* element) {
    if (element->doc == nullptr || element->doc->URL == nullptr) return {};
    return reinterpret_cast<const char*>(element->doc->URL);
}

// The part named by the element's relationship id, into the picture; false when there is none to read: no
// package, an empty id, or a target outside the package (a linked picture). A picture is content: an id
// that names no relationship, a part the package lacks, and one that is there but damaged fail the file.
bool readRelationshipPart(CRelationshipsTable* package, const xmlNode* element, const std::string& id,
                          FetchedPicture& picture) {
    if (package == nullptr || id.empty()) return false;
    // Tested separately because an empty result from targetPart below means a target outside the
    // package, which is accepted, while an unknown id is not.
    if (package->findById(id.c_str()) == nullptr)
        raiseMissingRelationship(id, partHolding(element), __LINE__, unit::kPicture);
    const std::optional<std::string> part = package->targetPart(id.c_str());
    if (!part) return false;
    std::int16_t mode = 0;
    const char* target = nullptr;
    package->getTarget(id.c_str(), &mode, &target);
    void* buffer = nullptr;
    std::int32_t size = 0;
    const std::int16_t code = package->readPart(part->c_str(), &buffer, &size);
    // The two failure cases have no break and rely on the raise functions never returning;
    // otherwise a missing part would fall into the damaged case and then be stored.
    switch (partStateOf(code)) {
    case PartState::read:
        break;
    case PartState::missing:
        raiseMissingPart(code, uistring::kMissingPicturePart, *part, __LINE__, unit::kPicture);
    case PartState::damaged:
        raiseDamagedPart(*package, code, *part, __LINE__, unit::kPicture);
    }
    // The picture takes over the buffer that readPart filled and frees it later.
    picture.replaceData(static_cast<std::uint8_t*>(buffer), size);
    // The name is the relationship's target text, not the part path used for reading.
    picture.name = target != nullptr ? target : "";
    return true;
}

// Walks the children for the index-th w:binData; counter carries on from an earlier walk.
bool readIndexedBinData(xmlNode* parent, FetchedPicture& picture, std::int16_t index, std::int32_t& counter,
                        xmlNode** lastShape) {
    for (xmlNode* child = parent->children; child != nullptr; child = child->next) {
        if (xmlIsElement(child, "w", "binData")) {
            // The index counts from 0: for index 1 the first w:binData only raises the counter,
            // and the second is read.
            if (counter == index) {
                readBinData(child, picture);
                // Found counts as done even if decoding gave no bytes, so the caller does not go
                // on to v:imagedata.
                return true;
            }
            ++counter;
        } else if (lastShape != nullptr && xmlIsElement(child, "v", "shape")) {
            *lastShape = child;
        }
    }
    return false;
}

}  // namespace

// PictureInfo has no default values of its own, so the fields are set to 0 here.
FetchedPicture::FetchedPicture() { clearPictureInfo(info); }

FetchedPicture::~FetchedPicture() { freeMemory(data); }

// Takes ownership of the block. The old one is freed first, so the block passed in must not be the
// one already held. A null block or a size of 0 or less gives length 0.
void FetchedPicture::replaceData(std::uint8_t* block, std::int32_t size) {
    freeMemory(data);
    data = block;
    length = block != nullptr && size > 0 ? size : 0;
}

// Hands the block to the caller, who must free it; clearing the pointer keeps the destructor from
// freeing it too.
std::uint8_t* FetchedPicture::releaseData() {
    std::uint8_t* block = data;
    data = nullptr;
    length = 0;
    return block;
}

// Decodes the element's Base64 text into the picture. When there is no text or the decoder
// delivers no block, the picture keeps what it had.
void readBinData(xmlNode* binData, FetchedPicture& picture) {
    const NodeContent content(binData);
    if (content.text == nullptr) return;
    const std::size_t textLength = std::strlen(reinterpret_cast<const char*>(content.text));
    // The decoder takes a signed 32-bit length, so a longer text must be refused before the cast.
    if (textLength > static_cast<std::size_t>(INT32_MAX)) throwFail(result::kOutOfMemory, __LINE__, unit::kPicture);
    std::uint8_t* bytes = nullptr;
    std::int32_t length = 0;
    base64Decode(reinterpret_cast<const char*>(content.text), static_cast<std::int32_t>(textLength), &bytes, &length);
    if (bytes == nullptr) return;
    picture.replaceData(bytes, length);
    bool named = false;
    std::string name = attributeText(binData, "name", &named);
    // Without a name attribute the bytes are kept, but name, type and size stay as they were.
    if (!named) return;
    picture.name = std::move(name);
    detect(picture);
}

void fetchContainerPicture(xmlNode* container, CRelationshipsTable* package, FetchedPicture& picture,
                           std::int16_t index) {
    if (xmlIsElement(container, "w", "pict") || xmlIsElement(container, "w", "object")) {
        fetchVmlPicture(container, package, picture, index);
        // An object whose picture gave no size at all falls back on its dxaOrig and dyaOrig, which
        // are in twips: 1440 is one inch. Each is taken only when present, and one measured
        // dimension is enough to skip both.
        if (xmlIsElement(container, "w", "object") && picture.info.height == 0 && picture.info.width == 0) {
            std::int16_t present = 0;
            const std::int32_t width = xmlGetAttrInt(container, nullptr, "dxaOrig", &present);
            if (present == 1) picture.info.width = width;
            const std::int32_t height = xmlGetAttrInt(container, nullptr, "dyaOrig", &present);
            if (present == 1) picture.info.height = height;
        }
    } else if (xmlIsElement(container, "w", "drawing")) {
        fetchDrawingPicture(container, package, picture, index);
    }
}

void fetchVmlPicture(xmlNode* container, CRelationshipsTable* package, FetchedPicture& picture, std::int16_t index) {
    xmlNode* first = xmlFirstElementChild(container);
    // A leading group takes the container's place, and nested leading groups are followed down;
    // siblings of the group are not looked at.
    if (xmlIsElement(first, "v", "group")) {
        fetchVmlPicture(first, package, picture, index);
        return;
    }
    std::int32_t counter = 0;
    xmlNode* lastShape = nullptr;
    if (readIndexedBinData(container, picture, index, counter, &lastShape)) return;
    // The last v:shape child is searched only when exactly index w:binData elements came before
    // it. With index 0 and none directly in the container, the counter is still 0 and the shape's
    // first one is read; with index 1 it is 0 too, and the shape is skipped.
    if (lastShape != nullptr && counter == index &&
        readIndexedBinData(lastShape, picture, index, counter, nullptr))
        return;
    // From here on the index plays no part: the relationship of the v:imagedata found is used for
    // any index.
    xmlNode* imageData = xmlFindElement(container->children, "v", "imagedata", 1);
    if (imageData == nullptr) return;
    bool present = false;
    const std::string id = attributeText(imageData, "id", &present);
    if (!present || !readRelationshipPart(package, imageData, id, picture)) return;
    detect(picture);
}

void fetchBlipPicture(xmlNode* blip, CRelationshipsTable* package, FetchedPicture& picture) {
    bool present = false;
    // Only embedded pictures are read; a blip that merely links to one has no "embed" and leaves
    // the picture unchanged.
    const std::string id = attributeText(blip, "embed", &present);
    if (!present || !readRelationshipPart(package, blip, id, picture)) return;
    detect(picture);
}

// The index is ignored for drawings, and only the one pic:pic element that the search returns is
// used.
void fetchDrawingPicture(xmlNode* element, CRelationshipsTable* package, FetchedPicture& picture, std::int16_t) {
    if (element == nullptr) return;
    xmlNode* pic = xmlFindElement(element->children, "pic", "pic", 1);
    if (pic == nullptr) return;
    for (xmlNode* fill = pic->children; fill != nullptr; fill = fill->next) {
        if (!xmlIsElement(fill, "pic", "blipFill")) continue;
        for (xmlNode* blip = fill->children; blip != nullptr; blip = blip->next) {
            // The loop does not stop at the first success: a later blip that can be read replaces
            // the bytes of an earlier one.
            if (xmlIsElement(blip, "a", "blip")) fetchBlipPicture(blip, package, picture);
        }
    }
}

// Answers 1 only when the layout part named by the "lo" attribute of a leading dgm:relIds parses;
// a null argument or a missing attribute gives 0.
std::int16_t diagramLayoutReadable(xmlNode* graphicData, CRelationshipsTable* package) {
    if (graphicData == nullptr || package == nullptr) return 0;
    xmlNode* first = xmlFirstElementChild(graphicData);
    if (!xmlIsElement(first, "dgm", "relIds")) return 0;
    bool present = false;
    const std::string id = attributeText(first, "lo", &present);
    if (!present) return 0;
    std::int16_t mode = 0;
    const char* target = nullptr;
    xmlDoc* layout = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t parsed = package->parseTargetPart(id.c_str(), &mode, &target, &layout, &root);
    // Only the parse result matters, so the tree is freed at once, also after a parse that did not
    // answer 1. The root belongs to that tree and must not be used afterwards.
    if (layout != nullptr) xmlFreeDoc(layout);
    return parsed == 1 ? 1 : 0;
}
