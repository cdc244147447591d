// A part that cannot be parsed is told by what its read found: XML that does not parse names the part as
// not well-formed, data cut short as cut short, a part refused for its packing method, its size or its XML
// with what was refused; a read that memory ended (here the budget, which refuses the tree before it is
// begun) is a lack of memory, never told as damage, though both answer the same code.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/TextFormat.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/DamagedPart.h"
#include "resources/UIStringIds.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/PascalText.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::pascal;

std::string partOfParagraphs(int count) {
    std::string text = "<?xml version=\"1.0\"?><body>";
    for (int i = 0; i < count; ++i) text += "<p>text of a paragraph</p>";
    return text + "</body>";
}

class DamagedPartTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::ZipBuilder zip(folder.file("parts.zip"));
        zip.add("broken.xml", "<body><p>text");
        zip.add("long.xml", partOfParagraphs(10000));
        const std::string text = "<body><p>text</p></body>";
        zip.addRaw("short.xml", 0, text, text.size() + 40, testsupport::crcOf(text));
        zip.addRaw("bad-crc.xml", 0, text, text.size(), testsupport::crcOf(text) ^ 1);
        zip.addRaw("huge.xml", 0, text, std::uint64_t{5} << 30, testsupport::crcOf(text));
        zip.add("entity.xml", "<!DOCTYPE d [<!ENTITY e \"x\">]><d>&e;</d>");
        ASSERT_TRUE(zip.close());
        const PascalWString name = pascal("parts.zip");
        const PascalWString where = pascal(folder.path());
        package.openPackage(&name, &where, "", 0);
    }
    void TearDown() override { setMemoryBudget(kDefaultMemoryBudgetBytes); }

    // The failure raiseDamagedPart raises for the part after its parse, which answers the code expected.
    CFail failureOfParsing(const char* part, std::int16_t expected = result::kOutOfMemory) {
        xmlDoc* document = nullptr;
        xmlNode* root = nullptr;
        const std::int16_t code = package.parsePart(part, &document, &root);
        EXPECT_EQ(code, expected) << "failures of several kinds answer the code they share";
        try {
            raiseDamagedPart(package, code, part, __LINE__, "test");
        } catch (const CFail& failure) {
            return failure;
        }
        return CFail(0, 0, nullptr);
    }

    // The failure raiseDamagedPart raises for a part whose stream would not open.
    CFail failureOfStreaming(const char* part) {
        try {
            package.openPartStream(part);
            ADD_FAILURE() << "the stream opened";
        } catch (const CFail& failure) {
            try {
                raiseDamagedPart(package, failure.error, part, __LINE__, "test");
            } catch (const CFail& told) {
                return told;
            }
        }
        return CFail(0, 0, nullptr);
    }

    testsupport::TemporaryFolder folder;
    CRelationshipsTable package;
};

TEST_F(DamagedPartTest, TextThatDoesNotParseIsToldAsNotWellFormed) {
    const CFail failure = failureOfParsing("broken.xml");
    EXPECT_EQ(failure.kind, FailureKind::notWellFormed);
    ASSERT_NE(failure.reason, nullptr);
    EXPECT_EQ(*failure.reason, formatUniResourceToString(uistring::kNotWellFormedPartReason, "broken.xml"));
}

// A part whose data ends before the size its package states is told cut short, naming the part and how
// far its data went, though its code (22) is shared with other failures; data that does not match its
// checksum is still told as data that cannot be had whole.
TEST_F(DamagedPartTest, APartCutShortIsToldCutShortWithItsSizes) {
    struct Case {
        const char* part;
        std::int16_t code;
        FailureKind kind;
        std::u16string reason;
    };
    const Case cases[] = {
        {"short.xml", result::kNullObject, FailureKind::cutShort,
         u"it is damaged: the part 'short.xml' of its package is cut short: its data ends after 24 of the 64 bytes "
         u"its package states for it"},
        {"bad-crc.xml", -105, FailureKind::damaged,
         formatUniResourceToString(uistring::kDamagedPartReason, "bad-crc.xml")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const CFail failure = failureOfParsing(c.part, c.code);
        EXPECT_EQ(failure.error, c.code);
        EXPECT_EQ(failure.kind, c.kind);
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, c.reason);
    }
}

