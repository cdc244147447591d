// The XML read tells how far it has read: a long text's parse shows its whole percentages from 0 to 100
// in order without changing what it reads, and a showing that fails ends the parse with that failure
// once the library has returned, the partial tree freed.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/ReadProgress.h"
#include "package/xml/StoppableXmlRead.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/SerializedXml.h"

namespace {

using Document = testsupport::OwnedXmlDocument;

// Some megabytes of paragraphs, with one text node longer than any block the parser asks for.
std::string longDocument() {
    std::string text = "<w:document xmlns:w=\"urn:w\"><w:body>";
    for (int n = 0; n < 40000; ++n)
        text += "<w:p><w:r><w:t xml:space=\"preserve\">Paragraph " + std::to_string(n) + " of many. </w:t></w:r></w:p>";
    text += "<w:p><w:r><w:t>" + std::string(3 << 20, 'x') + "</w:t></w:r></w:p>";
    return text + "</w:body></w:document>";
}

Document readDocument(const std::string& bytes) {
    return Document(readXmlStoppably(bytes.data(), static_cast<int>(bytes.size()), "part.xml", XML_PARSE_NONET));
}

TEST(ReadProgressOfXml, ALongParseShowsItsPercentagesInOrderAndReadsTheSame) {
    const std::string bytes = longDocument();
    std::vector<std::int32_t> shown;
    Document parsed;
    {
        const ReadProgressScope scope([&](std::int32_t percent) { shown.push_back(percent); });
        parsed = readDocument(bytes);
    }
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(testsupport::serializedXml(parsed.get()), testsupport::serializedXml(readDocument(bytes).get()));
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0);
    EXPECT_EQ(shown.back(), 100);
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end()));
    // Steps all along the read, not a jump from nothing to the end.
    EXPECT_GE(shown.size(), 50u);
}

TEST(ReadProgressOfXml, AShowingThatFailsEndsTheParseWithItsOwnFailure) {
    const std::string bytes = longDocument();
    for (const std::int32_t failAt : {0, 40}) {
        SCOPED_TRACE(failAt);
        std::int32_t last = -1;
        const ReadProgressScope scope([&](std::int32_t percent) {
            last = percent;
            if (percent >= failAt) throw std::bad_alloc();
        });
        EXPECT_EQ(failureCode([&] { readDocument(bytes); }), result::kOutOfMemory);
        EXPECT_EQ(last, failAt) << "the parse went on past the failure";
    }
}

}  // namespace
