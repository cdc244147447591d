#pragma once
// The colours of a document: a light array of pointers to heap RGBColor records, 1-based, in the order in
// which colours were first registered, without repeats. The record writers register every colour the
// stored records use, so the table holds the document's whole palette. The table owns the records (blocks
// of the memory layer) and frees them when it is destroyed. Colours are indexed (CIndexedArray.h), so a
// palette of many thousands costs no more per colour than one of ten.
#include <cstdint>
#include <unordered_map>

#include "foundation/memory/CIndexedArray.h"
#include "model/records/ValueRecords.h"

class CColorArray : public CIndexedArray {
public:
    CColorArray();
    ~CColorArray() override;

    // The automatic colour is not stored: answers 1 at once. Otherwise the index of an equal colour, or a
    // heap copy appended and its index, the new count. Lacking memory raises CFail 12 in unit "BCommon".
    virtual std::int32_t add(const RGBColor& color);
    // The first index whose colour has the same three channels; -1 when none.
    virtual std::int32_t find(const RGBColor& color) const;
    // The colour at the index; null outside 1 to the count.
    const RGBColor* get(std::int32_t index) const;
    // Whether add would answer the colour without a change to the table: the automatic colour, or the
    // colour found last while the items stayed as they were. The record writers offer the same colour
    // for every border of every paragraph, and this answers them inline; false only means "ask add".
    bool answersAtOnce(const RGBColor& color) const {
        const std::uint64_t key = colorKey(color);
        return key == colorKey(kAutoColor) || (lastFoundIndex > 0 && key == lastFoundKey);
    }

    // A change to the items other than an add forgets the colour found last, which may have gone.
    void insertAt(std::int32_t index, const void* items, std::int32_t n) override;
    void storeItems(std::int32_t index, const void* items, std::int32_t n) override;
    void removeAt(std::int32_t index, std::int32_t n) override;
    void removeAll() override;

protected:
    void indexItem(void* item, std::int32_t index) const override;
    void clearIndexes() const override;

private:
    // A colour's three channels in one number.
    static constexpr std::uint64_t colorKey(const RGBColor& color) {
        return std::uint64_t{color.red} << 32 | std::uint64_t{color.green} << 16 | color.blue;
    }

    // The first index of each colour, by its three channels in one number.
    mutable std::unordered_map<std::uint64_t, std::int32_t> indexByColor;
    // The colour found last and its index (0: none), forgotten with the indexes: the record writers offer
    // the same colour many times over (a paragraph's borders, run after run), and this answers it without
    // the look-up.
    mutable std::uint64_t lastFoundKey = 0;
    mutable std::int32_t lastFoundIndex = 0;
};
