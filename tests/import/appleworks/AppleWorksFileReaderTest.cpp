// The AppleWorks reader on small files of our own: a valid file of each family loads, and each kind of
// damage fails the file with its code (or is cut where the result stays sound), never reading or writing
// outside a block. Run under the sanitizers, these are the checks that nothing strays.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/CFail.h"
#include "import/appleworks/AppleWorksDocument.h"
#include "import/appleworks/file/AppleWorksFileReader.h"
#include "import/appleworks/file/PageRecords.h"
#include "model/params/ParamBlockTables.h"
#include "model/tables/XFont.h"
#include "model/params/XParamBlock.h"
#include "tests/import/appleworks/AppleWorksTestSupport.h"
#include "platform/process/AllocationFailure.h"
#include "tests/import/appleworks/AppleWorksFileBuilder.h"
#include "tests/support/PictureFixtures.h"

namespace appleworks {
namespace {

using namespace awfixture;

// 0 when the file loads, else the failure's code.
std::int32_t loadCode(const AppleWorksFamily& family, const std::string& file) {
    // The document gets a pointer to this block, so the block is declared first: locals are
    // destroyed in reverse order, and the block outlives the document that points to it.
    ParamBlock block;
    AppleWorksDocument document(family, &block.block);
    try {
        document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));
    } catch (const CFail& failure) {
        return failure.error;
    }
    return 0;
}

// The base file the tests below vary. It has one text zone and one position without a zone, and no
// colour or pattern table, so a load falls back to the default colours. The empty string adds no
// bytes: where a "DSET" tag would stand, the reader meets the length of the extras block instead.
// The three fonts are chosen to give three different text encodings.
FileBuilder sample(const AppleWorksFamily& family) {
    FileBuilder builder{family};
    builder.zones = {textZone("The quick brown fox"), ""};
    builder.sections = styleSection(family, {{0, "Helvetica"}, {16384 + 3, "Osaka"}, {5, "Wingdings"}});
    return builder;
}

// The parameter is the family under test, so a TEST_P on this fixture runs once for version 5 and
// once for version 6. Expectations written here must hold for both layouts.
class BothFamilies : public ::testing::TestWithParam<const AppleWorksFamily*> {};

TEST_P(BothFamilies, SampleLoadsWithTextFontsAndDefaultColours) {
    const AppleWorksFamily& family = *GetParam();
    const std::string file = sample(family).build();
    ParamBlock block;
    AppleWorksDocument document(family, &block.block);
    document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));

    EXPECT_EQ(document.documentKind(), 1);
    // The builder stores the number of zones plus one, 3 here, and the document counts 2. Zone
    // numbers start at 1, so 0 and 3 below lie just outside and give an empty view instead of a
    // failure.
    ASSERT_EQ(document.zoneCount(), 2);
    EXPECT_EQ(document.zoneKind(1), zonekind::kText);
    EXPECT_EQ(document.zoneKind(2), -1);  // a position without a zone
    EXPECT_TRUE(document.zoneAt(0).empty());
    EXPECT_TRUE(document.zoneAt(3).empty());
    const TextBlockEntry entry = document.textBlockAt(document.zoneAt(1), 0);
    const BlockView text = document.block(entry.text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(text.bytes(0, text.size())), 19), "The quick brown fox");
    // Text block entries count from 0, and the zone has one. The first index past the end answers
    // kNoBlock, which is how a caller walking the blocks knows to stop.
    EXPECT_EQ(document.textBlockAt(document.zoneAt(1), 1).text, kNoBlock);

    ASSERT_EQ(document.fontMapCount(), 3);
    // A font map entry holds the id of a font in the parameter block, not the name itself, which
    // is why this test loads with a real block. Entries count from 1 in file order; 0 and 4 are
    // outside and give null.
    EXPECT_STREQ(getFont(document.fontMapEntry(1)->docFontId, &block.block)->fontPCName, "Helvetica");
    EXPECT_EQ(document.fontMapEntry(1)->textEncoding, 0);
    EXPECT_EQ(document.fontMapEntry(2)->textEncoding, 1);  // font number 0x4003: script 1
    // Wingdings has number 5, below 16384 like Helvetica's 0, so its symbol encoding does not come
    // from a script range as Osaka's does.
    EXPECT_EQ(document.fontMapEntry(3)->textEncoding, kSymbolTextEncoding);
    EXPECT_EQ(document.fontMapEntry(4), nullptr);
    EXPECT_EQ(document.fontMapEntry(0), nullptr);

    EXPECT_TRUE(document.hasDefaultColors());
    // The file's colour table block is empty, so these are the built-in 256 colours. Entries 16
    // and 255 are sampled from the inside, and 256 and -1 check both bounds.
    EXPECT_EQ(document.colorCount(), 256);
    RGBColor color{};
    ASSERT_TRUE(document.colorAt(16, color));
    EXPECT_EQ(color.red, 0xFFFF);
    EXPECT_EQ(color.blue, 0xCCCC);
    ASSERT_TRUE(document.colorAt(255, color));
    EXPECT_EQ(color.green, 0x1111);
    EXPECT_FALSE(document.colorAt(256, color));
    EXPECT_FALSE(document.colorAt(-1, color));

    EXPECT_EQ(AppleWorksFileReader(family, bytesOf(file), static_cast<std::int32_t>(file.size())).readDocumentKind(), 1);
}

