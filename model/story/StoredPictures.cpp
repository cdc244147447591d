/*
 * Keeps a story's equal pictures as one set of bytes plus references to it, and reads, counts and
 * visits them again. On the way in, the hash and the two lengths narrow the candidates and a byte
 * comparison decides; only pictures written whole become candidates. On the way out, a reference's
 * own element gives the attributes and the element it names gives the bytes. Writer, reader and
 * counting walks keep to one rule: a reference names a lower number whose element is whole. The
 * caches on both sides are keyed by picture number alone, so they must be emptied before another
 * story is handled.
 */
#include "model/story/StoredPictures.h"

#include <climits>
#include <cstring>
#include <map>
#include <memory>
#include <new>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "model/CPicture.h"
#include "model/storage/CStream.h"
#include "model/storage/ElementImage.h"
#include "model/story/PictureHash.h"
#include "model/story/StoryKeys.h"

namespace {

// The attribute of a picture element stored as a reference: the number of the picture whose bytes it
// draws.
constexpr StoryKey kSamePicture{"fSame", 'l'};

// A null pointer or a length of zero or less counts as no bytes, so lengths are compared and added
// on the same terms everywhere.
std::int32_t bytesInUse(const std::uint8_t* bytes, std::int32_t length) {
    return bytes != nullptr && length > 0 ? length : 0;
}

// The picture's bytes and shape text set aside while its attributes alone are written; they come back
// however the writing ends.
class BytesSetAside {
public:
    // Only the two pointers are taken from the owner; its lengths stay as they were while the
    // attributes are written.
    explicit BytesSetAside(CPicture& owner)
        : picture(owner), picData(std::exchange(owner.fPicData, nullptr)), rtfData(std::exchange(owner.fRtfData, nullptr)) {}
    ~BytesSetAside() {
        picture.fPicData = picData;
        picture.fRtfData = rtfData;
    }
    BytesSetAside(const BytesSetAside&) = delete;
    BytesSetAside& operator=(const BytesSetAside&) = delete;

private:
    CPicture& picture;
    std::uint8_t* picData;
    std::uint8_t* rtfData;
};

// The number the element refers to; 0 when it is a picture stored whole, -1 for a reference that cannot
// be read.
std::int32_t referredNumber(CStream& element) {
    // Stays 0 when the element has no such attribute. A stored number of zero or less becomes -1,
    // so that fSame="0" reads as damaged and not as a picture stored whole.
    std::int32_t number = 0;
    if (failureCode([&] {
            if (element.readAttribute(kSamePicture.name, kSamePicture.letter, &number) && number <= 0) number = -1;
        }) != result::kSuccess)
        return -1;
    return number;
}

// The nothrow allocation gives null when memory runs out, and throwIfNull turns that into a
// failure of the story unit.
std::unique_ptr<CPicture> readElement(CStream& element) {
    std::unique_ptr<CPicture> picture(new (std::nothrow) CPicture(&element));
    throwIfNull(picture.get(), __LINE__, unit::kStory);
    return picture;
}

// The picture takes the bytes and shape text of `source`, which gives them up.
void takeBytes(CPicture& picture, CPicture& source) {
    // Pointers and lengths are swapped together, so each buffer keeps one owner and its own
    // length; the source ends up with whatever the picture held before.
    std::swap(picture.fPicData, source.fPicData);
    std::swap(picture.fPicLength, source.fPicLength);
    std::swap(picture.fRtfData, source.fRtfData);
    std::swap(picture.fRtfLength, source.fRtfLength);
}

// Picture `number`, raising what the storage raises (a missing element among it); null for a damaged
// reference.
std::unique_ptr<CPicture> readPicture(CStream& story, std::int32_t number, ReadBackPicture* readBack = nullptr) {
    CStream element(&story, pictureElementName(number).c_str(), 0);
    const std::int32_t earlier = referredNumber(element);
    if (earlier == 0) return readElement(element);
    // Element 5 may name 1 to 4; naming 5 or 7 gives null before any second element is opened.
    if (earlier < 0 || earlier >= number) return nullptr;
    std::unique_ptr<CPicture> picture = readElement(element);
    // A kept picture was found to be whole before it was kept, so its element is not opened again.
    // The bytes are taken from a copy, because the kept picture must still hold them for the next
    // reference.
    if (const CPicture* kept = readBack != nullptr ? readBack->kept(earlier) : nullptr) {
        CPicture copy(*kept);
        takeBytes(*picture, copy);
        return picture;
    }
    CStream source(&story, pictureElementName(earlier).c_str(), 0);
    // The named element must itself be whole. Both a further reference and an unreadable one end
    // here, so no chain is followed.
    if (referredNumber(source) != 0) return nullptr;
    std::unique_ptr<CPicture> bytes = readElement(source);
    // When keep accepts the picture, `bytes` has been moved from and is null, so the copy comes
    // from the kept one. When it refuses, `bytes` is still owned here and gives up its buffers
    // without a copy.
    if (readBack != nullptr && readBack->keep(earlier, bytes)) {
        CPicture copy(*readBack->kept(earlier));
        takeBytes(*picture, copy);
        return picture;
    }
    takeBytes(*picture, *bytes);
    return picture;
}

// The number of a picture element from its name, exactly as "Picture%06d" makes it; -1 for any other
// element.
std::int32_t pictureNumberOf(const char* name) {
    constexpr std::size_t kDigits = 6;
    const char* digits = name + std::strlen("Picture");
    if (std::strncmp(name, "Picture", std::strlen("Picture")) != 0 || std::strlen(digits) < kDigits) return -1;
    std::int64_t number = 0;
    for (const char* at = digits; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9') return -1;
        number = number * 10 + (*at - '0');
        // Checked after each digit: the number is at most INT32_MAX before it is multiplied by
        // ten, so the 64-bit value cannot overflow however long the name is.
        if (number > INT32_MAX) return -1;
    }
    // Making the name again rejects surplus zeros: "Picture0000012" parses as 12, but 12 is
    // written "Picture000012". "Picture1234567" passes, since the six digits are a minimum width.
    return std::strcmp(pictureElementName(static_cast<std::int32_t>(number)).c_str(), name) == 0
               ? static_cast<std::int32_t>(number)
               : -1;
}

// Calls visit(number, element) for each picture element among the story's children, in order: the
// library's elements, or the children of the image the story is kept as (ElementImage.h), which is not
// made the library's for it.
template <typename Visit>
void forEachPictureElement(CStream& story, Visit&& visit) {
    if (const ImageElement* image = story.getImage()) {
        const CStream::ImagePlace place = story.getImagePlace();
        char name[ElementImages::kLongestName + 1];
        for (ImageElement* child = image->firstChild; child != nullptr; child = child->next) {
            if (child->text != nullptr) continue;
            place.store->writeName(*child, name);
            const std::int32_t number = pictureNumberOf(name);
            if (number < 0) continue;
            // The stream starts attached to nothing and is then pointed at the existing child, so
            // no element is looked up by name.
            CStream element(nullptr, nullptr, 0);
            element.setImage(place, child);
            visit(number, element);
        }
        return;
    }
    for (xmlNode* child = story.getNode()->children; child != nullptr; child = child->next) {
        if (child->type != XML_ELEMENT_NODE) continue;
        const std::int32_t number = pictureNumberOf(reinterpret_cast<const char*>(child->name));
        if (number < 0) continue;
        CStream element(nullptr, nullptr, 0);
        element.setNode(child);
        visit(number, element);
    }
}

// The references of each picture the story's elements name, by the number named.
std::map<std::int32_t, std::int64_t> referencesByPicture(CStream& story) {
    std::map<std::int32_t, std::int64_t> references;
    forEachPictureElement(story, [&](std::int32_t number, CStream& element) {
        const std::int32_t earlier = referredNumber(element);
        // References that name their own number or a later one are left out, as readPicture gives
        // no picture for them. Whether the named element is whole is left for the caller to check.
        if (earlier > 0 && earlier < number) ++references[earlier];
    });
    return references;
}

}  // namespace

