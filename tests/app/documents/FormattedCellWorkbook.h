#pragma once
// A workbook made for the number-format tests: one sheet whose row n holds the value of case n under its
// format code, and the CSV lines a spreadsheet shows for it.
#include <string>
#include <vector>

#include "tests/package/ZipBuilder.h"

namespace formattedcells {

inline const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

struct CellCase {
    const char* code;   // as the "formatCode" attribute holds it; empty for General
    const char* value;  // the cell's "v"
    const char* line;   // the CSV line the cell gives
    const char* type = "";  // the cell's "t"; empty for a number
};

// False when the package could not be written.
inline bool writeWorkbook(const std::string& path, const std::vector<CellCase>& cases, bool date1904) {
    std::string formats;
    std::string xfs = "<xf numFmtId=\"0\"/>";
    std::string rows;
    for (std::size_t index = 0; index < cases.size(); ++index) {
        const CellCase& cell = cases[index];
        const std::string id = std::to_string(164 + index);
        const std::string row = std::to_string(index + 1);
        const bool general = cell.code[0] == '\0';
        const std::string type = cell.type[0] == '\0' ? "" : std::string(" t=\"") + cell.type + "\"";
        if (!general) formats += "<numFmt numFmtId=\"" + id + "\" formatCode=\"" + cell.code + "\"/>";
        xfs += "<xf numFmtId=\"" + (general ? std::string("0") : id) + "\" applyNumberFormat=\"1\"/>";
        rows += "<row r=\"" + row + "\"><c r=\"A" + row + "\" s=\"" + std::to_string(index + 1) + "\"" + type +
                "><v>" + cell.value + "</v></c></row>";
    }
    testsupport::ZipBuilder zip(path);
    // The content types and the package's relationships are there for other spreadsheet programs, which
    // need them to take the package for a workbook.
    const std::string spreadsheetType = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    zip.add("[Content_Types].xml",
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" + spreadsheetType + "sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" + spreadsheetType + "worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" ContentType=\"" + spreadsheetType + "styles+xml\"/></Types>");
    zip.add("_rels/.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + kRelationships + "/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "</Relationships>");
    zip.add("xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships + "\"><workbookPr" +
                                   (date1904 ? " date1904=\"1\"" : "") +
                                   "/><sheets><sheet name=\"Numbers\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>");
    zip.add("xl/_rels/workbook.xml.rels",
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" + kRelationships + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
            "<Relationship Id=\"rId2\" Type=\"" + kRelationships + "/styles\" Target=\"styles.xml\"/>"
            "</Relationships>");
    zip.add("xl/styles.xml", "<styleSheet xmlns=\"" + kMain + "\"><numFmts>" + formats + "</numFmts><cellXfs>" + xfs +
                                 "</cellXfs></styleSheet>");
    zip.add("xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>");
    return zip.close();
}

inline std::string csvOf(const std::vector<CellCase>& cases) {
    std::string csv;
    for (const CellCase& c : cases) csv += c.line;
    return csv;
}

}  // namespace formattedcells