// A text zone of three pages whose last page record carries a slot: its block follows the zone's other
// blocks and is read, so the next zone is found where it stands.
std::string pagedTextZone(const std::string& text) {
    // A 54-byte head and three 30-byte page records make 144 bytes. The records start at 54, 84
    // and 114, and the first page's start stays 0.
    std::string data(54 + 3 * 30, '\0');
    data[12] = 1;
    put16(data, 0, 3);
    put32(data, 20, static_cast<std::uint32_t>(text.size()));
    put16(data, 24, 1);
    put32(data, 54 + 30, 5);
    put32(data, 54 + 60, 12);
    // The slot is 24 bytes into the last record, at 114 + 24 = 138. A nonzero value here announces
    // a block; once loaded, the test reaches that block through the same slot.
    put32(data, 54 + 60 + 24, 1);  // the last page's slot
    std::string entries(10, '\0');
    put16(entries, 4, static_cast<std::uint16_t>(text.size()));
    // The order is fixed: zone data, paragraph runs, character runs, variable entries, text
    // entries, the text, sections, and last the page block. Blocks carry no tag, so the reader can
    // tell them apart by position alone.
    return be32(0x44534554u) + block(data) + emptyBlock() + emptyBlock() + emptyBlock() + block(entries) +
           block(text) + emptyBlock() + block("page block");
}

TEST_P(BothFamilies, TheLastPageRecordsBlockIsReadBeforeTheNextZone) {
    const AppleWorksFamily& family = *GetParam();
    FileBuilder builder{family};
    builder.zones = {pagedTextZone("One. Two. Three."), textZone("Next")};
    builder.sections = styleSection(family, {{0, "Helvetica"}});
    const std::string file = builder.build();
    // No parameter block is given: the load accepts null, and this test looks at zones and not at
    // fonts.
    AppleWorksDocument document(family, nullptr);
    document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));
    // This is the real check. If the page block were left unread, the search for zone 2 would
    // start at that block's length instead of at a "DSET" tag.
    ASSERT_EQ(document.zoneKind(2), zonekind::kText);
    const BlockView next = document.block(document.textBlockAt(document.zoneAt(2), 0).text);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(next.bytes(0, next.size())), 4), "Next");
    const BlockView pages = document.zoneAt(1);
    EXPECT_EQ(pageRecordCount(pages), 3);
    EXPECT_EQ(pageStartPosition(pages, 2), 12);
    const BlockView slotBlock = document.block(pages.slot(54 + 60 + 24));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(slotBlock.bytes(0, slotBlock.size())), 10), "page block");
}

TEST_P(BothFamilies, RefusesTheOtherVersionAndFilesWithoutSignature) {
    const AppleWorksFamily& family = *GetParam();
    FileBuilder builder = sample(family);
    // This changes the first byte of the file alone; the layout stays the family's own. The
    // refusal therefore comes from the version byte and not from a structure that fails to parse.
    builder.version = family.version == 5 ? 6 : 5;
    const std::string otherVersion = builder.build();
    std::string unsigned_ = sample(family).build();
    // "BOBO" stands at offsets 4 to 7, so this spoils its second letter. Identification answers -1
    // without throwing, while a full load throws kBadFile.
    unsigned_[5] = 'X';
    for (const std::string& file : {otherVersion, unsigned_}) {
        EXPECT_EQ(AppleWorksFileReader(family, bytesOf(file), static_cast<std::int32_t>(file.size())).readDocumentKind(), -1);
        EXPECT_EQ(loadCode(family, file), kBadFile);
    }
}

