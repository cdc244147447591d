// Workbooks whose formulas were saved without their results (as programs that write formulas without
// computing them save them), through the program: each such cell is an empty field, and the file
// converts with status 0 and one warning that counts the cells over all its sheets and names the first,
// on standard error, in the log and in the summary. A workbook whose formulas hold their results, an
// empty text among them, says nothing.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;


// A workbook of the worksheets given as (name as written in the workbook part, rows), in that order.
std::map<std::string, std::string> workbook(const std::vector<std::pair<std::string, std::string>>& sheetRows) {
    std::vector<apptest::authored::SheetPart> sheets;
    for (const auto& [name, rows] : sheetRows) sheets.push_back({name, "worksheet", apptest::authored::worksheet(rows)});
    return apptest::authored::workbook(sheets);
}

class UnstoredFormulaRunTest : public apptest::ProgramRunTest {};

TEST_F(UnstoredFormulaRunTest, FormulasWithoutResultsAreEmptyFieldsToldInOneWarning) {
    logInDefaultFolder(kNotifyShowSummary);
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("computed.xlsx"),
        workbook({{"Sums", "<row r=\"1\"><c r=\"A1\"><v>2</v></c><c r=\"B1\"><f>A1*2</f><v>4</v></c>"
                             "<c r=\"C1\" t=\"str\"><f>IF(A1&gt;0,\"\",A1)</f><v></v></c><c r=\"D1\"><v>5</v></c></row>"}})));
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("generated.xlsx"),
        workbook({{"Plain", "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c></row>"},
                  {"R\xC3\xA9sum\xC3\xA9", "<row r=\"1\"><c r=\"A1\"><v>21</v></c><c r=\"C1\"><v>1</v></c></row>"
                                            "<row r=\"3\"><c r=\"C3\"><f>A1/0</f><v></v></c></row>"
                                            "<row r=\"2\"><c r=\"B2\"><f>A1*2</f></c><c r=\"C2\"><v>3</v></c></row>"},
                  {"Shared", "<row r=\"1\"><c r=\"A1\"><f t=\"shared\" si=\"0\"/></c><c r=\"B1\"><v>7</v></c></row>"}})));
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("single.xlsx"),
        workbook({{"S", "<row r=\"1\"><c r=\"A1\"><f>B2</f><v></v></c></row><row r=\"2\"><c r=\"B2\"><v>5</v></c></row>"}})));
    const RunResult result = run({"computed.xlsx", "generated.xlsx", "single.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;

    EXPECT_EQ(readBytes(temporary.file("computed.csv")), "\"2\",\"4\",\"\",\"5\"\r\n");
    EXPECT_EQ(readBytes(temporary.file("generated.csv/R\xC3\xA9sum\xC3\xA9.csv")),
              "\"21\",\"\",\"1\"\r\n\"\",\"\",\"3\"\r\n");
    EXPECT_EQ(readBytes(temporary.file("single.csv")), "\"\",\"\"\r\n\"\",\"5\"\r\n");
    EXPECT_EQ(result.errors.find("'computed.xlsx' was converted, but"), std::string::npos) << result.errors;

    const std::string several =
        "The file 'generated.xlsx' was converted, but 3 formula cells hold no stored result and were left empty, the "
        "first of them in the sheet \"R\xC3\xA9sum\xC3\xA9\" at B2; open and save the workbook in a spreadsheet "
        "program to store their results";
    const std::string one =
        "The file 'single.xlsx' was converted, but a formula cell in the sheet \"S\" at A1 holds no stored result and "
        "was left empty; open and save the workbook in a spreadsheet program to store its result";
    const std::string log = logText();
    for (const std::string& warning : {several, one}) {
        const std::size_t at = result.errors.find(warning + ".");
        ASSERT_NE(at, std::string::npos) << warning << "\nin: " << result.errors;
        EXPECT_EQ(result.errors.find(warning, at + 1), std::string::npos) << "told once: " << result.errors;
        EXPECT_NE(log.find("# " + warning + "\n"), std::string::npos) << log;
    }
    EXPECT_NE(result.output.find("2 files were converted with a warning:\n\u2022 " + several + ".\n\u2022 " + one),
              std::string::npos)
        << result.output;
}

}  // namespace
