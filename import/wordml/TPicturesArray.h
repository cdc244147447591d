#pragma once
// The pictures of the story being imported, keyed by name. Before a story is delivered every picture
// container of it is built into a CPicture and kept here (PictureGathering.cpp); when the text reaches a
// picture container, its picture is found again by the container's key (containerPictureKey) and travels
// with the anchor.
//
// The table owns its pictures: an anchor only shares one, and the story writes a copy into the storage
// at once, so the picture outlives every use within its story.
//
// A story may draw one media part hundreds of times: each drawing is a picture of its own (its frame,
// its name), but a picture whose bytes equal those of a picture the table holds already shares that
// picture's block instead of keeping a copy, so the table holds each distinct picture's bytes once. The
// pictures are only ever read while the table holds them; it takes the shared blocks back before it
// releases the pictures that share them.
//
// A story of many pictures asks for each of them and adds each once: both are one look-up in a table of
// the keys, never a walk over the pictures.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/CBase.h"
#include "foundation/text/TextCompare.h"

class CPicture;

class TPicturesArray : public CBase {
public:
    TPicturesArray() = default;
    TPicturesArray(const TPicturesArray&) = delete;
    TPicturesArray& operator=(const TPicturesArray&) = delete;
    ~TPicturesArray() override;

    // 1 when the table takes the picture over, to be found by the key (by its name when the key is null);
    // 0, and the caller keeps it, when there is no key or a picture of the same key (ignoring case) is
    // held already: the first picture of a key wins. A lack of memory raises CFail 12, the caller keeping
    // the picture.
    std::int16_t addPicture(CPicture* picture, const char* key = nullptr);
    // The first picture whose key equals the one given, ignoring case; null for none or a null key.
    CPicture* findPicture(const char* key) const;
    std::size_t count() const { return pictures.size(); }

private:
    // Points the new picture at the bytes of an equal picture held already, releasing its own.
    void shareBytes(CPicture* picture);

    std::vector<CPicture*> pictures;                        // owned, in the order added
    std::vector<CPicture*> sharing;                         // those whose bytes are another picture's
    std::unordered_multimap<std::uint64_t, CPicture*> byBytes;  // those that own their bytes, by hash
    std::map<std::string, CPicture*, CaseFoldedTextLess> byKey;
};
