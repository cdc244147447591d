// Numbers through the whole program: a workbook made here, one cell per row under a number format,
// converted to CSV and compared byte for byte with the text a spreadsheet shows for each cell.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct CellCase {
    const char* code;   // as the "formatCode" attribute holds it; empty for General
    const char* value;  // the cell's "v"
    const char* line;   // the CSV line the cell gives
};

// A workbook of one sheet whose row n holds the value of case n under its code.
void writeWorkbook(const std::string& path, const std::vector<CellCase>& cases, bool date1904) {
    std::string formats;
    std::string xfs = "<xf numFmtId=\"0\"/>";
    std::string rows;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const std::string id = std::to_string(164 + index);
        const std::string row = std::to_string(index + 1);
        const bool general = cases[index].code[0] == '\0';
        if (!general) formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + cases[index].code + "\"/>";
        xfs += "<xf numFmtId=\"" + (general ? std::string("0") : id) + "\" applyNumberFormat=\"1\"/>";
        rows += "<row r=\"" + row + "\"><c r=\"A" + row + "\" s=\"" + std::to_string(index + 1) + "\"><v>" +
                cases[index].value + "</v></c></row>";
    }
    testsupport::ZipBuilder zip(path);
    zip.add("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>");
    zip.add("xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\"><workbookPr" +
                                   (date1904 ? " date1904=\"1\"" : "") +
                                   "/><sheets><sheet name=\"Numbers\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "</Relationships>");
    zip.add("xl/styles.xml", "<styleSheet xmlns=\"" + kMain + "\"><numFmts>" + formats + "</numFmts><cellXfs>" + xfs +
                                 "</cellXfs></styleSheet>");
    zip.add("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>");
    ASSERT_TRUE(zip.close());
}

std::string csvOf(const std::vector<CellCase>& cases) {
    std::string csv;
    for (const CellCase& c : cases) csv += c.line;
    return csv;
}

class NumberFormatConversionTest : public apptest::ProgramRunTest {};

TEST_F(NumberFormatConversionTest, CellsShowWhatASpreadsheetShows) {
    const std::vector<CellCase> cases = {
        {"", "123456789.123", "\"123456789.123\"\r\n"},
        {"", "0.333333333333", "\"0.333333333333\"\r\n"},
        {"", "1E-11", "\"1E-11\"\r\n"},
        {"@", "5", "\"5\"\r\n"},
        {"##0.0E+0", "1", "\"1.0E+0\"\r\n"},
        {"##0.0E+0", "1234.5678", "\"1.2E+3\"\r\n"},
        {"##0.0E+0", "0", "\"0.0E+0\"\r\n"},
        {"$#,##0.00", "-1", "\"-$1.00\"\r\n"},
        {"&quot;x&quot;0.0", "-5", "\"-x5.0\"\r\n"},
        {"DD\\-MMM\\-YYYY", "14701", "\"31-Mar-1940\"\r\n"},
        {"HH:MM:SS AM/PM", "0.75", "\"06:00:00 PM\"\r\n"},
    };
    const std::vector<CellCase> cases1904 = {
        {"yyyy-mm-dd", "0", "\"1904-01-01\"\r\n"},
        {"d-mmm-yy h:mm", "38499.75", "\"28-May-09 18:00\"\r\n"},
    };
    writeWorkbook(temporary.file("formats.xlsx"), cases, false);
    writeWorkbook(temporary.file("formats1904.xlsx"), cases1904, true);
    const RunResult result = run({"formats.xlsx", "formats1904.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(testsupport::readBytes(temporary.file("formats.csv")), csvOf(cases));
    EXPECT_EQ(testsupport::readBytes(temporary.file("formats1904.csv")), csvOf(cases1904));
}

}  // namespace
