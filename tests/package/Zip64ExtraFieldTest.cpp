#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "package/Zip64ExtraField.h"

namespace {

// Builds the extra fields the cases read: the helpers are the fixture's, so their short names stay its own.
class Zip64ExtraField : public ::testing::Test {
protected:
    struct FieldValue {
        std::uint64_t value;
        int width;  // 8, or 4 for the disk number
    };

    // One extra field of this id holding these values, cut to cutTo bytes when that is shorter.
    static std::vector<std::uint8_t> field(unsigned id, const std::vector<FieldValue>& values,
                                           std::size_t cutTo = SIZE_MAX) {
        std::vector<std::uint8_t> bytes = {static_cast<std::uint8_t>(id), static_cast<std::uint8_t>(id >> 8), 0, 0};
        for (const FieldValue& value : values)
            for (int i = 0; i < value.width; ++i) bytes.push_back(static_cast<std::uint8_t>(value.value >> (8 * i)));
        bytes[2] = static_cast<std::uint8_t>(bytes.size() - 4);
        if (cutTo < bytes.size()) bytes.resize(cutTo);
        return bytes;
    }

    static std::vector<std::uint8_t> joined(std::vector<std::uint8_t> first, const std::vector<std::uint8_t>& second) {
        first.insert(first.end(), second.begin(), second.end());
        return first;
    }
};

// Only a value that holds its marker is taken from the zip64 field, in the field's order; a marked value
// the field does not hold leaves the entry's value unknown.
TEST_F(Zip64ExtraField, EachMarkedValueIsTakenFromTheFieldInItsOrder) {
    constexpr std::uint64_t kMarker = kZip64SizeMarker;
    constexpr std::uint32_t kDisk = kZip64DiskMarker;
    constexpr std::uint64_t kFiveGiB = std::uint64_t{5} << 30;
    const struct {
        const char* title;
        Zip64EntryValues given;
        std::vector<std::uint8_t> extraFields;
        bool read;
        Zip64EntryValues expected;
    } cases[] = {
        {"both sizes", {kMarker, kMarker, 9, 0}, field(1, {{kFiveGiB, 8}, {119, 8}}), true, {kFiveGiB, 119, 9, 0}},
        {"the unpacked size alone", {kMarker, 119, 9, 0}, field(1, {{kFiveGiB, 8}}), true, {kFiveGiB, 119, 9, 0}},
        {"the packed size alone: its value comes first", {7, kMarker, 9, 0}, field(1, {{300, 8}}), true,
         {7, 300, 9, 0}},
        {"the offset alone", {7, 5, kMarker, 0}, field(1, {{kFiveGiB, 8}}), true, {7, 5, kFiveGiB, 0}},
        {"packed size and offset", {7, kMarker, kMarker, 0}, field(1, {{5, 8}, {kFiveGiB, 8}}), true,
         {7, 5, kFiveGiB, 0}},
        {"all four", {kMarker, kMarker, kMarker, kDisk}, field(1, {{7, 8}, {5, 8}, {kFiveGiB, 8}, {0, 4}}), true,
         {7, 5, kFiveGiB, 0}},
        {"after another extra field", {kMarker, kMarker, 9, 0},
         joined(field(0x5455, {{1, 8}}), field(1, {{kFiveGiB, 8}, {119, 8}})), true, {kFiveGiB, 119, 9, 0}},
        {"before another extra field", {7, 5, kMarker, 0}, joined(field(1, {{kFiveGiB, 8}}), field(0x5455, {{1, 8}})),
         true, {7, 5, kFiveGiB, 0}},
        {"no value marked: the field's values are not taken", {7, 5, 9, 0}, field(1, {{kFiveGiB, 8}}), true,
         {7, 5, 9, 0}},
        {"no zip64 field: a classic size of 4 GiB less one byte", {kMarker, 119, 9, 0}, field(0x5455, {{5, 8}}), true,
         {kMarker, 119, 9, 0}},
        {"no extra fields", {kMarker, kMarker, 9, 0}, {}, true, {kMarker, kMarker, 9, 0}},
        {"a field that ends before its values", {kMarker, kMarker, 9, 0}, field(1, {{kFiveGiB, 8}, {119, 8}}, 12),
         false, {}},
        {"a value missing from the field", {kMarker, kMarker, 9, 0}, field(1, {{kFiveGiB, 8}}), false, {}},
        {"the offset missing", {kMarker, 5, kMarker, 0}, field(1, {{kFiveGiB, 8}}), false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        Zip64EntryValues values = c.given;
        ASSERT_EQ(applyZip64Values(c.extraFields, values), c.read);
        if (!c.read) continue;
        EXPECT_EQ(values.unpacked, c.expected.unpacked);
        EXPECT_EQ(values.packed, c.expected.packed);
        EXPECT_EQ(values.localHeaderOffset, c.expected.localHeaderOffset);
        EXPECT_EQ(values.firstDisk, c.expected.firstDisk);
    }
}

// A local header marks its sizes only: its offset and disk fields are not the zip64 field's to fill. Its
// zip64 field holds both sizes wherever either is marked, the unpacked one first; a field of 8 bytes holds
// the marked one only.
TEST_F(Zip64ExtraField, ALocalHeaderTakesItsSizesOnly) {
    struct Case {
        const char* what;
        Zip64EntryValues header;
        std::vector<FieldValue> values;
        Zip64EntryValues expected;
    };
    const Case cases[] = {
        {"both marked", {kZip64SizeMarker, kZip64SizeMarker, kZip64SizeMarker, kZip64DiskMarker}, {{7, 8}, {5, 8}},
         {7, 5, kZip64SizeMarker, kZip64DiskMarker}},
        {"packed marked, both held", {7, kZip64SizeMarker, 0, 0}, {{7, 8}, {5, 8}}, {7, 5, 0, 0}},
        {"unpacked marked, both held", {kZip64SizeMarker, 5, 0, 0}, {{7, 8}, {5, 8}}, {7, 5, 0, 0}},
        {"packed marked, it alone held", {7, kZip64SizeMarker, 0, 0}, {{5, 8}}, {7, 5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Zip64EntryValues values = c.header;
        ASSERT_TRUE(applyLocalZip64Sizes(field(1, c.values), values));
        EXPECT_EQ(values.unpacked, c.expected.unpacked);
        EXPECT_EQ(values.packed, c.expected.packed);
        EXPECT_EQ(values.localHeaderOffset, c.expected.localHeaderOffset);
        EXPECT_EQ(values.firstDisk, c.expected.firstDisk);
    }
}

}  // namespace
