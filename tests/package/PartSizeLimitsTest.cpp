#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/CFail.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "package/CRelationshipsTable.h"
#include "package/DamagedPart.h"
#include "package/PartByteStream.h"
#include "package/PartSizeLimits.h"
#include "package/PartState.h"
#include "tests/package/LoweredPartCap.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// The limits at their edges: a part may have 256 MiB, and may claim 1032 times its packed bytes, the most
// deflate packs into them; one byte more is refused, and the reason gives the claim and the limit passed.
TEST(PartSizeLimits, APartIsRefusedOneBytePastEachLimitAndToldWithItsFigures) {
    const struct {
        StatedPartSize size;
        SizeRefusal refusal;
        const char* reason;
    } cases[] = {
        // 260112 packed bytes are the fewest from which 256 MiB may come.
        {{256 * kMiB, 260112}, SizeRefusal::none, ""},
        {{256 * kMiB, 260111}, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 256 MiB unpacked from 254 KiB packed, more than the "
         "256 MiB (1032 times as much) that packed data can unpack to"},
        {{256 * kMiB + 1, 100 * kMiB}, SizeRefusal::tooLarge,
         "it is too large: the part 'x.xml' of its package is 256 MiB unpacked, more than the 256 MiB a part may have"},
        {{std::uint64_t{5} << 30, 119}, SizeRefusal::tooLarge,
         "it is too large: the part 'x.xml' of its package is 5 GiB unpacked, more than the 256 MiB a part may have"},
        {{1032 * 335, 335}, SizeRefusal::none, ""},
        {{1032 * 335 + 1, 335}, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 337.6 KiB unpacked from 335 bytes packed, more than "
         "the 337.6 KiB (1032 times as much) that packed data can unpack to"},
        {{1, 0}, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 1 byte unpacked from 0 bytes packed, more than the "
         "0 bytes (1032 times as much) that packed data can unpack to"},
        // Packed data past the largest part is never refused for its ratio, and the product cannot overflow.
        {{256 * kMiB, ~std::uint64_t{0}}, SizeRefusal::none, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.unpacked) + " from " + std::to_string(c.size.packed));
        EXPECT_EQ(sizeRefusalOf(c.size), c.refusal);
        EXPECT_EQ(utf16ToUtf8String(sizeRefusalReason("x.xml", c.size)), c.reason);
    }
}

// A part read as a stream is never held whole: any size passes that its packed data can unpack to, and one
// past that is told as damaged, never as too large, however far it passes the size a part read whole may have.
TEST(PartSizeLimits, APartReadAsAStreamIsHeldToItsPackedDataAlone) {
    const std::uint64_t kGiB = std::uint64_t{1} << 30;
    const std::uint64_t most = ~std::uint64_t{0};
    const struct {
        StatedPartSize size;
        SizeRefusal whole;
        SizeRefusal stream;
        const char* streamReason;
    } cases[] = {
        {{256 * kMiB + 1, 100 * kMiB}, SizeRefusal::tooLarge, SizeRefusal::none, ""},
        // 5202238 packed bytes are the fewest from which 5 GiB may come.
        {{5 * kGiB, 5202238}, SizeRefusal::tooLarge, SizeRefusal::none, ""},
        {{5 * kGiB, 5202237}, SizeRefusal::tooLarge, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 5 GiB unpacked from 5 MiB packed, more than the "
         "5 GiB (1032 times as much) that packed data can unpack to"},
        {{5 * kGiB, 119}, SizeRefusal::tooLarge, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 5 GiB unpacked from 119 bytes packed, more than the "
         "119.9 KiB (1032 times as much) that packed data can unpack to"},
        // The largest sizes an entry can state: the product of the packed size and the ratio cannot overflow.
        {{most, most}, SizeRefusal::tooLarge, SizeRefusal::none, ""},
        {{most, most / 1032 + 1}, SizeRefusal::tooLarge, SizeRefusal::none, ""},
        {{most, most / 1032}, SizeRefusal::tooLarge, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 16 EiB unpacked from 15.9 PiB packed, more than the "
         "16 EiB (1032 times as much) that packed data can unpack to"},
        {{1032 * 335 + 1, 335}, SizeRefusal::beyondItsPackedData, SizeRefusal::beyondItsPackedData,
         "it is damaged: the part 'x.xml' of its package claims 337.6 KiB unpacked from 335 bytes packed, more than "
         "the 337.6 KiB (1032 times as much) that packed data can unpack to"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.unpacked) + " from " + std::to_string(c.size.packed));
        EXPECT_EQ(sizeRefusalOf(c.size, PartReading::whole), c.whole);
        EXPECT_EQ(sizeRefusalOf(c.size, PartReading::stream), c.stream);
        EXPECT_EQ(utf16ToUtf8String(sizeRefusalReason("x.xml", c.size, PartReading::stream)), c.streamReason);
    }
}

