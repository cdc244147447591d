// AppleWorks documents of our own converted by the program to RTF and read back by LibreOffice: a header
// that shows the page number and the page count, three footnotes of which the middle one has lost its
// text, and a version-6 table whose row keeps its height and whose 70 cells all arrive (65 in the row,
// the other five in the row after it). The documents are converted once for the suite.
#include <string>
#include <vector>

#include "tests/app/oracle/OfficeReadBack.h"
#include "tests/import/appleworks/AppleWorksStoryFixture.h"
#include "tests/import/appleworks/AppleWorksTableFixture.h"
#include "tests/support/FileBytes.h"

namespace {

class AppleWorksFixturesOracleTest : public apptest::ReadBackSuite<AppleWorksFixturesOracleTest> {
protected:
    static double evaluate(const std::string& stem, const std::string& expression) {
        return shared->documents.at(stem)->evaluate(expression);
    }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        const std::vector<std::string> stems = {"fields", "notes", "table"};
        if (!testsupport::writeBytes(temporary.file("fields.cwk"), awfixture::pageFieldsDocument()) ||
            !testsupport::writeBytes(temporary.file("notes.cwk"),
                                     awfixture::notedDocument(appleworks::kAppleWorks5, false, 1)) ||
            !testsupport::writeBytes(temporary.file("table.cwk"), awfixture::longRowDocument())) {
            readBack.problem = "the documents were not written";
            return;
        }
        const std::vector<std::string> rtfFiles =
            convertToRtfInto({"fields.cwk", "notes.cwk", "table.cwk"}, stems, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, stems);
    }
};

TEST_F(AppleWorksFixturesOracleTest, TheHeaderShowsThePageNumberAndThePageCount) {
    EXPECT_EQ(evaluate("fields", "count(//style:header//text:page-number)"), 1);
    EXPECT_EQ(evaluate("fields", "count(//style:header//text:page-count)"), 1);
    EXPECT_GE(evaluate("fields", "count(//style:header//text:p[starts-with(normalize-space(.), 'Page')])"), 1);
}

TEST_F(AppleWorksFixturesOracleTest, EachReferenceKeepsItsOwnFootnote) {
    EXPECT_EQ(evaluate("notes", "count(//text:note[@text:note-class='footnote'])"), 3);
    EXPECT_EQ(evaluate("notes", "count((//text:note)[1]/text:note-body[contains(., 'first note')])"), 1);
    EXPECT_EQ(evaluate("notes", "string-length(normalize-space((//text:note)[2]/text:note-body))"), 0);
    EXPECT_EQ(evaluate("notes", "count((//text:note)[3]/text:note-body[contains(., 'second note')])"), 1);
}

TEST_F(AppleWorksFixturesOracleTest, TheRowKeepsItsHeightAndEveryCellItsText) {
    EXPECT_EQ(evaluate("table", "count(//table:table-row)"), 2);
    EXPECT_EQ(evaluate("table", "count((//table:table-row)[1]/table:table-cell)"), 65);
    EXPECT_EQ(evaluate("table", "count((//table:table-row)[2]/table:table-cell)"), 5);
    for (const char* cell : {"c1", "c65"})
        EXPECT_EQ(evaluate("table", std::string("count((//table:table-row)[1]/table:table-cell[normalize-space(.)='") +
                                        cell + "'])"),
                  1)
            << cell;
    for (const char* cell : {"c66", "c70"})
        EXPECT_EQ(evaluate("table", std::string("count((//table:table-row)[2]/table:table-cell[normalize-space(.)='") +
                                        cell + "'])"),
                  1)
            << cell;
    // Both rows are at least 20 points high (0.2778 in, 0.7056 cm), whatever unit LibreOffice writes.
    const std::string height =
        "//style:style[@style:family='table-row']/style:table-row-properties/@style:min-row-height";
    EXPECT_GE(evaluate("table", height + "[(contains(., 'in') and number(substring-before(., 'in')) > 0.27 and "
                                "number(substring-before(., 'in')) < 0.29) or (contains(., 'cm') and "
                                "number(substring-before(., 'cm')) > 0.69 and number(substring-before(., 'cm')) < 0.72)]"),
              1);
}

}  // namespace
