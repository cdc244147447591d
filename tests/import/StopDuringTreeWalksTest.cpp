// The walks the Word importers make over a document's whole tree before its story is read (references to
// parts, authors, markup-compatibility blocks, embedded documents, tags, text boxes, sections, tables and
// notes): a long document's tree has tens of millions of nodes, and each walk asks for Stop on the way, so
// that Stop heard in one ends it quietly; without Stop each walks to its end. So does the gathering of one
// paragraph's runs, which may be a million.
#include <gtest/gtest.h>
#include <libxml/parser.h>

#include <functional>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "import/docx/AltChunks.h"
#include "import/docx/PartReferences.h"
#include "import/docx/RevisionAuthors.h"
#include "import/wordml/sections/SectionPropertiesShelf.h"
#include "import/wordml/text/AlternateContent.h"
#include "import/wordml/text/TNodesArray.h"
#include "import/wordml/text/TParagraph.h"
#include "import/wordml/text/UniqueTags.h"
#include "model/params/XParamBlock.h"
#include "package/CRelationshipsTable.h"
#include "picture/containers/TextBoxNames.h"
#include "tests/import/WordNamespaces.h"
#include "tests/support/OwnedXmlDocument.h"
#include "tests/support/EveryPollAsks.h"

namespace {

// A body of 3,000 paragraphs of a run each: some 15,000 nodes, more than a walk passes between two asks,
// holding none of what the walks look for, so that each walks it to its end.
std::string longBody() {
    std::string text = "<w:document xmlns:w=\"" + importtest::kWordprocessingMLNamespace + "\"><w:body>";
    for (int n = 0; n < 3000; ++n) text += "<w:p><w:pPr><w:jc w:val=\"left\"/></w:pPr><w:r><w:t>text</w:t></w:r></w:p>";
    return text + "</w:body></w:document>";
}

struct TreeWalk {
    const char* name;
    std::function<void(xmlNode* body)> walk;
};

TEST(StopDuringTreeWalks, EachWalkOfALongTreeEndsQuietlyAtStop) {
    const std::string text = longBody();
    const testsupport::OwnedXmlDocument document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, testsupport::kQuietXmlOptions));
    ASSERT_NE(document, nullptr);
    xmlNode* body = xmlDocGetRootElement(document.get())->children;
    ASSERT_NE(body, nullptr);

    XParamBlock block{};
    CRelationshipsTable package;
    UniqueTags tags;
    TextBoxNames textBoxes;
    SectionPropertiesShelf shelf;
    TNodesArray nodes;
    const TreeWalk walks[] = {
        {"a note mark", [](xmlNode* b) { holdsReference(b->children, "footnoteReference"); }},
        {"a paragraph style", [](xmlNode* b) { holdsStyleReference(b->children); }},
        {"a paragraph's numbering", [](xmlNode* b) { holdsNumberingReference(b->children); }},
        {"revision authors", [](xmlNode* b) { collectRevisionAuthors(b->children, nullptr); }},
        {"markup-compatibility blocks", [](xmlNode* b) { keepAlternateFallbacks(b); }},
        {"embedded documents", [&](xmlNode* b) { AltChunks(block).inlineInto(b, package); }},
        {"tags in use", [&](xmlNode* b) { tags.collectFrom(b->children); }},
        {"text boxes", [&](xmlNode* b) { textBoxes.collect(b->children, nullptr); }},
        {"the first section", [&](xmlNode* b) { shelf.firstHolderFrom(b->children); }},
        {"every section", [&](xmlNode* b) { shelf.forEachSection(b->children, [](xmlNode*) {}); }},
        {"tables", [&](xmlNode* b) { nodes.collectTables(b->children, tags); }},
        {"notes", [&](xmlNode* b) { nodes.collectNotes(b->children, "footnote"); }},
        {"comments", [&](xmlNode* b) { nodes.collectElements(b->children, "comment"); }},
    };
    for (const TreeWalk& each : walks) {
        SCOPED_TRACE(each.name);
        EXPECT_EQ(failureCode([&] { each.walk(body); }), 0);
        int asked = 0;
        const testsupport::EveryPollAsks everyPollAsks;
        const StopPollScope stop(
            [&] {
                ++asked;
                return true;
            });
        EXPECT_EQ(failureCode([&] { each.walk(body); }), result::kStopQuietly);
        EXPECT_EQ(asked, 1);
    }
}

// One paragraph of 6,000 runs, more than a walk passes between two asks.
std::string longParagraph() {
    std::string text = "<w:document xmlns:w=\"" + importtest::kWordprocessingMLNamespace + "\"><w:body><w:p>";
    for (int n = 0; n < 6000; ++n) text += "<w:r><w:t>text</w:t></w:r>";
    return text + "</w:p></w:body></w:document>";
}

TEST(StopDuringTreeWalks, WalkingTheRunsOfALongParagraphEndsQuietlyAtStop) {
    const std::string text = longParagraph();
    const testsupport::OwnedXmlDocument document(
        xmlReadMemory(text.data(), static_cast<int>(text.size()), nullptr, nullptr, testsupport::kQuietXmlOptions));
    ASSERT_NE(document, nullptr);
    xmlNode* paragraph = xmlDocGetRootElement(document.get())->children->children;
    ASSERT_NE(paragraph, nullptr);
    const SectionFinder noSection = [](xmlNode*) -> xmlNode* { return nullptr; };

    ParagraphRunWalk runWalk;
    TParagraph whole(noSection, paragraph, 0, 0);
    int runs = 0;
    while (whole.nextRun(runWalk).kind == RunStep::kRun) ++runs;
    EXPECT_EQ(runs, 6000);

    TParagraph stopped(noSection, paragraph, 0, 0);
    int asked = 0;
    const testsupport::EveryPollAsks everyPollAsks;
    const StopPollScope stop([&] {
        ++asked;
        return true;
    });
    EXPECT_EQ(failureCode([&] {
                  while (stopped.nextRun(runWalk).kind == RunStep::kRun) {
                  }
              }),
              result::kStopQuietly);
    EXPECT_EQ(asked, 1);
}

}  // namespace
