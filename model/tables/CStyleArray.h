#pragma once
// The styles of a document, 1-based, in the order the importer made them. Each style is held packed
// (PackedRecord): a style record takes some 14 KB whatever the style says, most of it zeros, and a
// style sheet can hold tens of thousands. A read unpacks the style into a record shared with the caller;
// the last few read are kept unpacked, so that walking a paragraph's chain of styles, paragraph after
// paragraph, unpacks each style once.
//
// The table takes over every style handed to it: the record's block is released once packed, the
// sub-styles it owns stay where they are, owned by the packed record, and are released with the table.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/memory/CArray.h"
#include "model/tables/StyleRecord.h"
#include "model/tables/XStyle.h"

class CStyleArray : public CArray {
public:
    CStyleArray();
    ~CStyleArray() override;

    // Appends the style; the table owns it from then on, also when appending fails (it is then released
    // before the failure goes on). A null style raises CFail 22 in unit "BCommon", a lack of memory 12.
    virtual void add(XStyle* style);
    // The style at the index; null outside 1 to the count. Lacking memory raises CFail 12.
    StyleRecord get(std::int32_t index) const;
    // Whether any style passes the test, asked in table order until one does. Each style is unpacked in
    // turn into one record that the walk reuses: a question about every style keeps none of them.
    bool anyStyle(const std::function<bool(const XStyle& style)>& test) const;
    // A walk is about to read a chain of this many styles, style by style, and may read it again for the
    // next paragraph or table: from now on at least so many styles read last stay unpacked (at most
    // kMostUnpackedKept). Kept fewer than a chain's, every style of it would be unpacked again at every
    // walk, since each is replaced before the walk comes round to it.
    void keepUnpacked(std::size_t styles) const;

    // How many styles read last stay unpacked, at the least and at the most.
    static constexpr std::size_t kUnpackedKept = 16;
    static constexpr std::size_t kMostUnpackedKept = 128;

private:
    struct Unpacked {
        std::int32_t index = 0;
        StyleRecord record;
    };

    mutable std::vector<Unpacked> unpacked;
    mutable std::size_t nextReplaced = 0;
};
