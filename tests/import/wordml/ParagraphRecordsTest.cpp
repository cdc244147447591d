// Every run of a paragraph is answered with the section and paragraph records of the paragraph's first
// run, byte for byte, whatever the engine wrote into the run heads while it stored the runs before and
// whatever the importer itself changed in the records on the way (a right-to-left paragraph's traded
// justification, a row's end, a section break). The importer is driven request by request through the
// main story and the table stories, and after each answer the test writes the heads as the engine does
// when it stores a run.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "engine/translators/TranslatorDescriptors.h"
#include "engine/translators/TranslatorRequest.h"
#include "import/wordml/CWinWord2003Importer.h"
#include "model/params/ParamBlockHost.h"
#include "model/params/XParamBlock.h"
#include "model/story/StoryKinds.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace wordmltest {
namespace {

// One answer of the main story: its text and the bytes of its section and paragraph records (of the
// paragraph record, those up to its last cell in use).
struct Answer {
    std::u16string text;
    std::vector<unsigned char> page;
    std::vector<unsigned char> rule;
    std::int16_t justification;
    std::int16_t pageWidth;
};

std::vector<unsigned char> bytesOf(const void* record, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(record);
    return {bytes, bytes + size};
}

// What storing a run does to the records it was given: their change bits and position are the
// engine's to write.
template <typename Record>
void storeRun(Record& record, std::int32_t position) {
    std::memset(record.changeBits, 0xA5, sizeof record.changeBits);
    record.position = position;
}

// The text answers of one story, the story begun already; a table story ends, as the engine ends it, at
// the first answer outside a cell.
void readStory(CWinWord2003Importer& importer, XParamBlock& block, bool tableStory, std::vector<Answer>& answers) {
    std::int32_t units = 0;
    for (int request = 0; request < 1000; ++request) {
        block.selector = request::kSelText;
        EXPECT_EQ(importer.dispatch(&block), 0);
        if (tableStory && block.rule.cellOfRow != 1) return;
        if (block.textLength <= 0) return;
        answers.push_back({std::u16string(block.textBuffer, static_cast<std::size_t>(block.textLength)),
                           bytesOf(&block.page, sizeof block.page), bytesOf(&block.rule, bytesInUse(block.rule)),
                           block.rule.justification, block.page.pageWidth});
        units += block.textLength;
        storeRun(block.page, units);
        storeRun(block.rule, units);
    }
}

// The text answers of the main story and then of every table story.
std::vector<Answer> storyAnswers(const std::string& body) {
    testsupport::TemporaryFolder folder;
    enginetest::writeBytes(folder.file("Doc.xml"), wordDocument(body));
    CWinWord2003Importer importer(&importerDescriptors[importer::kWord2003]);
    BufferHost host;
    XParamBlock block{};
    initXParamBlock(&host, &block);
    block.fileSpec = enginetest::specOf(enginetest::itemIn(folder, "Doc.xml"));
    block.selector = request::kSelDocument;
    EXPECT_EQ(importer.dispatch(&block), 0);
    std::vector<Answer> answers;
    for (const std::int16_t storyNumber : {storykind::kMain, storykind::kTable, storykind::kTable, storykind::kTable}) {
        const std::int16_t begin = importBeginCode(storyNumber);
        block.selector = begin;
        block.storyNumber = storyNumber;
        EXPECT_EQ(importer.dispatch(&block), 0);
        if (block.selector != request::kAnswerYes) break;
        readStory(importer, block, storyNumber == storykind::kTable, answers);
        block.selector = static_cast<std::int16_t>(begin + request::kEndStoryOffset);
        EXPECT_EQ(importer.dispatch(&block), 0);
    }
    disposeXParamBlock(&block);
    return answers;
}

// Three runs, each in a face of its own so that each is a run: "<tag>1", "<tag>2", "<tag>3".
std::string threeRuns(const std::string& tag) {
    std::string runs;
    const char* faces[] = {"<w:b/>", "<w:i/>", "<w:u w:val=\"single\"/>"};
    for (int i = 0; i < 3; ++i)
        runs += "<w:r><w:rPr>" + std::string(faces[i]) + "</w:rPr><w:t>" + tag + std::to_string(i + 1) + "</w:t></w:r>";
    return runs;
}

std::string paragraphOfThree(const std::string& tag, const std::string& properties = "") {
    return "<w:p>" + (properties.empty() ? "" : "<w:pPr>" + properties + "</w:pPr>") + threeRuns(tag) + "</w:p>";
}

std::string rowOfTwo(const std::string& tag) {
    return "<w:tr><w:tc>" + paragraphOfThree(tag + "a") + "</w:tc><w:tc>" + paragraphOfThree(tag + "b", "<w:jc w:val=\"center\"/>") +
           "</w:tc></w:tr>";
}

// The answers of text runs, by the tag their text starts with (its letters before the run's digit).
std::map<std::string, std::vector<const Answer*>> runsByParagraph(const std::vector<Answer>& answers) {
    std::map<std::string, std::vector<const Answer*>> paragraphs;
    for (const Answer& answer : answers) {
        std::string tag;
        for (const char16_t unit : answer.text) {
            if (unit < u'a' || unit > u'z') break;
            tag += static_cast<char>(unit);
        }
        if (!tag.empty()) paragraphs[tag].push_back(&answer);
    }
    return paragraphs;
}

TEST(ParagraphRecordsTest, EveryRunOfAParagraphGetsItsFirstRunsRecords) {
    const std::string section = "<w:sectPr><w:pgSz w:w=\"16838\" w:h=\"11906\"/><w:cols w:num=\"2\"/></w:sectPr>";
    const struct {
        const char* title;
        std::string body;
        std::vector<std::string> paragraphs;  // the tags whose runs must share their records
    } cases[] = {
        {"plain paragraphs", paragraphOfThree("one") + paragraphOfThree("two", "<w:jc w:val=\"right\"/>"), {"one", "two"}},
        {"right to left, justification traded in every run",
         paragraphOfThree("rtl", "<w:bidi/><w:jc w:val=\"left\"/>") + paragraphOfThree("after"), {"rtl", "after"}},
        {"table rows and the paragraph after them",
         "<w:tbl>" + rowOfTwo("first") + rowOfTwo("second") + "</w:tbl>" + paragraphOfThree("after"),
         {"firsta", "firstb", "seconda", "secondb", "after"}},
        {"a section break between paragraphs",
         paragraphOfThree("before", section) + paragraphOfThree("opening") + paragraphOfThree("next"),
         {"before", "opening", "next"}},
        {"a link among the runs",
         "<w:p><w:r><w:t>link1</w:t></w:r><w:hlink w:dest=\"http://example.com/\">" + threeRuns("link") +
             "</w:hlink><w:r><w:t>link5</w:t></w:r></w:p>",
         {"link"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::vector<Answer> answers = storyAnswers(c.body);
        const std::map<std::string, std::vector<const Answer*>> paragraphs = runsByParagraph(answers);
        for (const std::string& tag : c.paragraphs) {
            SCOPED_TRACE(tag);
            const auto found = paragraphs.find(tag);
            ASSERT_NE(found, paragraphs.end());
            const std::vector<const Answer*>& runs = found->second;
            ASSERT_GE(runs.size(), 3u);
            for (const Answer* run : runs) {
                EXPECT_EQ(run->page, runs.front()->page);
                EXPECT_EQ(run->rule, runs.front()->rule);
            }
        }
    }
}

// The right-to-left case above holds only if the trade is made once per run: its runs all carry it.
TEST(ParagraphRecordsTest, RightToLeftRunsAllCarryTheTradedJustification) {
    const std::vector<Answer> answers = storyAnswers(paragraphOfThree("rtl", "<w:bidi/><w:jc w:val=\"left\"/>"));
    const std::map<std::string, std::vector<const Answer*>> paragraphs = runsByParagraph(answers);
    ASSERT_EQ(paragraphs.count("rtl"), 1u);
    for (const Answer* run : paragraphs.at("rtl")) EXPECT_EQ(run->justification, 2);
}

// Paragraphs of one section share its record, made once; the first paragraph of the next takes the next's.
TEST(ParagraphRecordsTest, ParagraphsTakeTheirOwnSectionsRecord) {
    const auto sectionOfWidth = [](const std::string& width) {
        return "<w:sectPr><w:pgSz w:w=\"" + width + "\" w:h=\"11906\"/></w:sectPr>";
    };
    const std::vector<Answer> answers =
        storyAnswers(paragraphOfThree("wide") + paragraphOfThree("widelast", sectionOfWidth("16838")) +
                     paragraphOfThree("narrow") + paragraphOfThree("narrowlast", sectionOfWidth("9000")) +
                     paragraphOfThree("body") + sectionOfWidth("12000"));
    const std::map<std::string, std::vector<const Answer*>> paragraphs = runsByParagraph(answers);
    const struct {
        const char* tag;
        std::int16_t pageWidth;
    } expected[] = {{"wide", 16838}, {"widelast", 16838}, {"narrow", 9000}, {"narrowlast", 9000}, {"body", 12000}};
    for (const auto& paragraph : expected) {
        SCOPED_TRACE(paragraph.tag);
        ASSERT_EQ(paragraphs.count(paragraph.tag), 1u);
        for (const Answer* run : paragraphs.at(paragraph.tag)) EXPECT_EQ(run->pageWidth, paragraph.pageWidth);
    }
}

}  // namespace
}  // namespace wordmltest
