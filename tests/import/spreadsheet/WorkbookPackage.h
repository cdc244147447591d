#pragma once
// Workbook packages written out in the tests of the workbook importer: the parts of a workbook of the
// sheets given, in their order, and the sheet parts they hold.
#include <map>
#include <string>
#include <vector>

namespace workbooktest {

inline const std::string kSpreadsheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline const std::string kRelationshipsNamespace =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string kWorksheetRelationship = kRelationshipsNamespace + "/worksheet";
inline const std::string kChartsheetRelationship = kRelationshipsNamespace + "/chartsheet";

// One sheet of a workbook package: its name, its relationship's type, and its part's path under "xl/" and
// bytes.
struct SheetOfWorkbook {
    std::string name;
    std::string type;
    std::string path;
    std::string bytes;
};

// A workbook package of the sheets given, in that order, with no style part.
inline std::map<std::string, std::string> workbookOfSheets(const std::vector<SheetOfWorkbook>& sheets) {
    std::string list;
    std::string relationships;
    std::map<std::string, std::string> parts;
    for (std::size_t index = 0; index < sheets.size(); ++index) {
        const SheetOfWorkbook& sheet = sheets[index];
        const std::string id = "rId" + std::to_string(index + 1);
        list += "<sheet name=\"" + sheet.name + "\" sheetId=\"" + std::to_string(index + 1) + "\" r:id=\"" + id + "\"/>";
        relationships += "<Relationship Id=\"" + id + "\" Type=\"" + sheet.type + "\" Target=\"" + sheet.path + "\"/>";
        parts["xl/" + sheet.path] = sheet.bytes;
    }
    parts["xl/workbook.xml"] = "<workbook xmlns=\"" + kSpreadsheetNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace +
                               "\"><sheets>" + list + "</sheets></workbook>";
    parts["xl/_rels/workbook.xml.rels"] =
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" + relationships +
        "</Relationships>";
    return parts;
}

// A worksheet part of the rows given.
inline std::string worksheetOfRows(const std::string& rows) {
    return "<worksheet xmlns=\"" + kSpreadsheetNamespace + "\"><sheetData>" + rows + "</sheetData></worksheet>";
}

// A row of one text cell at A1.
inline std::string inlineTextRow(const std::string& text) {
    return "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>" + text + "</t></is></c></row>";
}

inline std::string chartSheetPart() {
    return "<chartsheet xmlns=\"" + kSpreadsheetNamespace + "\" xmlns:r=\"" + kRelationshipsNamespace +
           "\"><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews><drawing r:id=\"rId1\"/></chartsheet>";
}

}  // namespace workbooktest
