// Stop heard while a part is inflated or its XML parsed: the read ends within one block and raises
// CFail kStopQuietly after the library returned, never a code that reads as a damaged part, and the
// package stays readable.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <memory>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/xml/StoppableXmlRead.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/SerializedXml.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/PascalText.h"

namespace {

using Document = testsupport::OwnedXmlDocument;

constexpr int kNoNet = XML_PARSE_NONET;

// A document of many paragraphs, some megabytes long: long enough that its parse asks more than once.
std::string largeDocument(int paragraphs) {
    std::string text = "<w:document xmlns:w=\"urn:w\"><w:body>";
    for (int n = 0; n < paragraphs; ++n)
        text += "<w:p><w:r><w:t xml:space=\"preserve\">Paragraph " + std::to_string(n) + " of many. </w:t></w:r></w:p>";
    return text + "</w:body></w:document>";
}

using testsupport::pascal;

// Without Stop, an ordinary text parses as xmlReadMemory parses it: the same tree, the same refusals.
TEST(StopDuringPartRead, WithoutStopTheParseIsThePlainOne) {
    const std::string cases[] = {
        "<a><b x=\"1\">text &amp; more</b><![CDATA[<c>]]><!-- note --></a>",
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>caf\xE9</a>",
        std::string("\xFF\xFE<\0a\0/\0>\0", 10),
        largeDocument(20000),
        "",
        "<a><b></a>",
        "<a>&undefined;</a>",
    };
    const StopPollScope neverStops([] { return false; });
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.substr(0, 60));
        const Document plain(xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), "part.xml", nullptr, kNoNet));
        const Document stoppable(readXmlStoppably(bytes.data(), static_cast<int>(bytes.size()), "part.xml", kNoNet));
        EXPECT_EQ(testsupport::serializedXml(stoppable.get()), testsupport::serializedXml(plain.get()));
    }
}

// Stop asked for before the parse or while it runs ends it with CFail kStopQuietly, the partial tree
// freed (the sanitizer build sees a leak).
TEST(StopDuringPartRead, StopEndsTheParse) {
    const std::string bytes = largeDocument(200000);
    for (const int stopAtAsk : {1, 2}) {
        SCOPED_TRACE(stopAtAsk);
        int asked = 0;
        const StopPollScope scope([&] { return ++asked >= stopAtAsk; });
        EXPECT_EQ(failureCode([&] {
                      Document(readXmlStoppably(bytes.data(), static_cast<int>(bytes.size()), nullptr, kNoNet));
                  }),
                  result::kStopQuietly);
        EXPECT_EQ(asked, stopAtAsk);
    }
}

// A member of the package inflated, read as a part, or parsed: Stop raises kStopQuietly (a code would be
// told as a damaged part), and once the conversion's scope is gone the same package reads whole.
TEST(StopDuringPartRead, StopEndsAPartsReadAndThePackageStaysReadable) {
    testsupport::TemporaryFolder folder;
    const std::string document = largeDocument(60000);
    {
        testsupport::ZipBuilder zip(folder.file("large.docx"));
        zip.add("_rels/.rels", "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"/>");
        zip.add("word/document.xml", document);
        ASSERT_TRUE(zip.close());
    }
    ASSERT_GT(document.size(), std::size_t{3} << 20) << "more than one block to inflate";
    const PascalWString name = pascal("large.docx");
    const PascalWString where = pascal(folder.path());
    CUnzipper zip(name, where);
    CRelationshipsTable package;
    package.openPackage(&name, &where, "word", 0);

    void* buffer = nullptr;
    std::int32_t size = 0;
    xmlDoc* parsed = nullptr;
    xmlNode* root = nullptr;
    {
        const StopPollScope stopped([] { return true; });
        EXPECT_EQ(failureCode([&] { zip.extractMember("word/document.xml", &buffer, &size); }), result::kStopQuietly);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(failureCode([&] { package.readPart("word/document.xml", &buffer, &size); }), result::kStopQuietly);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(failureCode([&] { package.parsePart("word/document.xml", &parsed, &root); }), result::kStopQuietly);
        EXPECT_EQ(parsed, nullptr);
    }
    ASSERT_EQ(zip.extractMember("word/document.xml", &buffer, &size), 0);
    EXPECT_EQ(std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(size)), document);
    freeMemory(buffer);
    ASSERT_EQ(package.parsePart("word/document.xml", &parsed, &root), 0);
    xmlFreeDoc(parsed);
}

}  // namespace
