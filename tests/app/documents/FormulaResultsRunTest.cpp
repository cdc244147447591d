// Workbooks' formula results through the program. Formulas saved without their results (as programs
// that write formulas without computing them save them): each such cell is an empty field, past the
// sheet's last value too, and the file converts with status 0 and one warning that counts the cells over
// all its sheets and names the first, on standard error, in the log and in the summary. A workbook that
// asks to be recalculated when it is opened shows the results it stored, told in one warning that counts
// them. A workbook whose formulas hold their results, an empty text among them, says nothing.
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

class FormulaResultsRunTest : public apptest::ProgramRunTest {};

TEST_F(FormulaResultsRunTest, FormulasWithoutResultsAreEmptyFieldsToldInOneWarning) {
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
              "\"21\",\"\",\"1\"\r\n\"\",\"\",\"3\"\r\n\"\",\"\",\"\"\r\n");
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
        EXPECT_NE(log.find("# " + warning + "\r\n"), std::string::npos) << log;
    }
    EXPECT_NE(result.output.find("2 files were converted with a warning:\n\u2022 " + several + ".\n\u2022 " + one),
              std::string::npos)
        << result.output;
}

// The workbook of the one sheet "Sums" holding the rows given, whose workbook part ends with the
// calculation properties given ("" for none).
std::map<std::string, std::string> workbookCalculated(const std::string& calculation, const std::string& rows) {
    std::map<std::string, std::string> parts = workbook({{"Sums", rows}});
    std::string& workbookPart = parts["xl/workbook.xml"];
    workbookPart.insert(workbookPart.rfind("</workbook>"), calculation);
    return parts;
}

// What each producer's habits give: the CSV, and the warnings the file's line carries (none: it has none).
TEST_F(FormulaResultsRunTest, StoredResultsAreWrittenAsStoredAndToldWhenTheWorkbookAsksToBeRecalculated) {
    const std::string xlsxwriterCalculation = "<calcPr calcId=\"124519\" fullCalcOnLoad=\"1\"/>";
    // As a program that writes 0 for every formula stores them, asking for the recalculation.
    const std::string zeros = "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>10</v></c><c r=\"C1\"><f>A1+B1</f>"
                              "<v>0</v></c></row><row r=\"2\"><c r=\"A2\"><v>2</v></c><c r=\"B2\"><v>20</v></c>"
                              "<c r=\"C2\"><f>A2+B2</f><v>0</v></c></row>";
    const std::string stale = " formula cells show the results it stored, which may be stale, the first of them in the "
                              "sheet \"Sums\" at C1; open and save the workbook in a spreadsheet program to store their "
                              "current results";
    const struct {
        const char* title;
        std::string calculation;
        std::string rows;
        std::string csv;
        std::vector<std::string> warnings;
    } cases[] = {
        {"zeros stored for a recalculation on opening", xlsxwriterCalculation, zeros,
         "\"1\",\"10\",\"0\"\r\n\"2\",\"20\",\"0\"\r\n",
         {"the workbook asks to be recalculated when it is opened, and 2" + stale}},
        {"one cell, the request spelled \"true\"", "<calcPr fullCalcOnLoad=\"true\"/>",
         "<row r=\"1\"><c r=\"A1\" t=\"str\"><f>\"a\"</f><v></v></c></row>", "\"\"\r\n",
         {"the workbook asks to be recalculated when it is opened, and a formula cell in the sheet \"Sums\" at A1 shows "
          "the result it stored, which may be stale; open and save the workbook in a spreadsheet program to store its "
          "current result"}},
        {"no recalculation asked for", "<calcPr calcId=\"191029\" fullCalcOnLoad=\"0\"/>", zeros,
         "\"1\",\"10\",\"0\"\r\n\"2\",\"20\",\"0\"\r\n", {}},
        {"a recalculation asked for by a workbook without formulas", xlsxwriterCalculation,
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>", "\"1\"\r\n", {}},
        // As a program that writes formulas without results stores them: fields, not a shorter grid.
        {"formulas without results past the last value", "",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>10</v></c><c r=\"C1\"><f>A1+B1</f><v></v></c></row>"
         "<row r=\"3\"><c r=\"A3\"><f>SUM(A1:A2)</f><v></v></c></row>",
         "\"1\",\"10\",\"\"\r\n\"\",\"\",\"\"\r\n\"\",\"\",\"\"\r\n",
         {"2 formula cells hold no stored result and were left empty, the first of them in the sheet \"Sums\" at C1; open "
          "and save the workbook in a spreadsheet program to store their results"}},
        {"a recalculation asked for and a formula without a result", xlsxwriterCalculation,
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><f>A1</f><v>0</v></c><c r=\"C1\"><f>A1</f><v>0</v></c>"
         "<c r=\"D1\"><f>A1</f></c></row>",
         "\"1\",\"0\",\"0\",\"\"\r\n",
         {"a formula cell in the sheet \"Sums\" at D1 holds no stored result and was left empty; open and save the "
          "workbook in a spreadsheet program to store its result",
          "the workbook asks to be recalculated when it is opened, and 2 formula cells show the results it stored, which "
          "may be stale, the first of them in the sheet \"Sums\" at B1; open and save the workbook in a spreadsheet "
          "program to store their current results"}},
    };
    int number = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string name = "book" + std::to_string(++number);
        ASSERT_TRUE(apptest::authored::writePackage(temporary.file(name + ".xlsx"), workbookCalculated(c.calculation, c.rows)));
        const RunResult result = run({name + ".xlsx"});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(readBytes(temporary.file(name + ".csv")), c.csv);
        std::string told;
        for (const std::string& warning : c.warnings) told += (told.empty() ? "" : "; ") + warning;
        const std::string line = "The file '" + name + ".xlsx' was converted, but " + told + ".";
        if (c.warnings.empty()) EXPECT_EQ(result.errors.find("was converted, but"), std::string::npos) << result.errors;
        else EXPECT_NE(result.errors.find(line), std::string::npos) << line << "\nin: " << result.errors;
    }
}

}  // namespace
