// The kinds of sheet a workbook holds, through the program. Worksheets, Excel 4 macro sheets and dialog
// sheets that hold cells are each written as a sheet, named after it; chart sheets and sheets without
// cells are not. A workbook whose sheets hold no cells at all is written as one empty file, not a folder,
// with status 0 and a warning that says so, on standard error, in the log and in the summary; a workbook
// whose only sheet was left out for what its part holds still fails, naming it.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/WorkbookNamespaces.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using apptest::kOfficeRelationships;
using apptest::kSpreadsheetMain;
using testsupport::readBytes;

const std::string kWorksheetRel = kOfficeRelationships + "/worksheet";
const std::string kDialogsheetRel = kOfficeRelationships + "/dialogsheet";
const std::string kChartsheetRel = kOfficeRelationships + "/chartsheet";
const std::string kMacrosheetRel = "http://schemas.microsoft.com/office/2006/relationships/xlMacrosheet";

// One sheet of a workbook package: its name, its relationship's type, and its part's path under "xl/" and
// bytes.
struct KindOfSheet {
    std::string name;
    std::string type;
    std::string path;
    std::string bytes;
};

// The parts of a workbook package of the sheets given, in that order.
std::map<std::string, std::string> workbookOfKinds(const std::vector<KindOfSheet>& sheets) {
    using apptest::authored::relationships;
    std::string list;
    std::string sheetRelationships;
    std::map<std::string, std::string> parts;
    for (std::size_t index = 0; index < sheets.size(); ++index) {
        const std::string id = "rId" + std::to_string(index + 1);
        list += "<sheet name=\"" + sheets[index].name + "\" sheetId=\"" + std::to_string(index + 1) + "\" r:id=\"" + id +
                "\"/>";
        sheetRelationships += "<Relationship Id=\"" + id + "\" Type=\"" + sheets[index].type + "\" Target=\"" +
                              sheets[index].path + "\"/>";
        parts["xl/" + sheets[index].path] = sheets[index].bytes;
    }
    parts["_rels/.rels"] = relationships(apptest::authored::relationship("rId1", "officeDocument", "xl/workbook.xml"));
    parts["xl/workbook.xml"] = "<workbook xmlns=\"" + kSpreadsheetMain + "\" xmlns:r=\"" + kOfficeRelationships +
                               "\"><sheets>" + list + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] = relationships(sheetRelationships);
    return parts;
}

std::string inlineTextCell(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
}

std::string worksheetAround(const std::string& inside) {
    return "<worksheet xmlns=\"" + kSpreadsheetMain + "\" xmlns:r=\"" + kOfficeRelationships + "\">" + inside +
           "</worksheet>";
}

// As Excel writes a macro sheet: its root in Excel's own namespace, everything in it in SpreadsheetML's.
std::string macroSheetAround(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<xm:macrosheet xmlns=\"" + kSpreadsheetMain +
           "\" xmlns:r=\"" + kOfficeRelationships + "\" xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\">"
           "<sheetPr/><dimension ref=\"A1:B2\"/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
           "<sheetFormatPr defaultRowHeight=\"15\"/><cols><col min=\"1\" max=\"1\" width=\"12\"/></cols><sheetData>" +
           rows + "</sheetData><pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" header=\"0.3\" "
           "footer=\"0.3\"/></xm:macrosheet>";
}

std::string dialogSheetAround(const std::string& inside) {
    return "<dialogsheet xmlns=\"" + kSpreadsheetMain + "\" xmlns:r=\"" + kOfficeRelationships + "\"><sheetPr/>" + inside +
           "</dialogsheet>";
}

std::string chartSheetWithDrawing() {
    return "<chartsheet xmlns=\"" + kSpreadsheetMain + "\" xmlns:r=\"" + kOfficeRelationships +
           "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><drawing r:id=\"rId1\"/></chartsheet>";
}

const std::string kMacroSheetRows = "<row r=\"1\"><c r=\"A1\"><f>SUM(1,2)</f><v>3</v></c><c r=\"B1\" t=\"str\">"
                                    "<f>\"x\"</f><v>x</v></c></row><row r=\"2\"><c r=\"A2\"><f>RETURN()</f><v>0</v>"
                                    "</c></row>";