// A colour table of the file is used as it is; a count beyond its entries is cut to what it holds.
TEST_P(BothFamilies, ColourTableCountIsCutToItsEntries) {
    FileBuilder builder = sample(*GetParam());
    // The block is 16 + 2 * 16 = 48 bytes, which leaves room for two entries whatever the count
    // says. 40000 also has its top bit set and would be -25536 as a signed 16-bit number, so the
    // cut must work for that reading too.
    builder.colorTable = colorTableBlock({0x102030, 0xFF0000}, 40000);
    const std::string file = builder.build();
    ParamBlock block;
    AppleWorksDocument document(*GetParam(), &block.block);
    document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));
    EXPECT_FALSE(document.hasDefaultColors());
    EXPECT_EQ(document.colorCount(), 2);
    RGBColor color{};
    ASSERT_TRUE(document.colorAt(0, color));
    // An 8-bit component is widened by 257, which repeats the byte: 0x10 becomes 0x1010 and 0x30
    // becomes 0x3030.
    EXPECT_EQ(color.red, 0x1010);
    EXPECT_EQ(color.blue, 0x3030);
    EXPECT_FALSE(document.colorAt(2, color));
}

// One way to damage a file. The file is made by a function of the family because sizes and offsets
// differ between the two. A code of 0 means the load must succeed in spite of the damage, because
// the bad value is cut or ignored.
struct Damage {
    const char* what;
    std::function<std::string(const AppleWorksFamily&)> file;
    std::int16_t code;
};

// The tail takes the place of the end marker, so an empty tail gives a file that stops after its
// last section.
std::string withTail(const AppleWorksFamily& family, const std::string& tail) {
    FileBuilder builder = sample(family);
    builder.ending = tail;
    return builder.build();
}

// To add a case, start from sample(), change one thing and give the code expected for both
// families. Keep the rest valid, or the load may fail earlier for another reason and the case
// proves nothing.
const Damage kDamages[] = {
    {"file cut inside the document record", [](const AppleWorksFamily& f) { return sample(f).build().substr(0, 100); }, kBadFile},
    {"file cut inside a zone", [](const AppleWorksFamily& f) {
         const std::string whole = sample(f).build();
         return whole.substr(0, whole.size() - 200);
     }, kBadFile},
    {"zone block longer than the file", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         // The length is positive as a signed 32-bit number, so a test for negative lengths does
         // not catch it. Added to any file position above 15 it overflows, so it has to be
         // compared with the bytes that remain.
         builder.zones = {be32(0x44534554u) + be32(0x7FFFFFF0u)};
         return builder.build();
     }, kBadFile},
    {"zone data too short for its kind byte", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         // The kind byte is at offset 12, so zone data needs at least 13 bytes before its kind can
         // be read.
         builder.zones = {be32(0x44534554u) + block(std::string(11, '\0'))};
         return builder.build();
     }, kBadFile},
    {"text zone too short for its slots", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         // Twenty bytes are enough to read the kind at 12, but the text length at 20 and the
         // counts from 24 on lie outside.
         std::string data(20, '\0');
         data[12] = 1;
         builder.zones = {be32(0x44534554u) + block(data)};
         return builder.build();
     }, kBadFile},
    {"text block count beyond its entries is cut", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         std::string zone = textZone("abc");
         // The entries block is 10 bytes, room for one entry, against a claim of 65535.
         put16(zone, 8 + 24, 0xFFFF);  // the count at zone offset 24, after the tag and the length
         builder.zones = {zone};
         return builder.build();
     }, 0},
    {"end marker missing", [](const AppleWorksFamily& f) { return withTail(f, ""); }, kBadFile},
    {"end marker damaged in its first words", [](const AppleWorksFamily& f) {
         std::string marker = endMarker();
         // Byte 5 is in the second of the four words. Together with the next case it shows that a
         // change there is refused, while the last word may differ.
         marker[5] = 0;
         return withTail(f, marker);
     }, kBadFile},
    {"end marker whose last word differs, as AppleWorks 6 writes it", [](const AppleWorksFamily& f) {
         return withTail(f, endMarker().substr(0, 12) + be32(0x6A23E7A3u));
     }, 0},
    {"offset of the document data beyond the file", [](const AppleWorksFamily& f) {
         std::string file = sample(f).build();
         // Both families come to the same place: 76 + 4 + 242 + 2 is 324, so the offset is 20 +
         // 324 + 28 = 372. The 4 is the length of the empty variable piece, the 2 the shortest
         // sized record, and the 7 * 4 the seven empty blocks. The value replaced pointed just
         // past itself, to 376.
         const std::size_t at = 20 + (f.hasSizedRecord ? 76 + 4 + 242 + 2 : 324) + 7 * 4;
         put32(file, at, 0x7FFFFFFFu);
         return file;
     }, kBadFile},
    {"header copies beyond the file", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         builder.headerCopies = 30000;
         std::string file = builder.build();
         // The builder writes all the copies it claims, so the file is cut back to make the count
         // reach past its end.
         return file.substr(0, 4000);
     }, kBadFile},
    {"header copy count with its sign bit set skips nothing", [](const AppleWorksFamily& f) {
         std::string file = sample(f).build();
         // Offset 20 is the first field of the document record in both families, the number of
         // header copies. 0x8000 is -32768 when signed; taken as a distance it would move the
         // reader backwards.
         put16(file, 20, 0x8000);
         return file;
     }, 0},
    {"spreadsheet column whose last row lies before its first", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         builder.kind = 2;
         // Rows 10 to 5 give 5 - 10 + 1 = -4 rows, which must not become a huge count when used as
         // a size.
         builder.zones = {spreadsheetZone(f, 10, 5, 2)};
         return builder.build();
     }, 0},
    {"spreadsheet column whose row count wraps 16 bits", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         builder.kind = 2;
         // Rows -32768 to 32767 are 65536 rows, which is 0 in 16 bits, while the column block
         // holds two row slots.
         builder.zones = {spreadsheetZone(f, -32768, 32767, 2)};
         return builder.build();
     }, 0},
    {"unknown section with a block longer than the file", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         // As a signed number this length is -16, which would step back into bytes already read;
         // unsigned, it is far past the end of the file.
         builder.sections = be32(0x51515151u) + be32(0xFFFFFFF0u);
         return builder.build();
     }, kBadFile},
    {"table-of-contents length below its own head", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         // A plain block may have length 0, as the many empty blocks of the sample do. This
         // section's length has to cover its own head, so 0 is refused.
         builder.sections = be32(0x4554424Cu) + be32(0);
         return builder.build();
     }, kBadFile},
    {"style root too short for its slots", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         builder.sections = be32(0x5354594Cu) + std::string(8, '\0') + block(std::string(20, '\0'));
         return builder.build();
     }, kBadFile},
    {"font list whose count claims more entries than it holds", [](const AppleWorksFamily& f) {
         FileBuilder builder = sample(f);
         std::string section = styleSection(f, {{0, "Geneva"}});
         // The font list ends the section: a 16-byte head and one 68-byte entry. Going back over
         // both reaches the count at the start of the head. 500 entries would need 34000 bytes.
         put16(section, section.size() - 16 - 68, 500);
         builder.sections = section;
         return builder.build();
     }, 0},
};

