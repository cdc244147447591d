#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/FieldMask.h"
#include "model/records/ChangedRows.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"

namespace {

// The rows a walk over the whole table takes for the record's mask: the head rows and the rows whose bit
// is set, in table order.
std::vector<std::uint16_t> rowsOfTheWalk(const RecordTable& table, const void* record) {
    std::vector<std::uint16_t> rows;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldSpec& row = table.fields[i];
        if (row.bit == kAlways || testMaskBit(record, row.bit) == 1) rows.push_back(static_cast<std::uint16_t>(i));
    }
    return rows;
}

std::vector<std::uint16_t> picked(const ChangedRows::Picked& pick) {
    return {pick.rows.begin(), pick.rows.begin() + static_cast<std::ptrdiff_t>(pick.count)};
}

// Every pair of bits, in one byte of the mask or in two (the first and last bytes among them): the pick
// holds the rows the walk takes, in its order.
TEST(ChangedRows, APickHoldsTheRowsOfTheBitsSetInTableOrder) {
    struct Case {
        const RecordTable* table;
        std::size_t size;
    };
    const Case cases[] = {{&kXFormTable, sizeof(XForm)}, {&kXRuleTable, sizeof(XRule)}};
    for (const Case& c : cases) {
        const ChangedRows index(*c.table);
        std::vector<unsigned char> record(c.size, 0);
        for (int first = 0; first < kFieldMaskBits; ++first) {
            for (int second = first; second < kFieldMaskBits; ++second) {
                std::memset(record.data(), 0, 8);
                setMaskBit(record.data(), first);
                setMaskBit(record.data(), second);
                ChangedRows::Picked pick;
                ASSERT_TRUE(index.pick(record.data(), pick)) << c.table->name << " bits " << first << ", " << second;
                EXPECT_EQ(picked(pick), rowsOfTheWalk(*c.table, record.data()))
                    << c.table->name << " bits " << first << ", " << second;
            }
        }
    }
}

// A mask with more rows than a pick holds (a story's first run, every bit set) is left to the walk.
TEST(ChangedRows, EveryBitSetIsLeftToTheWalk) {
    const ChangedRows index(kXFormTable);
    XForm form;
    initXForm(&form);
    std::memset(form.changeBits, 0xFF, sizeof form.changeBits);
    ChangedRows::Picked pick;
    EXPECT_FALSE(index.pick(&form, pick));
    std::memset(form.changeBits, 0, sizeof form.changeBits);
    ASSERT_TRUE(index.pick(&form, pick));
    EXPECT_EQ(picked(pick), rowsOfTheWalk(kXFormTable, &form));
}

}  // namespace
