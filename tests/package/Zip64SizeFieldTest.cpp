/*
 * Runs hand-built extra-field bytes through applyZip64Sizes and compares both sizes of the result
 * with a table. The helpers lay out one field or put two end to end, so a case can place another
 * field ahead of the zip64 one, cut the bytes short or leave a value out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "package/Zip64SizeField.h"

namespace {

// The length bytes are written from the full list of values before any cut, so a cut field still
// claims its whole length. Two values make 4 + 16 = 20 bytes; cut to 12, the header and the first
// value remain, yet that case expects both sizes unchanged. The length's high byte is fixed at 0,
// which holds for up to 31 values.
std::vector<unsigned char> field(unsigned id, const std::vector<std::uint64_t>& values, std::size_t cutTo = ~std::size_t{0}) {
    std::vector<unsigned char> bytes = {static_cast<unsigned char>(id), static_cast<unsigned char>(id >> 8),
                                        static_cast<unsigned char>(values.size() * 8), 0};
    for (std::uint64_t value : values)
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
    if (cutTo < bytes.size()) bytes.resize(cutTo);
    return bytes;
}

std::vector<unsigned char> joined(std::vector<unsigned char> first, const std::vector<unsigned char>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// Only a size that holds the marker is taken from the zip64 field, in the field's order; anything
// missing or cut short leaves the size as the directory entry gives it.
TEST(Zip64SizeField, EachMarkedSizeIsTakenFromTheFieldInItsOrder) {
    constexpr std::uint64_t kMarker = kZip64SizeMarker;
    constexpr std::uint64_t kFiveGiB = std::uint64_t{5} << 30;
    const struct {
        const char* title;
        StatedPartSize given;
        std::vector<unsigned char> extraFields;
        StatedPartSize expected;
    } cases[] = {
        {"both sizes", {kMarker, kMarker}, field(1, {kFiveGiB, 119}), {kFiveGiB, 119}},
        {"the unpacked size alone", {kMarker, 119}, field(1, {kFiveGiB}), {kFiveGiB, 119}},
        {"the packed size alone: its value comes first", {7, kMarker}, field(1, {300}), {7, 300}},
        {"after another extra field", {kMarker, kMarker}, joined(field(0x5455, {1}), field(1, {kFiveGiB, 119})),
         {kFiveGiB, 119}},
        {"no zip64 field", {kMarker, 119}, field(0x5455, {kFiveGiB}), {kMarker, 119}},
        {"a field that ends before its values", {kMarker, kMarker}, field(1, {kFiveGiB, 119}, 12), {kMarker, kMarker}},
        {"a value missing from the field", {kMarker, kMarker}, field(1, {kFiveGiB}), {kFiveGiB, kMarker}},
        {"no extra fields", {kMarker, kMarker}, {}, {kMarker, kMarker}},
    };
    for (const auto& c : cases) {
        // The call changes its argument in place, so each case works on a copy of its given sizes.
        StatedPartSize size = c.given;
        applyZip64Sizes(c.extraFields, size);
        EXPECT_EQ(size.unpacked, c.expected.unpacked) << c.title;
        EXPECT_EQ(size.packed, c.expected.packed) << c.title;
    }
}

}  // namespace
