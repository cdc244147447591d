// Fields, links and comment ranges of .docx documents (FieldDocuments.h) through the whole program: the
// two text writers write each field's result and never its instruction, adjacent links stay two links
// each with its own text, a comment's range is tied to its comment in the RTF, a result longer than the
// runs it travels in arrives whole, fields never ended leave the RTF's groups balanced, and a result run
// starts from plain text.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/FieldDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfBraces.h"

namespace {

using testsupport::readBytes;

const char* const kFieldDocumentStems[] = {"fields", "links", "comment", "long", "unended", "bold"};

class FieldDocumentsTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(apptest::fielddocs::writeFields(temporary.file("fields.docx")));
        ASSERT_TRUE(apptest::fielddocs::writeAdjacentLinks(temporary.file("links.docx")));
        ASSERT_TRUE(apptest::fielddocs::writeCommentRange(temporary.file("comment.docx")));
        ASSERT_TRUE(apptest::fielddocs::writeLongResults(temporary.file("long.docx")));
        ASSERT_TRUE(apptest::fielddocs::writeUnendedFields(temporary.file("unended.docx")));
        ASSERT_TRUE(apptest::fielddocs::writeBoldBegunField(temporary.file("bold.docx")));
    }
    // Converts every document with the exporter; answers the outputs by stem, the UTF-16 text as UTF-8.
    std::map<std::string, std::string> convertAll(const char* exporter, const char* extension) {
        convertDocumentsTo(exporter);
        std::vector<std::string> arguments;
        for (const char* stem : kFieldDocumentStems) arguments.push_back(std::string(stem) + ".docx");
        const apptest::RunResult result = run(arguments);
        EXPECT_EQ(result.status, 0) << result.errors;
        std::map<std::string, std::string> outputs;
        for (const char* stem : kFieldDocumentStems) {
            const std::string output = temporary.file(std::string(stem) + extension);
            std::string bytes = readBytes(output);
            if (std::strcmp(exporter, "Unicode") == 0) bytes = apptest::unicodeText(bytes);
            outputs[stem] = bytes;
            std::filesystem::remove(output);  // the next conversion writes its own
        }
        return outputs;
    }
};

TEST_F(FieldDocumentsTest, TheTextWritersWriteResultsAndNeverInstructions) {
    for (const char* exporter : {"Text", "Unicode"}) {
        SCOPED_TRACE(exporter);
        const auto outputs = convertAll(exporter, ".txt");
        const std::string& fields = outputs.at("fields");
        EXPECT_EQ(apptest::textLines(fields), apptest::fielddocs::fieldLines()) << fields;
        for (const char* instructionWord : {"TOC", "PAGEREF", "HYPERLINK", "CSL_CITATION", "NUMPAGES", "IF", "DATE"})
            EXPECT_EQ(fields.find(instructionWord), std::string::npos) << instructionWord;
        EXPECT_EQ(apptest::textLines(outputs.at("links")), std::vector<std::string>{"AlphaBeta then Gamma"});
        EXPECT_EQ(apptest::textLines(outputs.at("comment")), std::vector<std::string>{"Plain start marked words plain end."});
        EXPECT_EQ(apptest::textLines(outputs.at("long")),
                  (std::vector<std::string>{"See " + apptest::fielddocs::longLinkText() + "end.",
                                            apptest::fielddocs::longFieldResult() + "done."}));
    }
}

// A link's text longer than the RTF writer's buffered runs stays the result of one link; a result longer
// than a delivered run goes on as text after its field, never into an instruction.
TEST_F(FieldDocumentsTest, LongResultsStayResultsInTheRtf) {
    std::string rtf = convertAll("RTF", ".rtf").at("long");
    rtf = std::regex_replace(rtf, std::regex("\r\n"), "");
    const std::regex instruction(R"(\{\\\*\\fldinst ([^}]*)\})");
    std::vector<std::string> instructions;
    for (std::sregex_iterator it(rtf.begin(), rtf.end(), instruction), end; it != end; ++it)
        instructions.push_back((*it)[1].str());
    EXPECT_EQ(instructions, (std::vector<std::string>{"HYPERLINK \"http://example.com/long\" ", " AUTHOR  "}));
    EXPECT_NE(rtf.find("{\\fldrslt " + apptest::fielddocs::longLinkText() + "}"), std::string::npos);
    // The field's result, in whatever runs it is written, reads whole once the run groups are taken out.
    // A run group opens with its direction, its character style or its language, inside a field after
    // "\plain".
    const std::string words =
        std::regex_replace(rtf, std::regex(R"(\}?\{(\\plain)?\\([lr]t[lr]ch|cs[0-9]+|lang[0-9]+)[^ ]* |\}\}?)"), "");
    EXPECT_NE(words.find(apptest::fielddocs::longFieldResult()), std::string::npos);
}

