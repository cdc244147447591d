// A story's paragraphs are gathered at once, a record each: a document of many short paragraphs holds as
// much in them as in its tree. They count against the conversion's memory budget, so that a budget too
// small is heard at the paragraph that passes it, not after the whole story is gathered.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <cstdint>
#include <memory>
#include <new>
#include <string>

#include "foundation/memory/ConversionBudgetScope.h"
#include "foundation/memory/MemoryBudget.h"
#include "import/wordml/text/TParagraphsArray.h"
#include "import/wordml/text/UniqueTags.h"
#include "tests/support/ConversionBudgetFixtures.h"

namespace {

constexpr int kParagraphs = 20000;
constexpr std::uint64_t kGatheringTestMebibyte = std::uint64_t{1} << 20;

using DocumentHolder = std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)>;

DocumentHolder manyShortParagraphs() {
    std::string text = "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\"><w:body>";
    for (int n = 0; n < kParagraphs; ++n) text += "<w:p><w:r><w:t>short</w:t></w:r></w:p>";
    text += "</w:body></w:document>";
    return DocumentHolder(xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET),
                          &xmlFreeDoc);
}

using testsupport::BudgetForConversions;
using testsupport::steadyHeldMemory;

struct GatheringCase {
    const char* what;
    std::uint64_t budgetMebibytes;
    bool gathered;
};

TEST(ParagraphGatheringBudget, TheGatheredParagraphsCountAgainstTheBudget) {
    const DocumentHolder document = manyShortParagraphs();
    ASSERT_NE(document, nullptr);
    xmlNode* body = xmlDocGetRootElement(document.get())->children;
    const SectionFinder noSection = [](xmlNode*) -> xmlNode* { return nullptr; };
    // 20,000 records of well over 50 bytes each: more than 1 MiB, far less than 64.
    const GatheringCase cases[] = {
        {"a budget the records fit", 64, true},
        {"a budget the records pass", 1, false},
    };
    for (const GatheringCase& c : cases) {
        const BudgetForConversions budgetSet(c.budgetMebibytes * kGatheringTestMebibyte);
        const ConversionBudgetScope conversion(steadyHeldMemory);
        UniqueTags tags;
        {
            TParagraphsArray paragraphs(noSection, tags);
            if (c.gathered) {
                paragraphs.fill(body, StoryWalk::paragraphs);
                EXPECT_EQ(paragraphs.paragraphCount(), static_cast<std::size_t>(kParagraphs)) << c.what;
                EXPECT_GT(conversionMemoryBytes(), std::int64_t{kParagraphs} * 50) << c.what;
            } else {
                EXPECT_THROW(paragraphs.fill(body, StoryWalk::paragraphs), std::bad_alloc) << c.what;
                EXPECT_TRUE(conversion.passed()) << c.what;
                EXPECT_LT(paragraphs.paragraphCount(), static_cast<std::size_t>(kParagraphs)) << c.what;
            }
        }
        EXPECT_EQ(conversionMemoryBytes(), 0) << c.what << ": given back with the walk";
    }
}

}  // namespace