TEST(PartSizeLimits, SizesAreToldInTheLargestBinaryUnitToATenth) {
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 bytes"},           {1, "1 byte"},          {1023, "1023 bytes"},
        {1024, "1 KiB"},          {1075, "1 KiB"},        {1076, "1.1 KiB"},
        {1048575, "1024 KiB"},    {256 * kMiB, "256 MiB"}, {std::uint64_t{5} << 30, "5 GiB"},
        {~std::uint64_t{0}, "16 EiB"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(byteSizeText(bytes), text) << bytes;
}

// However a refused part is read (whole, parsed, or as a stream through a relationship), it fails with
// one code, is never taken for a missing part, and its reason gives the figures its entry states.
TEST(PartSizeLimits, ARefusedPartIsDamagedHoweverItIsReadAndToldWithTheSizesItsEntryStates) {
    testsupport::TemporaryFolder folder;
    const std::string text = "<part/>";
    {
        testsupport::ZipBuilder zip(folder.file("book.xlsx"));
        zip.add("xl/_rels/workbook.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"t\" Target=\"worksheets/huge.xml\"/>"
                "<Relationship Id=\"rId2\" Type=\"t\" Target=\"worksheets/gone.xml\"/></Relationships>");
        zip.addRaw("xl/worksheets/huge.xml", Z_DEFLATED, testsupport::deflateRaw(text), std::uint64_t{5} << 30,
                   testsupport::crcOf(text));
        ASSERT_TRUE(zip.close());
    }
    PascalWString name{}, where{};
    assignCString(name, "book.xlsx");
    assignCString(where, folder.path().c_str());
    CRelationshipsTable package;
    package.openPackage(&name, &where, "xl", 0);
    package.loadRelationships("workbook.xml", 1);

    void* buffer = nullptr;
    std::int32_t size = 0;
    const std::int16_t read = package.readPart("xl/worksheets/huge.xml", &buffer, &size);
    EXPECT_EQ(read, CUnzipper::kRefusedForSize);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(partStateOf(read), PartState::damaged);
    xmlDoc* document = nullptr;
    xmlNode* root = nullptr;
    EXPECT_EQ(package.parsePart("xl/worksheets/huge.xml", &document, &root), CUnzipper::kRefusedForSize);
    EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, read, "xl/worksheets/huge.xml")),
              "it is too large: the part 'xl/worksheets/huge.xml' of its package is 5 GiB unpacked, more than the "
              "256 MiB a part may have");

    std::int16_t mode = 0;
    const char* target = nullptr;
    try {
        package.openTargetPartStream("rId1", &mode, &target);
        ADD_FAILURE() << "the stream opened";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, CUnzipper::kRefusedForSize);
    }
    EXPECT_EQ(package.openTargetPartStream("rId2", &mode, &target), nullptr) << "a missing part has no stream";
}

// One part past the size a part read whole may have: read whole it is refused before it is unpacked and
// told as too large; read as a stream it is read to its end, every byte as packed. Bytes that vary keep
// the part within the ratio deflate reaches.
TEST(PartSizeLimits, APartPastTheCapIsRefusedReadWholeAndReadToItsEndAsAStream) {
    const testsupport::LoweredPartCap cap(1024);
    testsupport::TemporaryFolder folder;
    std::string text;
    for (int index = 0; text.size() < 4096; ++index) text += "<c>" + std::to_string(index * 7919) + "</c>";
    {
        testsupport::ZipBuilder zip(folder.file("book.xlsx"));
        zip.add("xl/_rels/workbook.xml.rels",
                "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                "<Relationship Id=\"rId1\" Type=\"t\" Target=\"worksheets/sheet1.xml\"/></Relationships>");
        zip.add("xl/worksheets/sheet1.xml", text);
        ASSERT_TRUE(zip.close());
    }
    PascalWString name{}, where{};
    assignCString(name, "book.xlsx");
    assignCString(where, folder.path().c_str());
    CRelationshipsTable package;
    package.openPackage(&name, &where, "xl", 0);
    package.loadRelationships("workbook.xml", 1);

    void* buffer = nullptr;
    std::int32_t size = 0;
    const std::int16_t read = package.readPart("xl/worksheets/sheet1.xml", &buffer, &size);
    EXPECT_EQ(read, CUnzipper::kRefusedForSize);
    EXPECT_EQ(buffer, nullptr);
    EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, read, "xl/worksheets/sheet1.xml")),
              "it is too large: the part 'xl/worksheets/sheet1.xml' of its package is " + byteSizeText(text.size()) +
                  " unpacked, more than the 1 KiB a part may have");

    std::int16_t mode = 0;
    const char* target = nullptr;
    const std::unique_ptr<PartByteStream> stream = package.openTargetPartStream("rId1", &mode, &target);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(readWholeStream(*stream), text);
}

