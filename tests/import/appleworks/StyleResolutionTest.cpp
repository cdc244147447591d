// Named styles resolved through their bases, on style sections of our own: groups flow from the bases
// (the second base over the first), the style's own groups win, and damaged styles (loops, indexes past
// their tables, tab counts past the record) stay inside their tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "import/appleworks/AppleWorksDocument.h"
#include "import/appleworks/StyleResolution.h"
#include "tests/import/appleworks/AppleWorksFileBuilder.h"

namespace appleworks {
namespace {

using namespace awfixture;

// Builds small version 5 documents in memory and checks what one style's ruler resolves to. Lists
// of Style and Ruler go into styleFile, which lays them out as a style section and returns the
// whole file as bytes; resolve loads those bytes, runs the resolution on one style number and
// hands back the two fields the tests compare. The styles and rulers refer to each other by their
// position in these lists, counted from 0, so the order within a case matters. A last test checks
// the conversion of face masks and line codes, which needs no file.
struct Style {
    // An index into the style list, with -1 for no base. In the file the second base comes before
    // the first, at 14 and 16.
    std::int16_t firstBase;
    std::int16_t secondBase;
    std::uint16_t ruler;  // index of its 108-byte record
};

// The two masks have one bit for each group of fields: defined marks the groups this record sets
// itself, inherit those it accepts from the bases. A style's own groups count even when inherit is
// 0.
struct Ruler {
    std::uint16_t defined;
    std::uint16_t inherit;
    std::int16_t group2;  // the i16 at 16
    std::int16_t tabs;
};

// A version-5 style section: style entries, a style map n -> n, table 4 with the rulers.
std::string styleFile(const std::vector<Style>& styles, const std::vector<Ruler>& rulers) {
    const AppleWorksFamily& family = kAppleWorks5;
    // Zeros fill the root up to where the family's style entries begin, so the first entry lands
    // exactly on that offset.
    std::string root(static_cast<std::size_t>(family.styleRecordsOffset), '\0');
    put16(root, 0, static_cast<std::uint16_t>(styles.size()));
    for (const Style& style : styles) {
        std::string entry(28, '\0');
        put16(entry, 14, static_cast<std::uint16_t>(style.secondBase));
        put16(entry, 16, static_cast<std::uint16_t>(style.firstBase));
        put16(entry, 24, style.ruler);
        root += entry;
    }
    std::string table4(22, '\0');
    put16(table4, 0, static_cast<std::uint16_t>(rulers.size()));
    for (const Ruler& ruler : rulers) {
        std::string record(108, '\0');
        put16(record, 6, ruler.defined);
        put16(record, 8, ruler.inherit);
        put16(record, 16, static_cast<std::uint16_t>(ruler.group2));
        put16(record, 26, static_cast<std::uint16_t>(ruler.tabs));
        // Twenty tabs of 4 bytes starting at 28 fill the record to its end: the last starts at 28
        // + 4 * 19 = 104 and ends at 108.
        for (int t = 0; t < 20; ++t) put16(record, static_cast<std::size_t>(28 + 4 * t), static_cast<std::uint16_t>(t + 1));
        table4 += record;
    }
    // The map sends each style number to the entry of the same index, so the number a test asks
    // for is also the position in its style list.
    std::string map(16, '\0');
    put16(map, 0, static_cast<std::uint16_t>(styles.size()));
    for (std::size_t i = 0; i < styles.size(); ++i) map += be16(static_cast<std::uint16_t>(i));

    std::string section = be32(0x5354594Cu) + std::string(8, '\0') + block(root);
    section += emptyBlock();                                   // head-only list
    section += emptyBlock() + emptyBlock() + emptyBlock();     // tables 1 to 3
    section += block(table4) + emptyBlock();                   // table 4 and its inner list
    section += block(map);                                     // style map
    for (int i = 0; i < 3 + 3; ++i) section += emptyBlock();   // middle and trailing lists
    FileBuilder builder{family};
    builder.sections = section;
    return builder.build();
}

struct Resolved {
    std::int16_t group2;
    std::int16_t tabs;
};

// The string must stay alive through the load, since only a pointer to its bytes and their size
// are passed on.
Resolved resolve(const std::string& file, std::int16_t styleNumber) {
    AppleWorksDocument document(kAppleWorks5, nullptr);
    document.loadFromBytes(reinterpret_cast<const std::uint8_t*>(file.data()), static_cast<std::int32_t>(file.size()));
    std::uint8_t result[108] = {};
    // A value no ruler in the cases uses, so finding it again proves that the group was left
    // untouched.
    storeBigEndian16(result + 16, 0x5A5A);  // the caller's default
    resolveAppleWorksStyle(document, styleNumber, StyleRecordKind::kRuler108, result);
    return {static_cast<std::int16_t>(loadBigEndian16(result + 16)), static_cast<std::int16_t>(loadBigEndian16(result + 26))};
}

// The bit of the group that holds the i16 at 16, and below it the bit of the group that holds the
// tab count at 26.
constexpr std::uint16_t kGroup2 = 1u << 2;
constexpr std::uint16_t kTabs = 1u << 7;

TEST(StyleResolution, GroupsFlowFromTheBasesAndTheStyleWins) {
    struct Case {
        const char* what;
        std::vector<Style> styles;
        std::vector<Ruler> rulers;
        std::int16_t style;
        std::int16_t group2;
    };
    // In the loop case style 1 defines nothing and takes 5 from style 0, whose own base is style 1
    // again; the walk has to end there and keep the 5. In the case of the second base, style 2
    // receives 3 from style 0, then 4 from style 1 over it, while its own 9 is ignored because its
    // defined mask is 0.
    const Case cases[] = {
        {"no bases: own group", {{-1, -1, 0}}, {{kGroup2, 0xFFFF, 7, 0}}, 0, 7},
        {"no bases, group not defined: caller's default", {{-1, -1, 0}}, {{0, 0xFFFF, 7, 0}}, 0, 0x5A5A},
        {"first base gives what the style does not define", {{-1, -1, 0}, {0, -1, 1}}, {{kGroup2, 0, 3, 0}, {0, 0xFFFF, 9, 0}}, 1, 3},
        {"inherit mask 0 ignores the bases", {{-1, -1, 0}, {0, -1, 1}}, {{kGroup2, 0, 3, 0}, {0, 0, 9, 0}}, 1, 0x5A5A},
        {"second base over the first", {{-1, -1, 0}, {-1, -1, 1}, {0, 1, 2}},
         {{kGroup2, 0, 3, 0}, {kGroup2, 0, 4, 0}, {0, 0xFFFF, 9, 0}}, 2, 4},
        {"own group over both bases", {{-1, -1, 0}, {-1, -1, 1}, {0, 1, 2}},
         {{kGroup2, 0, 3, 0}, {kGroup2, 0, 4, 0}, {kGroup2, 0xFFFF, 9, 0}}, 2, 9},
        {"bases that loop stop", {{1, -1, 0}, {0, -1, 1}}, {{kGroup2, 0xFFFF, 5, 0}, {0, 0xFFFF, 6, 0}}, 1, 5},
        {"a style that is its own base", {{0, 0, 0}}, {{kGroup2, 0xFFFF, 8, 0}}, 0, 8},
        {"ruler index past its table", {{-1, -1, 9}}, {{kGroup2, 0xFFFF, 7, 0}}, 0, 0x5A5A},
        {"base past the styles", {{40, -1, 0}}, {{0, 0xFFFF, 7, 0}}, 0, 0x5A5A},
        {"style number past the map", {{-1, -1, 0}}, {{kGroup2, 0xFFFF, 7, 0}}, 12, 0x5A5A},
        {"style number -1 leaves the result", {{-1, -1, 0}}, {{kGroup2, 0xFFFF, 7, 0}}, -1, 0x5A5A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(resolve(styleFile(c.styles, c.rulers), c.style).group2, c.group2);
    }
}

// The count goes with the tabs it copies, and never past the 20 a record holds.
TEST(StyleResolution, TabCountIsCutToTheRecord) {
    // Pairs of stored and expected count: 32767 is cut to 20, and a negative count becomes 0.
    const std::pair<std::int16_t, std::int16_t> cases[] = {{3, 3}, {20, 20}, {32767, 20}, {-4, 0}};
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored);
        EXPECT_EQ(resolve(styleFile({{-1, -1, 0}}, {{kTabs, 0, 0, stored}}), 0).tabs, expected);
    }
}

TEST(StyleResolution, FaceMasksAndLineCodes) {
    EXPECT_EQ(convertFaceMask(kAppleWorks5, 1u << 7), 0x800u);
    EXPECT_EQ(convertFaceMask(kAppleWorks5, 1u << 13), 0x400u);
    EXPECT_EQ(convertFaceMask(kAppleWorks5, (1u << 10) | (1u << 11)), convertFaceMask(kAppleWorks5, (1u << 8) | (1u << 9)));
    // Bit 12 and the two top bits (0xC000) have no counterpart and are dropped.
    EXPECT_EQ(convertFaceMask(kAppleWorks5, (1u << 12) | 0xC000), 0u);
    // The family decides as well: bits 7 and 13 give a face in version 5 and nothing in version 6.
    EXPECT_EQ(convertFaceMask(kAppleWorks6, (1u << 2) | (1u << 7) | (1u << 13)), 0u);
    // The first argument packs two codes, one from bit 0 and one from bit 5, so the same code 2
    // gives a different flag in each place. 31 in both places is a code without a meaning and
    // gives 0.
    EXPECT_EQ(convertLineCodes(2, 0), 0x400u);
    EXPECT_EQ(convertLineCodes(2 << 5, 0), 0x1000u);
    EXPECT_EQ(convertLineCodes(1 | (1 << 5), 0x1), 0x805u);
    EXPECT_EQ(convertLineCodes(31 | (31 << 5), 0), 0u);
}

}  // namespace
}  // namespace appleworks