// Writes the element whole or as attributes with a reference. A picture stored as a reference is
// not entered in `stored`, so with pictures 1, 2 and 3 alike, both 2 and 3 name 1; if 3 named 2, a
// reader would refuse it.
void StoredPictures::store(CStream& story, CPicture& picture, std::int32_t number) {
    const std::int32_t picLength = bytesInUse(picture.fPicData, picture.fPicLength);
    const std::int32_t rtfLength = bytesInUse(picture.fRtfData, picture.fRtfLength);
    CStream element(&story, pictureElementName(number).c_str(), 1);
    // A picture without bytes or shape text costs no more than a reference would.
    if (picLength == 0 && rtfLength == 0) {
        throwIfError(picture.writeToStorage(&element), __LINE__, unit::kStory);
        return;
    }
    const std::uint64_t hash = pictureHash(picture);
    const std::int32_t earlier = findEqual(story, picture, hash, number);
    if (earlier != 0) {
        {
            const BytesSetAside attributesOnly(picture);
            throwIfError(picture.writeToStorage(&element), __LINE__, unit::kStory);
        }
        element.writeAttribute(kSamePicture.name, kSamePicture.letter, earlier);
        return;
    }
    throwIfError(picture.writeToStorage(&element), __LINE__, unit::kStory);
    // Entered only after the write has succeeded, so a picture whose writing failed is never
    // offered as a candidate.
    raisingOutOfMemory(__LINE__, unit::kStory, [&] { stored.emplace(hash, Stored{picLength, rtfLength, number}); });
}

