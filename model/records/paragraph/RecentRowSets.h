#pragma once
// The table row sets a thread stored last, each with the element it was stored in, so that storing one of
// them again copies that element rather than writing it key by key.
//
// A paragraph record stores its row set whenever it differs from the paragraph's before, so two row sets
// stored one after the other always differ; but a table's rows take turns among a few row sets (banded
// rows, a header row, the same table laid out again), and on long documents four stored row sets in five
// are one of the last few stored. Writing one costs its cells' comparisons with the fresh cell and a
// child element and keys each; a copy of the element written before costs a tenth of that.
//
// A copy is taken only within the image the earlier element lies in (the same storage, by its serial, and
// the same run list image, by its root), which nothing else writes into and which lives as long as its
// storage: CStream::appendImageCopy checks that. A row set is known by its bytes in use (those a copy of
// its record holds), and equal bytes write equal elements.
#include <array>
#include <cstdint>
#include <vector>

#include "model/records/cell/XRow.h"
#include "model/storage/CStream.h"

class RecentRowSets {
public:
    // Appends to `element` a copy of the element that holds a row set of these bytes, when one was kept
    // within element's image; answers whether it did. Failures of the storage raise CFail.
    bool copyInto(CStream& element, const XRows& rows) const;
    // Keeps `written`, an element just written whole with the row set, in place of the oldest kept. An
    // element outside an image, and a row set that cannot be kept for lack of memory, are not kept.
    void keep(const CStream& written, const XRows& rows) noexcept;

private:
    struct Kept {
        std::uint64_t serial = 0;
        const ImageElement* root = nullptr;
        const ImageElement* element = nullptr;
        std::vector<unsigned char> bytes;
    };
    static constexpr std::size_t kKept = 8;
    std::array<Kept, kKept> kept;
    std::size_t next = 0;
};