TEST_P(BothFamilies, DamagedFilesFailWithTheirCode) {
    // The checks do not stop the loop, so one run reports every case that misbehaves, named by its
    // trace.
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.what);
        const std::string file = damage.file(*GetParam());
        EXPECT_EQ(loadCode(*GetParam(), file), damage.code);
    }
}

// Version 6 only: its variable-length record piece and its sized record.
TEST(AppleWorks6Reader, SizedRecordAndVariablePiece) {
    FileBuilder builder = sample(kAppleWorks6);
    builder.variablePiece = std::string(7, 'x');  // moves the kind byte 7 bytes on in the file
    builder.sizedRecordLength = 1100;              // 54 bytes beyond the kept 1046
    std::string file = builder.build();
    // The 20-byte file header, the 76-byte head of the record and the 4-byte length put the
    // variable piece at 100. Its 7 bytes and the 178 up to the kind give 285.
    EXPECT_EQ(file[100 + 7 + 178], 1);
    ParamBlock block;
    AppleWorksDocument document(kAppleWorks6, &block.block);
    document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));
    EXPECT_EQ(document.documentKind(), 1);
    // What is kept is capped, but the length field inside still says 1100, so code that reads the
    // record must go by the block's size. The 54 bytes over must still be skipped, or everything
    // after them is read out of place.
    EXPECT_EQ(document.sizedRecord().size(), kSizedRecordCapacity);
    EXPECT_EQ(document.sizedRecord().u16(0), 1100);
    // In memory a 4-byte slot at 76 stands for the variable piece, so later fields keep their
    // offsets whatever its length: the kind is at 80 + 178 = 258.
    EXPECT_EQ(document.block(document.record().slot(76)).size(), 7);

    // The length field takes two bytes and counts itself, so 2 is the least it can say.
    builder.sizedRecordLength = 1;  // shorter than its own length field
    EXPECT_EQ(loadCode(kAppleWorks6, builder.build()), kBadFile);
}

