// A document's tree freed a node at a time at the end of a conversion, asking for Stop as it goes.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/ReleaseAfterStop.h"
#include "package/xml/DocumentTreeRelease.h"

namespace {

// Paragraphs with attributes, an entity reference, a comment and a processing instruction beside the root:
// every kind of node the walk meets or must leave to xmlFreeDoc.
xmlDoc* parsedDocument(int paragraphs) {
    std::string text = "<?xml version=\"1.0\"?><!-- before --><w:document xmlns:w=\"urn:w\"><w:body>";
    for (int n = 0; n < paragraphs; ++n)
        text += "<w:p w:id=\"" + std::to_string(n) + "\"><w:r><w:t>Paragraph &amp; " + std::to_string(n) +
                "</w:t><w:br/></w:r><!-- note --></w:p>";
    text += "</w:body></w:document><?after it?>";
    return xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, XML_PARSE_NONET);
}

// Freed stoppably, a tree Stop is heard in ends the work quietly; freed once its work is done, it raises
// nothing, Stop or not: the rest of the tree is left to be freed apart either way.
TEST(DocumentTreeRelease, FreesWholeOrEndsQuietlyWhenStopIsHeard) {
    struct Case {
        const char* name;
        bool stop;
        int paragraphs;
        std::int16_t stoppably;  // what freeDocumentTreeStoppably raises
    };
    for (const Case& run : {Case{"empty body", false, 0, 0}, Case{"many nodes", false, 20000, 0},
                            Case{"stopped", true, 20000, result::kStopQuietly}}) {
        SCOPED_TRACE(run.name);
        const bool stop = run.stop;
        const StopPollScope scope([stop] { return stop; });
        xmlDoc* document = parsedDocument(run.paragraphs);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(failureCode([&] { freeDocumentTreeStoppably(document, __LINE__, "Test"); }), run.stoppably);
        document = parsedDocument(run.paragraphs);
        ASSERT_NE(document, nullptr);
        EXPECT_EQ(failureCode([&] { freeDocumentTreeUnlessStopped(document); }), 0);
    }
    // What Stop left of the tree is freed apart; the leak checker of a sanitized build sees it go.
    waitForBackgroundReleases();
    EXPECT_EQ(failureCode([] { freeDocumentTreeStoppably(nullptr, __LINE__, "Test"); }), 0);
    EXPECT_EQ(failureCode([] { freeDocumentTreeUnlessStopped(nullptr); }), 0);
}

}  // namespace
