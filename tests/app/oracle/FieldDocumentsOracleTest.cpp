// Fields, links and comment ranges of .docx documents (FieldDocuments.h) converted by the program to RTF
// and read back by LibreOffice: it finds each of two adjacent links with its own address and text, the
// commented words between the comment and the end of its range, every field's result where the document
// holds it, with no instruction among the text, the words after fields never ended in their places, and
// a result without the bold of the run that began its field. The documents are converted once for the suite.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/FieldDocuments.h"
#include "tests/app/oracle/OfficeReadBack.h"

namespace {

const char* const kStems[] = {"fields", "links", "comment", "unended", "bold"};

class FieldDocumentsOracleTest : public apptest::ReadBackSuite<FieldDocumentsOracleTest> {
protected:
    static const testsupport::FlatDocument& document(const char* stem) { return *shared->documents.at(stem); }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        const bool written = apptest::fielddocs::writeFields(temporary.file("fields.docx")) &&
                             apptest::fielddocs::writeAdjacentLinks(temporary.file("links.docx")) &&
                             apptest::fielddocs::writeCommentRange(temporary.file("comment.docx")) &&
                             apptest::fielddocs::writeUnendedFields(temporary.file("unended.docx")) &&
                             apptest::fielddocs::writeBoldBegunField(temporary.file("bold.docx"));
        if (!written) {
            readBack.problem = "the documents could not be written";
            return;
        }
        std::vector<std::string> arguments;
        std::vector<std::string> stems;
        for (const char* stem : kStems) {
            arguments.push_back(std::string(stem) + ".docx");
            stems.push_back(stem);
        }
        const std::vector<std::string> rtfFiles = convertToRtfInto(arguments, stems, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, stems);
    }
};

TEST_F(FieldDocumentsOracleTest, AdjacentLinksAreTwoLinksEachWithItsOwnText) {
    const struct {
        const char* address;
        const char* text;
    } links[] = {{"alpha", "Alpha"}, {"beta", "Beta"}, {"gamma", "Gamma"}};
    for (const auto& link : links) {
        EXPECT_EQ(document("links").evaluate("//text:a[@xlink:href='http://example.com/" + std::string(link.address) +
                                             "'][. = '" + link.text + "']"),
                  1)
            << link.address;
    }
    EXPECT_EQ(document("links").evaluate("//text:p[contains(., 'HYPERLINK')]"), 0) << "an instruction as text";
    EXPECT_EQ(shared->lines("links").front(), "AlphaBeta then Gamma");
}

// The comment opens its range before the marked words and the range ends, under the comment's name,
// right after them.
TEST_F(FieldDocumentsOracleTest, TheCommentMarksItsRange) {
    const testsupport::FlatDocument& comment = document("comment");
    EXPECT_EQ(comment.evaluate("//office:annotation[contains(., 'Check these.')]"), 1);
    EXPECT_EQ(comment.evaluate("//office:annotation-end[@office:name = //office:annotation/@office:name]"
                               "[preceding-sibling::*[1][. = 'marked words']]"),
              1);
    EXPECT_EQ(comment.evaluate("//office:annotation-end[following-sibling::*[1][. = ' plain end.']]"), 1);
}

// LibreOffice computes some fields again itself (a page number, a date, a page count); the results it
// keeps as they stand must be the document's, and no instruction may show.
TEST_F(FieldDocumentsOracleTest, FieldsShowTheirResultsAndNoInstruction) {
    const std::vector<std::string> lines = shared->lines("fields");
    for (const char* kept : {"Contents", "Introduction\t2", "Method\t5", "As shown (Smith, 2020) today.", "End"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << kept;
    for (const std::string& line : lines) {
        for (const char* instructionWord : {"TOC", "PAGEREF", "HYPERLINK", "CSL_CITATION", "NUMPAGES", "AUTHOR"})
            EXPECT_EQ(line.find(instructionWord), std::string::npos) << line;
    }
}

// Fields a document never ends leave an RTF that LibreOffice reads (it refuses one whose groups do not
// balance): the text after each field, in the next cell and after the table, stands where it stood.
TEST_F(FieldDocumentsOracleTest, FieldsNeverEndedLeaveEveryWordInItsPlace) {
    const std::vector<std::string> lines = shared->lines("unended");
    for (const char* kept : {"Cell one", "Second cell", "After table two"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), kept), lines.end()) << kept;
    EXPECT_EQ(document("unended").evaluate(
                  "//table:table-row/table:table-cell[2][normalize-space(.) = 'Second cell']"),
              1);
}

// A field begun in bold shows its result in the result's own formatting, not bold.
TEST_F(FieldDocumentsOracleTest, AResultIsNotBoldForTheRunThatBeganItsField) {
    const testsupport::FlatDocument& bold = document("bold");
    EXPECT_EQ(bold.evaluate("//text:p[. = 'Plain result after']"), 1);
    EXPECT_EQ(bold.evaluate("//text:span[contains(., 'Plain result')][@text:style-name = "
                            "//style:style[style:text-properties/@fo:font-weight = 'bold']/@style:name]"),
              0);
}

}  // namespace
