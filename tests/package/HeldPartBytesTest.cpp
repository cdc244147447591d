// The bytes of a large part that a look at its root read whole are held for the next read of the same part
// while a file's scope lives, and only then: taken by the identity they were held under, freed with the
// scope, and never given to a read of another package's part of the same name.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstdint>
#include <string>

#include "foundation/memory/Memory.h"
#include "foundation/memory/MemoryBudget.h"
#include "package/CRelationshipsTable.h"
#include "package/HeldPartBytes.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/PascalText.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::pascal;

void* blockOf(std::int32_t size) {
    return allocMemory(size);
}

TEST(HeldPartBytes, HeldUnderAnIdentityWithinAScopeAlone) {
    void* stray = blockOf(16);
    EXPECT_FALSE(holdPartBytes("a", stray, 16));  // no scope: the caller keeps its bytes
    freeMemory(stray);

    const std::int64_t before = countedMemoryBytes();
    {
        const HeldPartScope scope;
        EXPECT_FALSE(anyPartBytesHeld());
        ASSERT_TRUE(holdPartBytes("a", blockOf(16), 16));
        ASSERT_TRUE(holdPartBytes("b", blockOf(32), 32));  // frees what it held before
        void* taken = nullptr;
        std::int32_t size = 0;
        EXPECT_FALSE(takeHeldPartBytes("a", &taken, &size));
        EXPECT_EQ(taken, nullptr);
        ASSERT_TRUE(takeHeldPartBytes("b", &taken, &size));
        EXPECT_EQ(size, 32);
        EXPECT_FALSE(anyPartBytesHeld());
        EXPECT_FALSE(takeHeldPartBytes("b", &taken, &size));  // taken once
        freeMemory(taken);
        ASSERT_TRUE(holdPartBytes("c", blockOf(64), 64));  // left for the scope to free
    }
    EXPECT_EQ(countedMemoryBytes(), before);
}

class HeldMainPart : public ::testing::Test {
protected:
    // A package whose main part is too large beside the budget set below for a look at its head alone.
    std::string writePackage(const std::string& fileName, const std::string& words) {
        std::string body;
        for (int i = 0; i < 3000; ++i) body += "<w:p><w:r><w:t>" + words + "</w:t></w:r></w:p>";
        const std::string path = folder.path() + "/" + fileName;
        testsupport::ZipBuilder zip(path);
        zip.add("word/document.xml",
                "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>" +
                    body + "</w:body></w:document>");
        EXPECT_TRUE(zip.close());
        return fileName;
    }

    void SetUp() override {
        setMemoryBudget(std::uint64_t{16} << 20);
        startConversionBudget();
    }
    void TearDown() override { setMemoryBudget(kDefaultMemoryBudgetBytes); }

    // The first paragraph's text as a whole read of the package's main part finds it.
    std::string firstText(CRelationshipsTable& table) {
        xmlDoc* document = nullptr;
        xmlNode* root = nullptr;
        if (table.parsePart("word/document.xml", &document, &root) != 0) return "(not read)";
        xmlChar* text = xmlNodeGetContent(root->children->children);
        std::string first = reinterpret_cast<const char*>(text);
        xmlFree(text);
        xmlFreeDoc(document);
        return first.substr(0, 20);
    }

    // Whether a look at the package's root finds the document element.
    bool looksAtRoot(CRelationshipsTable& table) {
        xmlDoc* document = nullptr;
        xmlNode* root = nullptr;
        if (table.parsePartRootStart("word/document.xml", &document, &root) != 0) return false;
        const bool found = xmlStrEqual(root->name, reinterpret_cast<const xmlChar*>("document")) != 0;
        xmlFreeDoc(document);
        return found;
    }

    testsupport::TemporaryFolder folder;
};

TEST_F(HeldMainPart, EachLookHandsTheBytesOnAndTheConversionsReadTakesThem) {
    const PascalWString where = pascal(folder.path());
    const PascalWString name = pascal(writePackage("one.docx", "first words of one"));
    const HeldPartScope scope;
    for (int look = 0; look < 2; ++look) {  // each importer's look, through a table of its own
        CRelationshipsTable probe;
        probe.openPackage(&name, &where, "word", 0);
        EXPECT_TRUE(looksAtRoot(probe));
        EXPECT_TRUE(anyPartBytesHeld());
    }
    CRelationshipsTable conversion;
    conversion.openPackage(&name, &where, "word", 0);
    EXPECT_EQ(firstText(conversion), "first words of one");
    EXPECT_FALSE(anyPartBytesHeld());
}

TEST_F(HeldMainPart, AnotherPackagesPartOfTheSameNameIsReadItself) {
    const PascalWString where = pascal(folder.path());
    const PascalWString one = pascal(writePackage("one.docx", "first words of one"));
    const PascalWString two = pascal(writePackage("two.docx", "other words of two"));
    const HeldPartScope scope;
    CRelationshipsTable probe;
    probe.openPackage(&one, &where, "word", 0);
    EXPECT_TRUE(looksAtRoot(probe));
    CRelationshipsTable conversion;
    conversion.openPackage(&two, &where, "word", 0);
    EXPECT_EQ(firstText(conversion), "other words of two");
    EXPECT_TRUE(anyPartBytesHeld());  // still one.docx's, freed with the scope
}

}  // namespace