class SheetKindsRunTest : public apptest::ProgramRunTest {};

TEST_F(SheetKindsRunTest, MacroAndDialogSheetsWithCellsAreWrittenAsSheets) {
    const auto oneCell = [](const std::string& reference, const std::string& text) {
        const std::string row = reference.substr(1);
        return "<sheetData><row r=\"" + row + "\">" + inlineTextCell(reference, text) + "</row></sheetData>";
    };
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("macro.xlsx"),
        workbookOfKinds({{"Sheet A", kWorksheetRel, "worksheets/sheet1.xml", worksheetAround(oneCell("A1", "a"))},
                         {"Sheet B", kWorksheetRel, "worksheets/sheet2.xml", worksheetAround(oneCell("A1", "b"))},
                         {"Macro Sheet", kMacrosheetRel, "macrosheets/sheet1.xml", macroSheetAround(kMacroSheetRows)}})));
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("kinds.xlsx"),
        workbookOfKinds({{"Dialog", kDialogsheetRel, "dialogsheets/sheet1.xml", dialogSheetAround(oneCell("B2", "d"))},
                         {"Empty dialog", kDialogsheetRel, "dialogsheets/sheet2.xml",
                          dialogSheetAround("<drawing r:id=\"rId1\"/>")},
                         {"Chart", kChartsheetRel, "chartsheets/sheet1.xml", chartSheetWithDrawing()},
                         {"Macros", kMacrosheetRel, "macrosheets/sheet1.xml", macroSheetAround(kMacroSheetRows)}})));
    const RunResult result = run({"macro.xlsx", "kinds.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(result.errors.find("was converted, but"), std::string::npos) << result.errors;
    const std::map<std::string, std::string> written = {
        {"macro.csv/Sheet A.csv", "\"a\"\r\n"},
        {"macro.csv/Sheet B.csv", "\"b\"\r\n"},
        {"macro.csv/Macro Sheet.csv", "\"3\",\"x\"\r\n\"0\",\"\"\r\n"},
        {"kinds.csv/Dialog.csv", "\"\",\"\"\r\n\"\",\"d\"\r\n"},
        {"kinds.csv/Macros.csv", "\"3\",\"x\"\r\n\"0\",\"\"\r\n"},
    };
    for (const auto& [path, csv] : written) EXPECT_EQ(readBytes(temporary.file(path)), csv) << path;
    for (const char* folder : {"macro.csv", "kinds.csv"}) {
        int files = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temporary.file(folder))) ++files;
        EXPECT_EQ(files, std::string(folder) == "macro.csv" ? 3 : 2) << folder;
    }
}