// The hash picks the candidates, and the number and lengths are tested first because they cost no
// read from the storage. A candidate that reads back as null is passed over, and the picture is
// then stored whole unless another one matches.
std::int32_t StoredPictures::findEqual(CStream& story, const CPicture& picture, std::uint64_t hash,
                                       std::int32_t number) {
    const auto [first, last] = stored.equal_range(hash);
    for (auto candidate = first; candidate != last; ++candidate) {
        const Stored& earlier = candidate->second;
        // Only a lower number may be named: a reader refuses any other as damaged.
        if (earlier.number >= number || earlier.picLength != bytesInUse(picture.fPicData, picture.fPicLength) ||
            earlier.rtfLength != bytesInUse(picture.fRtfData, picture.fRtfLength))
            continue;
        if (compared == nullptr || comparedNumber != earlier.number) {
            // The old picture is released before the next is read, so the two are not held at
            // once. If the read raises, `compared` stays null and the next call reads again.
            compared.reset();
            compared = readPicture(story, earlier.number);
            comparedNumber = earlier.number;
        }
        if (compared != nullptr && samePictureBytes(*compared, picture)) return earlier.number;
    }
    return 0;
}

// Defined here because destroying the unique_ptr needs the complete CPicture, which the header
// only declares.
StoredPictures::StoredPictures() = default;
StoredPictures::~StoredPictures() = default;

// The compared picture goes too: numbers are used again in the next story, and its picture 1 must
// not be compared with this story's.
void StoredPictures::clear() {
    stored.clear();
    compared.reset();
    comparedNumber = 0;
}

// The failure code is dropped on purpose: a raise before the assignment leaves `picture` null,
// which is the answer for every failure.
CPicture* readStoredPicture(CStream* story, std::int32_t number, ReadBackPicture* readBack) {
    CPicture* picture = nullptr;
    failureCode([&] {
        throwIfNull(story, __LINE__, unit::kStory);
        picture = readPicture(*story, number, readBack).release();
    });
    return picture;
}

