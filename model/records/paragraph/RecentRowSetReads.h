#pragma once
// The table row sets a walk over a story's paragraph runs read last, each with what reading it made of
// the record's row set, so that reading one of them again copies that instead of reading it key by key.
//
// A paragraph run stores its row set only when it differs from the run's before (RecentRowSets.h), so
// two stored one after the other always differ; but a table's rows take turns among a few row sets
// (banded rows, a header row), and most row sets a long document stores are copies of one of the last
// few. Reading one costs a look-up and a read for each of its keys, cells and borders; comparing its
// image with one read before and copying the result costs a fraction of that.
//
// Reading a row set makes the record's row set the fresh one, then what the element stores, and keeps
// only the grid columns past the stored column count and the cells past the stored cell count from the
// record it read on top of (XRuleReader.h). So what a reading made of the fields up to the cell count and
// of the cells in use, with those grid columns taken from the record again, is exactly what reading the
// same content again makes, to the byte. Only images of one store are compared (ElementImage.h's sameImageContent), and only while
// the store lives: a walk keeps its reads no longer than it reads its story.
#include <array>
#include <cstddef>
#include <vector>

#include "model/records/cell/XRow.h"
#include "model/storage/ElementImage.h"

class RecentRowSetReads {
public:
    // Sets `rows` to what reading `rowSet` (an image of `store`) onto it makes, when a row set of the same
    // content was read and kept; answers whether it did. Changes nothing otherwise.
    bool restore(const ElementImages* store, const ImageElement& rowSet, XRows& rows) const;
    // Keeps what reading `rowSet` made of `rows` in place of the oldest kept. A row set that cannot be
    // kept for lack of memory is not kept.
    void keep(const ElementImages* store, const ImageElement& rowSet, const XRows& rows) noexcept;

private:
    struct Kept {
        const ElementImages* store = nullptr;
        const ImageElement* rowSet = nullptr;
        std::vector<unsigned char> bytes;  // the row set read, up to its last cell in use
    };
    static constexpr std::size_t kKept = 8;
    std::array<Kept, kKept> kept;
    std::size_t next = 0;
};
