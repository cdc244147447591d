#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "model/records/PackedRecord.h"

namespace {

struct Shape {
    const char* name;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::uint8_t>> set;  // (offset, byte) on a record of zeros
};

std::vector<std::uint8_t> recordOf(const Shape& shape) {
    std::vector<std::uint8_t> record(shape.size, 0);
    for (const auto& [offset, byte] : shape.set) record[offset] = byte;
    return record;
}

// Every record comes back byte for byte: zeros where it starts and where it ends, runs of zeros too
// short to leave out and long ones across word edges, sizes that are no multiple of a word.
TEST(PackedRecord, EveryRecordUnpacksToTheBytesItWasPackedFrom) {
    const Shape shapes[] = {
        {"empty", 0, {}},
        {"all zeros", 1000, {}},
        {"one byte set at the end", 1001, {{1000, 7}}},
        {"one byte set at the start", 999, {{0, 0xFF}}},
        {"short gaps", 64, {{0, 1}, {3, 2}, {9, 3}, {17, 4}, {18, 5}, {40, 6}}},
        {"a long gap across word edges", 77, {{5, 1}, {70, 2}, {76, 3}}},
        {"a word of zeros left within", 24, {{7, 9}, {16, 9}}},
        {"tiny", 3, {{1, 0x80}}},
    };
    for (const Shape& shape : shapes) {
        const std::vector<std::uint8_t> record = recordOf(shape);
        const PackedRecord packed(record.data(), record.size());
        std::vector<std::uint8_t> back(record.size() + 1, 0xAB);
        EXPECT_TRUE(packed.unpack(back.data(), record.size())) << shape.name;
        EXPECT_EQ(std::vector<std::uint8_t>(back.begin(), back.end() - 1), record) << shape.name;
        EXPECT_EQ(back.back(), 0xAB) << shape.name << ": unpacking wrote past the record";
    }
    std::vector<std::uint8_t> dense(5000);
    for (std::size_t i = 0; i < dense.size(); ++i) dense[i] = static_cast<std::uint8_t>(i * 7 + 1);
    const PackedRecord packed(dense.data(), dense.size());
    std::vector<std::uint8_t> back(dense.size());
    EXPECT_TRUE(packed.unpack(back.data(), back.size()));
    EXPECT_EQ(back, dense);
}

// A part of a record unpacks to the same bytes as the whole gives there, wherever it starts and ends:
// inside a run of zeros or of kept bytes, across the edge between them, at the record's ends, or empty; a
// range past the record's end is refused and its bytes cleared.
TEST(PackedRecord, APartUnpacksToTheBytesTheWholeGivesThere) {
    const Shape shapes[] = {
        {"all zeros", 100, {}},
        {"short gaps", 64, {{0, 1}, {3, 2}, {9, 3}, {17, 4}, {18, 5}, {40, 6}}},
        {"a long gap across word edges", 77, {{5, 1}, {70, 2}, {76, 3}}},
    };
    for (const Shape& shape : shapes) {
        const std::vector<std::uint8_t> record = recordOf(shape);
        const PackedRecord packed(record.data(), record.size());
        for (std::size_t offset = 0; offset <= record.size(); ++offset) {
            for (std::size_t count = 0; count <= record.size() - offset; count += 3) {
                std::vector<std::uint8_t> part(count + 1, 0xAB);
                ASSERT_TRUE(packed.unpackPart(part.data(), record.size(), offset, count))
                    << shape.name << " at " << offset << ", " << count;
                ASSERT_EQ(std::vector<std::uint8_t>(part.begin(), part.end() - 1),
                          std::vector<std::uint8_t>(record.begin() + offset, record.begin() + offset + count))
                    << shape.name << " at " << offset << ", " << count;
                ASSERT_EQ(part.back(), 0xAB) << shape.name << ": unpacking wrote past the part";
            }
        }
        std::vector<std::uint8_t> past(2, 0xAB);
        EXPECT_FALSE(packed.unpackPart(past.data(), record.size(), record.size() - 1, 2)) << shape.name;
        EXPECT_EQ(past, std::vector<std::uint8_t>(2, 0)) << shape.name;
        EXPECT_FALSE(packed.unpackPart(past.data(), record.size() + 1, 0, 2)) << shape.name << ": another size";
    }
}

// Unpacked over the record another one gave, every record comes back byte for byte, whichever of the two
// keeps more, where their kept bytes overlap or lie apart; over a record of another size or over an empty
// form it unpacks whole.
TEST(PackedRecord, OverTheRecordAnotherGaveEachUnpacksToItsOwnBytes) {
    const Shape shapes[] = {
        {"all zeros", 300, {}},
        {"short gaps", 300, {{0, 1}, {3, 2}, {9, 3}, {17, 4}, {18, 5}, {40, 6}}},
        {"a long gap across word edges", 300, {{5, 1}, {70, 2}, {76, 3}, {299, 4}}},
        {"the same places set otherwise", 300, {{0, 9}, {3, 9}, {9, 9}, {17, 9}, {18, 9}, {40, 9}}},
        {"dense", 300, {}},
    };
    std::vector<std::vector<std::uint8_t>> records;
    for (const Shape& shape : shapes) records.push_back(recordOf(shape));
    for (std::size_t i = 0; i < records.back().size(); ++i) records.back()[i] = static_cast<std::uint8_t>(i * 5 + 3);
    for (std::size_t before = 0; before < records.size(); ++before) {
        for (std::size_t after = 0; after < records.size(); ++after) {
            const PackedRecord held(records[before].data(), records[before].size());
            const PackedRecord next(records[after].data(), records[after].size());
            std::vector<std::uint8_t> record(300 + 1, 0xAB);
            ASSERT_TRUE(held.unpack(record.data(), 300));
            EXPECT_TRUE(next.unpackOver(record.data(), 300, held)) << shapes[before].name << " then " << shapes[after].name;
            EXPECT_EQ(std::vector<std::uint8_t>(record.begin(), record.end() - 1), records[after])
                << shapes[before].name << " then " << shapes[after].name;
            EXPECT_EQ(record.back(), 0xAB) << "unpacking wrote past the record";
        }
    }
    const std::vector<std::uint8_t> other(299, 7);
    const PackedRecord smaller(other.data(), other.size());
    const PackedRecord empty;
    const PackedRecord dense(records.back().data(), records.back().size());
    for (const PackedRecord* held : {&smaller, &empty}) {
        std::vector<std::uint8_t> record(300, 0xCD);
        EXPECT_TRUE(dense.unpackOver(record.data(), record.size(), *held));
        EXPECT_EQ(record, records.back());
    }
}

// A large record of mostly zeros takes about what it holds.
TEST(PackedRecord, ARecordOfMostlyZerosTakesAboutWhatItHolds) {
    std::vector<std::uint8_t> record(14000, 0);
    std::memcpy(record.data() + 100, "Heading 1", 9);
    record[9000] = 1;
    record[13999] = 2;
    const PackedRecord packed(record.data(), record.size());
    EXPECT_LT(packed.packedSize(), 64u);
}

// Asked for a record of another size, or with nothing packed, it answers false and leaves zeros; a moved
// record holds the bytes, the one moved from nothing.
TEST(PackedRecord, AMismatchedOrEmptyFormGivesZeros) {
    const std::string text(40, 'x');
    PackedRecord packed(text.data(), text.size());
    std::vector<std::uint8_t> back(39, 0xAB);
    EXPECT_FALSE(packed.unpack(back.data(), back.size()));
    EXPECT_EQ(back, std::vector<std::uint8_t>(39, 0));
    PackedRecord moved(std::move(packed));
    EXPECT_TRUE(packed.empty());
    std::vector<std::uint8_t> none(40, 0xAB);
    EXPECT_FALSE(packed.unpack(none.data(), none.size()));
    EXPECT_EQ(none, std::vector<std::uint8_t>(40, 0));
    std::string again(40, '\0');
    EXPECT_TRUE(moved.unpack(again.data(), again.size()));
    EXPECT_EQ(again, text);
}

}  // namespace
