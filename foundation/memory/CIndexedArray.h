#pragma once
// A light array of pointers to records with look-up indexes over them, so that finding a record by its
// key costs the same in a table of thousands as in one of ten. An append hands its records to the indexes
// at once; any other change to the items (an insert before the end, a store, a removal) has the indexes
// built again from every item at the next look-up. Either way the indexes answer what a walk in order
// would: the first record of each key.
#include <cstdint>

#include "foundation/memory/CArray.h"

class CIndexedArray : public CArray {
public:
    void insertAt(std::int32_t index, const void* items, std::int32_t n) override;
    void storeItems(std::int32_t index, const void* items, std::int32_t n) override;
    void removeAt(std::int32_t index, std::int32_t n) override;
    void removeAll() override;

protected:
    // The unit names the table in the failure a lack of memory raises (CFail 12).
    explicit CIndexedArray(const char* unit);

    // Adds the record at the index to the indexes, under each key no earlier record holds. May throw
    // std::bad_alloc.
    virtual void indexItem(void* item, std::int32_t index) const = 0;
    virtual void clearIndexes() const = 0;
    // Builds the indexes again when a change left them behind; called before every look-up.
    void ensureIndexed() const;

private:
    const char* unit;
    // Set when the items changed otherwise than by an append the indexes took in.
    mutable bool indexStale = false;
};
