// Number cells whose format could not show them, through the program: the cell is written in the General
// format and the file converts with status 0 and a warning naming the sheet, the cell and the code; the
// cells are counted over the workbook's sheets in one warning that names the first, on standard error,
// in the log and in the summary. A format the engine shows, or a value it shows as an error, says nothing.
#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/FormattedCellWorkbook.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using formattedcells::CellCase;
using testsupport::readBytes;

class CellsShownInGeneralRunTest : public apptest::ProgramRunTest {};

// One workbook a case, one batch: the cell's text and whether the file's line tells it was shown in General.
TEST_F(CellsShownInGeneralRunTest, EachCellAFormatCouldNotShowIsToldAndTheOthersAreNot) {
    const struct {
        CellCase cell;
        const char* shownCode;  // the code as the warning names it; null: no warning
    } cases[] = {
        {{"[hm]", "1.5", "\"1.5\"\r\n"}, "[hm]"},                             // a bracket the engine does not know
        {{"[abc]0.0", "2", "\"2\"\r\n"}, "[abc]0.0"},
        {{"&quot;x&quot;[Colour9]0", "3", "\"3\"\r\n"}, "\"x\"[Colour9]0"},
        {{"yyyy-mm-dd", "-1", "\"-1\"\r\n"}, "yyyy-mm-dd"},                   // before the first day of the calendar
        {{"0", "1e308", "\"1E+308\"\r\n"}, "0"},                              // more digits than a cell holds
        {{"[hhh]:mm", "1.5", "\"036:00\"\r\n"}, nullptr},
        {{"[Red][&gt;100]0;0.0", "5", "\"5.0\"\r\n"}, nullptr},
        {{"[$USD] 0", "2", "\"USD 2\"\r\n"}, nullptr},
        {{"#,##0.00 \xE2\x82\xAC", "12", "\"12.00 \xE2\x82\xAC\"\r\n"}, nullptr},
        {{"0.00", "1e400", "\"#NUM!\"\r\n"}, nullptr},                        // an overflow is an error, not General
        {{"", "0.25", "\"0.25\"\r\n"}, nullptr},
    };
    std::vector<std::string> files;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        files.push_back("case" + std::to_string(k) + ".xlsx");
        ASSERT_TRUE(formattedcells::writeWorkbook(temporary.file(files.back()), {cases[k].cell}, false));
    }
    const RunResult result = run(files);
    ASSERT_EQ(result.status, 0) << result.errors;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        SCOPED_TRACE(cases[k].cell.code);
        const std::string stem = "case" + std::to_string(k);
        EXPECT_EQ(readBytes(temporary.file(stem + ".csv")), cases[k].cell.line);
        const std::size_t told = result.errors.find("The file '" + stem + ".xlsx' was converted, but");
        if (cases[k].shownCode == nullptr) {
            EXPECT_EQ(told, std::string::npos) << result.errors;
            continue;
        }
        EXPECT_NE(result.errors.find("The file '" + stem + ".xlsx' was converted, but a cell in the sheet \"Numbers\" "
                                     "at A1 is shown in the General format, for its number format '" +
                                     cases[k].shownCode + "' could not show its value."),
                  std::string::npos)
            << result.errors;
    }
}

// The styles of the two-sheet workbook: format 1 a code the engine cannot read, whose literal holds a line
// end; format 2 a date format; format 3 a bracket the engine does not know.
const std::string kStyles =
    "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><numFmts>"
    "<numFmt numFmtId=\"164\" formatCode=\"&quot;a&#10;b&quot;[x]0\"/><numFmt numFmtId=\"165\" formatCode=\"[hm]\"/>"
    "</numFmts><cellXfs><xf numFmtId=\"0\"/><xf numFmtId=\"164\"/><xf numFmtId=\"14\"/><xf numFmtId=\"165\"/>"
    "</cellXfs></styleSheet>";

std::map<std::string, std::string> twoSheets(const std::string& firstRows, const std::string& secondRows) {
    std::map<std::string, std::string> parts = apptest::authored::workbook(
        {{"First", "worksheet", apptest::authored::worksheet(firstRows)},
         {"Second", "worksheet", apptest::authored::worksheet(secondRows)}});
    std::string& relationships = parts["xl/_rels/workbook.xml.rels"];
    relationships.insert(relationships.rfind("</Relationships>"),
                         apptest::authored::relationship("rIdS", "styles", "styles.xml"));
    parts["xl/styles.xml"] = kStyles;
    return parts;
}

// The cells of every sheet are counted in one warning naming the first in the order they are written;
// a line end inside the code is shown escaped, the warning one line still.
TEST_F(CellsShownInGeneralRunTest, TheWorkbooksCellsAreCountedInOneWarningNamingTheFirst) {
    logInDefaultFolder(kNotifyShowSummary);
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("book.xlsx"),
        twoSheets("<row r=\"1\"><c r=\"A1\" s=\"2\"><v>45000</v></c></row>"
                  "<row r=\"2\"><c r=\"A2\"><v>1</v></c><c r=\"B2\" s=\"1\"><v>7</v></c><c r=\"C2\" s=\"2\"><v>-3</v></c></row>",
                  "<row r=\"1\"><c r=\"A1\" s=\"3\"><v>0.5</v></c></row>")));
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("last.xlsx"),
        twoSheets("<row r=\"1\"><c r=\"A1\" s=\"2\"><v>1</v></c></row>", "<row r=\"1\"><c r=\"A1\"><v>1</v></c>"
                                                                         "<c r=\"B1\" s=\"3\"><v>2</v></c></row>")));
    const RunResult result = run({"book.xlsx", "last.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readBytes(temporary.file("book.csv/First.csv")), "\"3/15/2023\",\"\",\"\"\r\n\"1\",\"7\",\"-3\"\r\n");
    EXPECT_EQ(readBytes(temporary.file("book.csv/Second.csv")), "\"0.5\"\r\n");

    const std::string several =
        "The file 'book.xlsx' was converted, but 3 cells are shown in the General format, for their number formats "
        "could not show their values, the first of them in the sheet \"First\" at B2 under the number format "
        "'\"a\\nb\"[x]0'";
    const std::string one = "The file 'last.xlsx' was converted, but a cell in the sheet \"Second\" at B1 is shown in "
                            "the General format, for its number format '[hm]' could not show its value";
    const std::string log = logText();
    for (const std::string& warning : {several, one}) {
        const std::size_t at = result.errors.find(warning + ".\n");
        ASSERT_NE(at, std::string::npos) << warning << "\nin: " << result.errors;
        EXPECT_EQ(result.errors.find(warning, at + 1), std::string::npos) << "told once: " << result.errors;
        EXPECT_NE(log.find("# " + warning + "\r\n"), std::string::npos) << log;
    }
    EXPECT_NE(result.output.find("Converted with a warning (cells shown in General that their number format could not "
                                 "show): 2."),
              std::string::npos)
        << result.output;
}

}  // namespace