// Each link is a field of its own whose result is its own text.
TEST_F(FieldDocumentsTest, AdjacentLinksAreTwoLinksInTheRtf) {
    const auto rtf = convertAll("RTF", ".rtf");
    const std::string& links = rtf.at("links");
    const std::regex linkField(R"(HYPERLINK \"http://example\.com/(\w+)\" \}\{\\fldrslt ([^}]*)\})");
    std::vector<std::string> found;
    for (std::sregex_iterator it(links.begin(), links.end(), linkField), end; it != end; ++it)
        found.push_back((*it)[1].str() + "=" + (*it)[2].str());
    EXPECT_EQ(found, (std::vector<std::string>{"alpha=Alpha", "beta=Beta", "gamma=Gamma"})) << links;
}

// The range's start and end and the annotation's reference carry one id, with the marked words between.
TEST_F(FieldDocumentsTest, ACommentRangeIsTiedToItsComment) {
    const auto rtf = convertAll("RTF", ".rtf");
    const std::string& comment = rtf.at("comment");
    const std::size_t start = comment.find("{\\*\\atrfstart 7}");
    const std::size_t words = comment.find("marked words");
    const std::size_t end = comment.find("{\\*\\atrfend 7}");
    const std::size_t annotation = comment.find("{\\*\\annotation");
    const std::size_t reference = comment.find("{\\*\\atnref 7}");
    ASSERT_NE(start, std::string::npos) << comment;
    ASSERT_NE(reference, std::string::npos) << comment;
    EXPECT_LT(start, words);
    EXPECT_LT(words, end);
    EXPECT_LT(end, annotation);
    EXPECT_LT(annotation, reference) << "the reference stands inside the annotation";
    EXPECT_LT(reference, comment.find("Check these.")) << comment;
}

using testsupport::BraceDepths;
using testsupport::braceDepths;

// A field a document never ends is closed where its cell, and where the document, ends: the RTF's groups
// balance, the document's group holds everything to its end, and the cell mark stands outside the field.
TEST_F(FieldDocumentsTest, FieldsNeverEndedLeaveTheRtfBalanced) {
    const auto rtf = convertAll("RTF", ".rtf");
    for (const char* stem : kFieldDocumentStems) {
        const BraceDepths depths = braceDepths(rtf.at(stem));
        EXPECT_EQ(depths.atEnd, 0) << stem;
        EXPECT_EQ(depths.lowestInside, 0) << stem;
    }
    const std::string& unended = rtf.at("unended");
    const std::size_t result = unended.find("one");
    const std::size_t cellMark = unended.find("\\cell", result);
    ASSERT_NE(cellMark, std::string::npos) << unended;
    // The field's three groups (its result, the field, the run that began it) close before the mark.
    EXPECT_NE(unended.substr(result, cellMark - result).find("}}}"), std::string::npos) << unended;
}

// The result of a field begun in bold is written from plain text, so readers do not carry the bold of
// the field's group into it.
TEST_F(FieldDocumentsTest, AResultRunStartsFromPlainText) {
    const std::string bold = convertAll("RTF", ".rtf").at("bold");
    const std::size_t result = bold.find("Plain result");
    ASSERT_NE(result, std::string::npos) << bold;
    const std::size_t opening = bold.rfind('{', result);
    const std::string group = bold.substr(opening, result - opening);
    EXPECT_EQ(group.rfind("{\\plain", 0), 0u) << group;
    EXPECT_EQ(group.find("\\b"), std::string::npos) << group;
}

}  // namespace
