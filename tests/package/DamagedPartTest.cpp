// A part that cannot be parsed is told by what its read found: XML that does not parse names the part as
// not well-formed, data cut short as cut short; a read that memory ended (here the budget, which refuses
// the tree before it is begun) is a lack of memory, never told as damage, though both answer the same code.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CFail.h"
#include "foundation/memory/MemoryBudget.h"
#include "foundation/text/TextFormat.h"
#include "package/CRelationshipsTable.h"
#include "package/DamagedPart.h"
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

    testsupport::TemporaryFolder folder;
    CRelationshipsTable package;
};

TEST_F(DamagedPartTest, TextThatDoesNotParseIsToldAsNotWellFormed) {
    const CFail failure = failureOfParsing("broken.xml");
    EXPECT_EQ(failure.kind, FailureKind::notWellFormed);
    ASSERT_NE(failure.reason, nullptr);
    EXPECT_EQ(*failure.reason, formatUniResourceToString(30004, "broken.xml"));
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
        {"bad-crc.xml", -105, FailureKind::damaged, formatUniResourceToString(30003, "bad-crc.xml")},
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

}  // namespace