TEST_F(DamagedPartTest, AReadThatMemoryEndedIsALackOfMemoryAndNoDamage) {
    // Room for a fraction of the part's tree: the read refuses it before it is begun.
    setMemoryBudget(64 * 1024);
    startConversionBudget();
    const CFail failure = failureOfParsing("long.xml");
    EXPECT_TRUE(conversionPassedBudget());
    EXPECT_EQ(failure.kind, FailureKind::outOfMemory);
    EXPECT_EQ(failure.reason, nullptr) << "no words of damage";
    EXPECT_EQ(package.failureFoundIn("long.xml"), nullptr);

    // Read again within the budget, the part is whole; the broken one is still told as it was.
    setMemoryBudget(kDefaultMemoryBudgetBytes);
    startConversionBudget();
    xmlDoc* document = nullptr;
    xmlNode* root = nullptr;
    EXPECT_EQ(package.parsePart("long.xml", &document, &root), 0);
    xmlFreeDoc(document);
    EXPECT_EQ(failureOfParsing("broken.xml").kind, FailureKind::notWellFormed);
}

// A part refused for its stated size before any of it is unpacked, or whose XML the read refuses, is told
// with the code, the kind and the words its read found it with: read whole, a part of 5 GiB is too large;
// opened as a stream, which holds it to no size, it claims more than its packed bytes can give. (A packing
// method not unpacked: ZipVariantsTest.)
TEST_F(DamagedPartTest, ARefusedPartIsToldAsItsReadFoundIt) {
    struct Case {
        const char* part;
        bool streamed;
        std::int16_t code;
        FailureKind kind;
        std::u16string reason;
    };
    const Case cases[] = {
        {"huge.xml", false, CUnzipper::kRefusedForSize, FailureKind::tooLarge,
         u"it is too large: the part 'huge.xml' of its package is 5 GiB unpacked, more than the 256 MiB a part may "
         u"have"},
        {"huge.xml", true, CUnzipper::kRefusedForSize, FailureKind::tooLarge,
         u"it is damaged: the part 'huge.xml' of its package claims 5 GiB unpacked from 24 bytes packed, more than "
         u"the 24.2 KiB (1032 times as much) that packed data can unpack to"},
        {"entity.xml", false, kXmlRefusedCode, FailureKind::damaged,
         u"the part 'entity.xml' of the document uses the entity 'e' (line 1) that it declares, and Vostrandimeko "
         u"does not read entities: the text it stands for would be lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.part) + (c.streamed ? ", streamed" : ", parsed"));
        const CFail failure = c.streamed ? failureOfStreaming(c.part) : failureOfParsing(c.part, c.code);
        EXPECT_EQ(failure.error, c.code);
        EXPECT_EQ(failure.kind, c.kind);
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, c.reason);
    }
}

// The words are the read's: a code asked about for a part no read refused is told as data that cannot
// be unpacked, never rebuilt by looking the part up in its package; a part read again is told by that
// read alone.
TEST_F(DamagedPartTest, ACodeNoReadFoundIsToldPlainly) {
    EXPECT_EQ(damagedPartReason(package, CUnzipper::kRefusedForSize, "huge.xml"),
              formatUniResourceToString(uistring::kDamagedPartReason, "huge.xml"));
    EXPECT_EQ(damagedPartReason(package, kXmlRefusedCode, "entity.xml"),
              formatUniResourceToString(uistring::kDamagedPartReason, "entity.xml"));

    EXPECT_EQ(failureOfParsing("broken.xml").kind, FailureKind::notWellFormed);
    // The same part read as bytes alone, which parse nothing: the failure its parse found is gone with it.
    void* bytes = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(package.readPart("broken.xml", &bytes, &size), 0);
    freeMemory(bytes);
    EXPECT_EQ(package.failureFoundIn("broken.xml"), nullptr);
}

}  // namespace
