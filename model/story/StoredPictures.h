#pragma once
// The pictures of one story in the storage, each stored once however often the story draws it.
//
// A document may draw one picture hundreds of times (one media part named by four hundred drawings):
// stored whole at every anchor, the storage held a copy of its bytes per drawing. Each anchor keeps a
// picture element of its own number, with its own frame, name and crop, but a picture whose bytes and
// shape text equal those of a picture the story stored whole before it is stored as its attributes and
// the number of that earlier picture:
//
//     <Picture000001 fName=.. fRect=..> <PIC-DATA>..</PIC-DATA> </Picture000001>
//     <Picture000002 fName=.. fRect=.. fSame="1"/>          (the bytes of picture 1)
//
// Equal pictures are found by a hash of their bytes kept per story, and a hash match is confirmed by
// comparing the bytes with the earlier picture read back (the last one read back is kept), so a collision never puts one picture in
// another's place. A reference is followed one level only: one that names a missing element, itself, a
// later number or another reference (a damaged storage) reads as no picture.
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>

class CPicture;
class CStream;

class StoredPictures {
public:
    StoredPictures();
    ~StoredPictures();
    StoredPictures(const StoredPictures&) = delete;
    StoredPictures& operator=(const StoredPictures&) = delete;

    // Stores the picture as element `number` under the story element, whole or as a reference to an
    // earlier picture of the story with the same bytes. Raises what the storage raises.
    void store(CStream& story, CPicture& picture, std::int32_t number);
    // Forgets every picture stored: the story starts again.
    void clear();

private:
    // A picture stored whole, found again by the hash of its bytes.
    struct Stored {
        std::int32_t picLength;
        std::int32_t rtfLength;
        std::int32_t number;
    };
    // The number of an earlier picture stored whole with the same bytes as this one; 0 for none.
    std::int32_t findEqual(CStream& story, const CPicture& picture, std::uint64_t hash, std::int32_t number);

    std::unordered_multimap<std::uint64_t, Stored> stored;  // by the hash of the bytes and shape text
    // The picture a hash match was last confirmed against, read back once: a picture drawn four hundred
    // times is decoded from the storage once, not at every drawing.
    std::unique_ptr<CPicture> compared;
    std::int32_t comparedNumber = 0;
};

// The picture that references read back to, kept decoded for a reader that reads a story's pictures one
// drawing after another: a picture drawn four hundred times is decoded from the storage once, not at every
// drawing (each decoding a megabyte of base64 for a picture of 750 KB). Holds the last such picture, and
// only one whose bytes and shape text together stay within kMostBytes.
class ReadBackPicture {
public:
    static constexpr std::int64_t kMostBytes = std::int64_t{16} << 20;

    ReadBackPicture();
    ~ReadBackPicture();
    ReadBackPicture(const ReadBackPicture&) = delete;
    ReadBackPicture& operator=(const ReadBackPicture&) = delete;

    // The picture kept for that number, or null.
    const CPicture* kept(std::int32_t number) const { return number == keptNumber ? picture.get() : nullptr; }
    // Keeps the picture read back for that number when it is small enough; answers whether it did.
    bool keep(std::int32_t number, std::unique_ptr<CPicture>& read);
    // Forgets the picture kept: the story's numbers now name other pictures.
    void forget();

private:
    std::int32_t keptNumber = 0;
    std::unique_ptr<CPicture> picture;
};

// Picture `number` of the story, owned by the caller: a reference brings the bytes and shape text of the
// picture it names with its own attributes (from readBack when it holds them, kept there for the next).
// Null when there is none, the reference is damaged or the picture cannot be made. Never raises.
CPicture* readStoredPicture(CStream* story, std::int32_t number, ReadBackPicture* readBack = nullptr);

// Hands visit each picture of the story that other elements refer to, read once, with the number of its
// drawings (itself and the references that read back to it): what a writer that writes a picture at
// every drawing will write, without decoding it at each. Pictures drawn once are not visited: counting
// them would decode every picture once more. Raises only what visit raises; what cannot be read is not
// visited.
void visitRepeatedPictures(CStream* story, const std::function<void(const CPicture&, std::int64_t drawings)>& visit);
// Hands visit every picture of the story, read once, with the number of its drawings (one for a picture
// no reference reads back to); as visitRepeatedPictures otherwise. For a story written many times over (a
// header at every section), where one drawing is written as often.
void visitDrawnPictures(CStream* story, const std::function<void(const CPicture&, std::int64_t drawings)>& visit);
// Whether the story holds a picture at all, found without reading one.
bool storesPictures(const CStream* story);