// A part of an unpacked package folder is held to a zipped part's cap, judged from the file's size before
// anything is read or reserved (the files here are sparse: they take no disk), and told "too large" with its
// size however large the file is; a part at the cap is read whole.
TEST(PartSizeLimits, AFolderPartPastTheCapIsRefusedFromItsSizeAndToldWithIt) {
    testsupport::TemporaryFolder folder;
    std::filesystem::create_directories(folder.file("book/xl/worksheets"));
    const struct {
        const char* part;
        std::uint64_t size;
        const char* reason;  // empty for a part that is read
    } cases[] = {
        {"xl/worksheets/at-the-cap.xml", 256 * kMiB, ""},
        {"xl/worksheets/one-byte-more.xml", 256 * kMiB + 1,
         "it is too large: the part 'xl/worksheets/one-byte-more.xml' of its folder is 256 MiB, more than the 256 MiB "
         "a part may have"},
        {"xl/worksheets/two-gib.xml", std::uint64_t{2} << 30,
         "it is too large: the part 'xl/worksheets/two-gib.xml' of its folder is 2 GiB, more than the 256 MiB a part "
         "may have"},
        {"xl/worksheets/past-4-gib.xml", (std::uint64_t{4} << 30) + 1,
         "it is too large: the part 'xl/worksheets/past-4-gib.xml' of its folder is 4 GiB, more than the 256 MiB a "
         "part may have"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file("book/" + std::string(c.part)), ""));
        std::filesystem::resize_file(folder.file("book/" + std::string(c.part)), c.size);
    }
    PascalWString name{}, where{};
    assignCString(name, "book");
    assignCString(where, folder.path().c_str());
    CRelationshipsTable package;
    package.openPackage(&name, &where, "xl", 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        void* buffer = nullptr;
        std::int32_t size = 0;
        const std::int16_t read = package.readPart(c.part, &buffer, &size);
        if (*c.reason == '\0') {
            EXPECT_EQ(read, 0);
            EXPECT_EQ(static_cast<std::uint64_t>(size), c.size);
            freeMemory(buffer);
            continue;
        }
        EXPECT_EQ(read, CUnzipper::kRefusedForSize);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(partStateOf(read), PartState::damaged);
        EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, read, c.part)), c.reason);
    }
}

// A part whose XML the read refuses answers its own code, is damaged (never missing), and its reason names
// the part and what was refused, also when another table of the package told it.
TEST(PartSizeLimits, APartWithAnEntityIsDamagedAndToldWithTheEntity) {
    testsupport::TemporaryFolder folder;
    {
        testsupport::ZipBuilder zip(folder.file("doc.docx"));
        zip.add("word/document.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE d [<!ENTITY company \"Acme\">]>\n<d>&company;</d>");
        zip.add("word/_rels/document.xml.rels", "<!DOCTYPE r [<!ENTITY x \"y\">]><Relationships a=\"&x;\"/>");
        ASSERT_TRUE(zip.close());
    }
    PascalWString name{}, where{};
    assignCString(name, "doc.docx");
    assignCString(where, folder.path().c_str());
    CRelationshipsTable package;
    package.openPackage(&name, &where, "word", 0);
    xmlDoc* document = nullptr;
    xmlNode* root = nullptr;
    const std::int16_t parsed = package.parsePart("word/document.xml", &document, &root);
    EXPECT_EQ(parsed, kXmlRefusedCode);
    EXPECT_EQ(document, nullptr);
    EXPECT_EQ(partStateOf(parsed), PartState::damaged);
    EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, parsed, "word/document.xml")),
              "the part 'word/document.xml' of the document uses the entity 'company' (line 3) that it declares, and "
              "Vostrandimeko does not read entities: the text it stands for would be lost");

    CRelationshipsTable* relationships = package.openRelationshipsPart("word/_rels/document.xml.rels");
    ASSERT_NE(relationships, nullptr);
    EXPECT_EQ(relationships->relationshipsCode(), kXmlRefusedCode);
    EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, kXmlRefusedCode, "word/_rels/document.xml.rels")),
              "the part 'word/_rels/document.xml.rels' of the document uses the entity 'x' (line 1) that it declares, "
              "and Vostrandimeko does not read entities: the text it stands for would be lost");
    delete relationships;
}

}  // namespace
