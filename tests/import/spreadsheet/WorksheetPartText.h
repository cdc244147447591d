#pragma once
// Worksheet parts written out in the tests of the readers of a sheet's cells.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/XmlTextBytes.h"

namespace worksheettest {

inline const std::string kNamespace = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// A worksheet root in the SpreadsheetML namespace around the given content.
inline std::string sheet(const std::string& inside) { return "<worksheet " + kNamespace + ">" + inside + "</worksheet>"; }

// The pieces a stream hands a part out in: of one byte, of a few bytes that cut every construct, and of the
// sizes a zip member hands out.
inline constexpr std::int32_t kStreamPieces[] = {1, 7, 65536, INT32_MAX};

// Rows of a number cell in A and an inline string in B, with `between` between the two.
inline std::string rowsOfCells(int rows, const std::string& between) {
    std::string text;
    for (int row = 1; row <= rows; ++row) {
        const std::string number = std::to_string(row);
        text += "<row r=\"" + number + "\"><c r=\"A" + number + "\"><v>" + std::to_string(row * 3) + "</v></c>" +
                between + "<c r=\"B" + number + "\" t=\"inlineStr\"><is><t>\xC3\xA9" + number + "</t></is></c></row>";
    }
    return text;
}

// Worksheets the quick scanner leaves to the parser, each in a shape the parser's passes must read alike
// whether the part is in memory or comes piece by piece: wellFormed tells whether it reads without an error.
struct ShapeCase {
    const char* title;
    std::string part;
    bool wellFormed;
};

inline std::vector<ShapeCase> parserShapes() {
    const std::string blanks(300'000, ' ');
    return {
        {"a comment first", "<!-- written by hand -->" + sheet("<sheetData>" + rowsOfCells(300, "") + "</sheetData>"), true},
        {"an instruction and a declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<?app x?>" +
                                                 sheet("<sheetData>" + rowsOfCells(50, "") + "</sheetData>"),
         true},
        {"a long run of blanks between cells", sheet("<sheetData>" + rowsOfCells(3, blanks) + "</sheetData>"), true},
        {"CDATA, character references and predefined entities",
         sheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t><![CDATA[a<b]]>&amp;&#x41;&#66;</t></is></c>"
               "<c r=\"B1\" s=\"&#49;\"><v>&#55;</v></c></row></sheetData>"),
         true},
        {"a long comment between cells", sheet("<sheetData>" + rowsOfCells(4, "<!--" + blanks + "-->") + "</sheetData>"),
         true},
        {"UTF-16", "\xFF\xFE" + testsupport::utf16Bytes(sheet("<sheetData>" + rowsOfCells(20, "") + "</sheetData>"), true),
         true},
        {"an entity never declared", sheet("<sheetData>" + rowsOfCells(40, "") + "\n<row><c><v>&e;</v></c></row></sheetData>"),
         false},
        {"a tag left open", "<!-- c -->" + sheet("<sheetData>" + rowsOfCells(40, "") + "\n<row></sheetData>"), false},
        {"a cell of 1,025 attributes after blanks",
         sheet("<sheetData>" + rowsOfCells(2, blanks) + "\n<row><c" + [] {
             std::string many;
             for (int index = 0; index < 1025; ++index) many += " a" + std::to_string(index) + "=\"\"";
             return many;
         }() + "/></row></sheetData>"),
         false},
        {"a part cut short", ("<!-- c -->" + sheet("<sheetData>" + rowsOfCells(40, "") + "</sheetData>")).substr(0, 900),
         false},
    };
}

}  // namespace worksheettest