ReadBackPicture::ReadBackPicture() = default;
ReadBackPicture::~ReadBackPicture() = default;

// Needed whenever the reader turns to another story, since kept() matches by number alone.
void ReadBackPicture::forget() {
    picture.reset();
    keptNumber = 0;
}

// `read` is moved from only when the answer is true; on false the caller still owns it and the
// picture kept earlier stays.
bool ReadBackPicture::keep(std::int32_t number, std::unique_ptr<CPicture>& read) {
    if (read == nullptr) return false;
    // Added in 64 bits, as two 32-bit lengths can exceed the 32-bit range. A total of exactly
    // 16777216 bytes is still kept.
    const std::int64_t bytes = static_cast<std::int64_t>(bytesInUse(read->fPicData, read->fPicLength)) +
                               bytesInUse(read->fRtfData, read->fRtfLength);
    if (bytes > kMostBytes) return false;
    picture = std::move(read);
    keptNumber = number;
    return true;
}

// Goes by element names alone and stops at the first match, so an element holding a damaged
// reference counts as a picture too.
bool storesPictures(const CStream* story) {
    if (story == nullptr || !story->isElement()) return false;
    if (const ImageElement* image = story->getImage()) {
        const CStream::ImagePlace place = story->getImagePlace();
        char name[ElementImages::kLongestName + 1];
        for (const ImageElement* child = image->firstChild; child != nullptr; child = child->next) {
            if (child->text != nullptr) continue;
            place.store->writeName(*child, name);
            if (pictureNumberOf(name) >= 0) return true;
        }
        return false;
    }
    for (const xmlNode* child = story->getNode()->children; child != nullptr; child = child->next)
        if (child->type == XML_ELEMENT_NODE && pictureNumberOf(reinterpret_cast<const char*>(child->name)) >= 0) return true;
    return false;
}

// Counts first and decodes afterwards, so each picture is decoded once. With 1 whole and 2 and 3
// naming it, visit gets picture 1 with 3. Pictures come in rising number order, and a failure
// while counting means none is visited.
void visitDrawnPictures(CStream* story, const std::function<void(const CPicture&, std::int64_t drawings)>& visit) {
    if (story == nullptr || !story->isElement()) return;
    std::map<std::int32_t, std::int64_t> drawings;
    const std::int16_t listed = failureCode([&] {
        forEachPictureElement(*story, [&](std::int32_t number, CStream& element) {
            const std::int32_t earlier = referredNumber(element);
            if (earlier == 0) ++drawings[number];
            else if (earlier > 0 && earlier < number) ++drawings[earlier];
        });
    });
    if (listed != result::kSuccess) return;
    for (const auto& [number, count] : drawings) {
        std::unique_ptr<CPicture> picture;
        failureCode([&] {
            CStream element(story, pictureElementName(number).c_str(), 0);
            // Drops a number that is itself a reference: if 3 names 2 and 2 names 1, the count
            // under 2 is passed over, just as reading 3 gives no picture.
            if (referredNumber(element) == 0) picture = readElement(element);
        });
        // Called outside failureCode, so that what visit raises reaches the caller.
        if (picture != nullptr) visit(*picture, count);
    }
}

void visitRepeatedPictures(CStream* story, const std::function<void(const CPicture&, std::int64_t drawings)>& visit) {
    if (story == nullptr || !story->isElement()) return;
    std::map<std::int32_t, std::int64_t> references;
    if (failureCode([&] { references = referencesByPicture(*story); }) != result::kSuccess) return;
    for (const auto& [number, count] : references) {
        std::unique_ptr<CPicture> picture;
        // Only a picture stored whole is one that its references read back.
        failureCode([&] {
            CStream element(story, pictureElementName(number).c_str(), 0);
            if (referredNumber(element) == 0) picture = readElement(element);
        });
        // The map counts references only; the added one is the picture's own element, so two
        // references make three drawings.
        if (picture != nullptr) visit(*picture, count + 1);
    }
}