// Workbooks of several kinds without a cell: each is one empty file where its CSV belongs, and the file's
// line says why. With a text output, the same of its text.
TEST_F(SheetKindsRunTest, AWorkbookWithoutCellsIsWrittenAsOneEmptyFileWithAWarning) {
    const std::string settings = "<sheetPr/><dimension ref=\"A1\"/><sheetViews><sheetView tabSelected=\"1\" "
                                 "workbookViewId=\"0\"/></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/><sheetData/>";
    const struct {
        const char* stem;
        std::vector<KindOfSheet> sheets;
    } cases[] = {
        {"drawing",
         {{"Picture", kWorksheetRel, "worksheets/sheet1.xml", worksheetAround("<sheetData/><drawing r:id=\"rId1\"/>")}}},
        {"printed",
         {{"Printed", kWorksheetRel, "worksheets/sheet1.xml",
           worksheetAround(settings + "<pageMargins left=\"0.7\" right=\"0.7\" top=\"0.75\" bottom=\"0.75\" "
                                      "header=\"0.3\" footer=\"0.3\"/><headerFooter><oddHeader>&amp;CTitle</oddHeader>"
                                      "</headerFooter>")},
          {"Second", kWorksheetRel, "worksheets/sheet2.xml", worksheetAround(settings)}}},
        {"protected",
         {{"Locked", kWorksheetRel, "worksheets/sheet1.xml",
           worksheetAround("<sheetData/><sheetProtection sheet=\"1\"/>")}}},
        {"charts",
         {{"Chart1", kChartsheetRel, "chartsheets/sheet1.xml", chartSheetWithDrawing()},
          {"Chart2", kChartsheetRel, "chartsheets/sheet2.xml", chartSheetWithDrawing()}}},
        {"nothing", {}},
    };
    // The Unicode writer begins every file with its byte-order mark: the text after it is empty.
    const struct {
        const char* exporter;
        const char* extension;
        const char* shown;  // what the warning says is empty
        std::string bytes;
    } outputs[] = {{"CSV", ".csv", "CSV", ""}, {"Text", ".txt", "text", ""}, {"Unicode", ".txt", "text", "\xFF\xFE"}};
    for (const auto& output : outputs) {
        SCOPED_TRACE(output.exporter);
        convertDocumentsTo(output.exporter, kLogInDefaultFolder, kNotifyShowSummary, Families::documentsAndWorkbooks);
        std::vector<std::string> files;
        for (const auto& c : cases) {
            files.push_back(std::string(c.stem) + ".xlsx");
            ASSERT_TRUE(apptest::authored::writePackage(temporary.file(files.back()), workbookOfKinds(c.sheets)));
        }
        const RunResult result = run(files);
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string why = std::string("the workbook holds no cells: its ") + output.shown + " is empty";
        const std::string log = logText();
        for (const auto& c : cases) {
            SCOPED_TRACE(c.stem);
            const std::string written = temporary.file(c.stem + std::string(output.extension));
            ASSERT_TRUE(std::filesystem::is_regular_file(written)) << "one file, not a folder of sheets";
            EXPECT_EQ(readBytes(written), output.bytes);
            const std::string line = "The file '" + std::string(c.stem) + ".xlsx' was converted, but " + why + ".";
            EXPECT_NE(result.errors.find(line), std::string::npos) << result.errors;
            EXPECT_NE(log.find("# " + line.substr(0, line.size() - 1) + "\r\n"), std::string::npos) << log;
            std::filesystem::remove(written);
        }
        const std::string summary = "Converted with a warning (workbooks without cells written empty): 5.";
        EXPECT_NE(result.output.find(summary), std::string::npos) << result.output;
        std::filesystem::remove_all(home() + "Documents/Vostrandimeko logs");
    }
}

// A workbook with cells leaves its empty sheets out, saying nothing; one whose only sheet was left out for
// what its part holds still fails, naming it: its cells may be lost, which an empty file would hide.
TEST_F(SheetKindsRunTest, EmptySheetsBesideCellsAreLeftOutAndASheetLeftOutStillFails) {
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("mixed.xlsx"),
        workbookOfKinds({{"Empty", kWorksheetRel, "worksheets/sheet1.xml", worksheetAround("<sheetData/>")},
                         {"Chart", kChartsheetRel, "chartsheets/sheet1.xml", chartSheetWithDrawing()},
                         {"Full", kWorksheetRel, "worksheets/sheet2.xml",
                          worksheetAround("<sheetData><row r=\"1\">" + inlineTextCell("A1", "f") + "</row></sheetData>")}})));
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("themed.xlsx"),
        workbookOfKinds({{"Macros", kMacrosheetRel, "macrosheets/sheet1.xml",
                          "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"T\"/>"}})));
    const RunResult result = run({"mixed.xlsx", "themed.xlsx"});
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_EQ(readBytes(temporary.file("mixed.csv")), "\"f\"\r\n");
    EXPECT_EQ(result.errors.find("'mixed.xlsx' was converted, but"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("Could not convert the file 'themed.xlsx' because its sheets hold no cells to convert: "
                                 "the sheet \"Macros\" was left out, for its part 'xl/macrosheets/sheet1.xml' holds no "
                                 "worksheet (its root is a:theme in the namespace "
                                 "http://schemas.openxmlformats.org/drawingml/2006/main)"),
              std::string::npos)
        << result.errors;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("themed.csv")));
}

}  // namespace