// A picture object carries the type its bytes have: PNG only when they were turned into PNG, the type of
// the bytes kept when they could not be, and no picture for bytes of no known type.
TEST(AppleWorks6Reader, PictureObjectIsMarkedWithTheTypeItsBytesHave) {
    using picturefixtures::Bytes;
    const auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    // The expected type is the one found in the object's record after loading; 0 stands for an
    // object left without a picture.
    struct Case {
        const char* what;
        std::string picture;
        std::uint8_t type;
        bool keptAsIs;
    };
    const std::string wmf = text(picturefixtures::placeableWmfPicture(0, 0, 100, 50, 1440));
    const Case cases[] = {
        {"GIF, converted", text(picturefixtures::gifPicture(4, 3)), 9, false},
        {"metafile, kept", wmf, 11, true},
        {"unknown bytes", "not a picture at all", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string record(46, '\0');
        // An object of type 18 is followed by a "QTIM" tag, two 32-bit values and then the block
        // with the picture's bytes.
        record[0] = 18;
        FileBuilder builder = sample(kAppleWorks6);
        builder.zones = {drawingZone(kAppleWorks6, {{record, be32(0x5154494Du) + be32(0) + be32(0) + block(c.picture)}})};
        const std::string file = builder.build();
        ParamBlock block;
        AppleWorksDocument document(kAppleWorks6, &block.block);
        document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));
        const BlockView objects = document.zoneAt(1);
        // The zone's head is 84 bytes, so the first object's record starts there, with the picture
        // type at 38 and the picture's slot at 30. The file has 0 at both places, so what is found
        // here was set by the load.
        EXPECT_EQ(objects.u8(84 + 38), c.type);
        const BlockView picture = document.block(objects.slot(84 + 30));
        if (c.type == 0) {
            EXPECT_TRUE(picture.empty());
            continue;
        }
        ASSERT_FALSE(picture.empty());
        const std::string bytes(reinterpret_cast<const char*>(picture.bytes(0, picture.size())),
                                static_cast<std::size_t>(picture.size()));
        if (c.keptAsIs) {
            EXPECT_EQ(bytes, c.picture);
        } else {
            // A PNG file starts with the byte 0x89, and the letters follow at offsets 1 to 3.
            EXPECT_EQ(bytes.substr(1, 3), "PNG");
        }
    }
}

// Every allocation of a load, failed in turn, gives CFail 12 (or the document without its default colours)
// and nothing leaks; the sanitizer run checks the leaks.
TEST_P(BothFamilies, EachFailedAllocationFailsCleanly) {
    FileBuilder builder = sample(*GetParam());
    // The spreadsheet zone is added so that the allocations made for its columns and rows are
    // failed as well. The file is built once, before any failure is armed.
    builder.zones.push_back(spreadsheetZone(*GetParam(), 1, 3, 3));
    const std::string file = builder.build();
    // The loop needs no count known in advance. If a load makes 40 allocations, rounds 1 to 40
    // fail one each, and round 41 counts 40, fewer than 41, and ends it.
    for (std::int64_t n = 1;; ++n) {
        // A fresh block and document are made in each round, before the switch is armed, so no
        // round sees what a failed load left behind and their own construction is not counted.
        ParamBlock block;
        AppleWorksDocument document(*GetParam(), &block.block);
        std::int32_t code = 0;
        std::int64_t counted = 0;
        {
            // Nothing of the test itself allocates while the switch is armed.
            platform::ScopedAllocationFailure failure(n);
            try {
                document.loadFromBytes(bytesOf(file), static_cast<std::int32_t>(file.size()));
            } catch (const CFail& error) {
                code = error.error;
            }
            // The count is read while the switch is still armed, into a variable that outlives it.
            counted = platform::allocationsCountedSinceArmed();
        }
        // A code of 0 is not enough to stop: a load can succeed although its nth allocation
        // failed, when it goes on without the default colours. The count must also show that the
        // nth allocation was not reached.
        if (code == 0 && counted < n) break;  // every allocation has had its turn
        EXPECT_TRUE(code == 0 || code == result::kOutOfMemory) << "allocation " << n << " gave " << code;
    }
}

// The TEST_P tests above run for the families listed here, so a new family has to be added to be
// covered. The names, AppleWorks5 and AppleWorks6, come from the version and must stay unique, as
// GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Families, BothFamilies, ::testing::Values(&kAppleWorks5, &kAppleWorks6),
                         [](const auto& family) { return std::string("AppleWorks") + std::to_string(family.param->version); });

}  // namespace
}  // namespace appleworks
