// The first pass over a sheet part: the grid reaches the last row and column that hold a value, whatever
// the dimension says, and a part that holds no cells (a chart sheet) or is not well-formed is told apart.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "import/spreadsheet/sheets/CellReference.h"
#include "import/spreadsheet/sheets/PlacedSharedStrings.h"
#include "import/spreadsheet/sheets/SheetMeasure.h"
#include "import/spreadsheet/sheets/SheetScanner.h"
#include "tests/import/spreadsheet/WorksheetPartText.h"

namespace {

using worksheettest::sheet;

// Told each shared string's size (here 10 bytes a unit of the index, so the sum names the cells counted),
// the pass sums what the sheet's shared-string cells show, by the scanner and by the parser alike: only a
// cell of type "s" with a place in the sheet and nothing but an index's digits in its "v".
TEST(SheetMeasure, SharedStringCellsSumTheTextTheyShow) {
    const SharedStringBytes tenTimes = [](std::uint64_t index) { return 10 * index; };
    const struct {
        const char* title;
        std::string part;
        std::uint64_t bytes;
    } cases[] = {
        {"each cell of a string counts, however often it is shown",
         sheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>3</v></c><c r=\"B1\" t=\"s\"><v>3</v></c>"
               "<c r=\"C1\" t=\"s\"><v>12</v></c></row></sheetData>"),
         180},
        {"numbers, inline strings and formula strings show no shared string",
         sheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>5</v></c><c r=\"B1\" t=\"str\"><f>1</f><v>7</v></c>"
               "<c r=\"C1\" t=\"inlineStr\"><is><t>9</t></is></c><c r=\"D1\" t=\"s\"><v>1</v></c></row></sheetData>"),
         10},
        {"a value that is no plain index counts nothing",
         sheet("<sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v> 4</v></c><c r=\"B1\" t=\"s\"><v>4x</v></c>"
               "<c r=\"C1\" t=\"s\"><v></v></c>"
               "<c r=\"E1\" t=\"s\"><v>99999999999999999999999</v></c><c r=\"F1\" t=\"s\"><v>2</v></c></row></sheetData>"),
         20},
        {"a cell past the sheet counts nothing",
         sheet("<sheetData><row r=\"1\"><c r=\"XFE1\" t=\"s\"><v>6</v></c><c r=\"A1\" t=\"s\"><v>1</v></c></row></sheetData>"),
         10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const auto size = static_cast<std::int32_t>(c.part.size());
        for (const bool parser : {false, true}) {
            SheetExtent extent;
            std::string error;
            ASSERT_EQ(parser ? measureSheetWithParser(c.part.data(), size, &extent, &error, nullptr, &tenTimes)
                             : measureSheet(c.part.data(), size, &extent, &error, nullptr, &tenTimes),
                      SheetMeasureResult::kWorksheet)
                << error;
            EXPECT_EQ(extent.sharedStringBytes, c.bytes) << (parser ? "parser" : "scanner");
            SheetExtent untold;
            ASSERT_EQ(measureSheet(c.part.data(), size, &untold, &error), SheetMeasureResult::kWorksheet);
            EXPECT_EQ(untold.sharedStringBytes, 0u);
        }
    }
}

// A part out of row order may write a place twice, and the walk shows only the later cell there: the
// measure's sum counts both, and the part measured again with its cells noted counts what each place's
// last cell shows, a shorter string, a number or nothing. By the scanner and by the parser (a comment
// leaves the part to it) alike. Sizes as above: 10 bytes a unit of the index.
TEST(SheetMeasure, EachPlaceOfAPartOutOfOrderCountsWhatItsLastCellShows) {
    const SharedStringBytes tenTimes = [](std::uint64_t index) { return 10 * index; };
    const struct {
        const char* title;
        const char* rows;
        std::uint64_t counted;  // the measure's sum
        std::uint64_t placed;   // what the places show
    } cases[] = {
        {"rows last to first, each place once",
         "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>2</v></c></row><row r=\"1\"><c r=\"A1\" t=\"s\"><v>1</v></c></row>", 30, 30},
        {"places written again with a shorter string, a number and an empty cell",
         "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>9</v></c><c r=\"B1\" t=\"s\"><v>9</v></c><c r=\"C1\" t=\"s\"><v>9</v></c>"
         "<c r=\"A1\" t=\"s\"><v>1</v></c><c r=\"B1\"><v>5</v></c><c r=\"C1\"/></row>",
         280, 10},
        {"a string written over a number", "<row r=\"1\"><c r=\"A1\"><v>5</v></c><c r=\"A1\" t=\"s\"><v>4</v></c></row>", 40, 40},
        {"cells outside the grid show nothing",
         "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c></row><row r=\"1\"><c r=\"A0\" t=\"s\"><v>7</v></c>"
         "<c r=\"A1\" t=\"s\"><v>2</v></c></row>",
         30, 30},
    };
    for (const auto& c : cases) {
        for (const char* lead : {"", "<!-- parser -->"}) {
            SCOPED_TRACE(std::string(c.title) + (*lead != '\0' ? ", parser" : ", scanner"));
            const std::string part = sheet(std::string(lead) + "<sheetData>" + c.rows + "</sheetData>");
            const auto size = static_cast<std::int32_t>(part.size());
            SheetExtent extent;
            std::string error;
            ASSERT_EQ(measureSheet(part.data(), size, &extent, &error, nullptr, &tenTimes), SheetMeasureResult::kWorksheet)
                << error;
            EXPECT_FALSE(extent.inOrder);
            EXPECT_EQ(extent.sharedStringBytes, c.counted);
            const PartStreamOpener open = [&] { return std::make_unique<MemoryByteStream>(part.data(), size); };
            EXPECT_EQ(placedSharedStringBytes(open, tenTimes), c.placed);
        }
    }
}

TEST(SheetMeasure, TheExtentComesFromTheCellsThatHoldAValue) {
    const struct {
        const char* title;
        std::string part;
        std::int32_t lastColumn;
        std::int32_t lastRow;
        bool hasCells;
    } cases[] = {
        {"a stale dimension is passed over",
         sheet("<dimension ref=\"A1:B2\"/><sheetData><row r=\"7\"><c r=\"E7\"><v>1</v></c></row></sheetData>"), 5, 7, true},
        {"a dimension larger than the cells invents nothing",
         sheet("<dimension ref=\"A1:Z99\"/><sheetData><row r=\"1\"><c r=\"B1\"><v>1</v></c></row></sheetData>"), 2, 1, true},
        {"cells without references follow each other; a row without r follows the last",
         sheet("<sheetData><row><c><v>1</v></c><c><v>2</v></c></row><row><c/><c/><c><v>3</v></c></row></sheetData>"), 3,
         2, true},
        {"styled empty cells and an empty value hold nothing",
         sheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"C1\" s=\"2\"/><c r=\"D1\"><v/></c>"
               "</row><row r=\"5\"><c r=\"A5\" s=\"1\"/></row></sheetData>"),
         1, 1, true},
        {"a formula cell without a value is a field of the grid, past the last value too",
         sheet("<sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"E1\"><f>A1</f></c></row>"
               "<row r=\"4\"><c r=\"B4\"><f>A1</f><v></v></c></row><row r=\"5\"><c r=\"A5\" s=\"1\"/></row></sheetData>"),
         5, 4, true},
        {"formula cells without values alone", sheet("<sheetData><row r=\"2\"><c r=\"C2\"><f>1</f></c></row></sheetData>"),
         3, 2, true},
        {"an inline string and a formula's cached value hold one",
         sheet("<sheetData><row r=\"2\"><c r=\"B2\" t=\"inlineStr\"><is><t>x</t></is></c>"
               "<c r=\"C2\"><f>1</f><v>1</v></c></row></sheetData>"),
         3, 2, true},
        {"rows without cells hold no cell", sheet("<sheetData><row r=\"3\"/><row r=\"4\" s=\"1\" customFormat=\"1\"/></sheetData>"),
         0, 0, false},
        {"an empty sheetData", sheet("<sheetData/>"), 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SheetExtent extent;
        std::string error;
        ASSERT_EQ(measureSheet(c.part.data(), static_cast<std::int32_t>(c.part.size()), &extent, &error),
                  SheetMeasureResult::kWorksheet)
            << error;
        EXPECT_EQ(extent.lastColumn, c.lastColumn);
        EXPECT_EQ(extent.lastRow, c.lastRow);
        EXPECT_EQ(extent.hasCells, c.hasCells);
    }
}

// A cell outside the grid has no place: it is counted on its side of the grid (above row 1, or past XFD
// or row 1048576), never moved onto another place, and the cells placed after it stand where they would.
// The scanner and the parser agree.
TEST(SheetMeasure, CellsOutsideTheGridAreCountedOnTheirSideNotPlaced) {
    const struct {
        const char* title;
        const char* cells;
        std::int64_t before;
        std::int64_t past;
        std::int32_t lastColumn;
        std::int32_t lastRow;
    } cases[] = {
        {"a reference past XFD, and a cell that would follow XFD",
         "<row r=\"1\"><c r=\"XFD1\"><v>1</v></c><c><v>2</v></c><c r=\"XFE1\"><v>3</v></c></row>", 0, 2, 16384, 1},
        {"a row that would follow the last row, and one numbered past it",
         "<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>2</v></c></row>"
         "<row r=\"1048577\"><c><v>3</v></c><c r=\"B5\"><v>4</v></c></row>",
         0, 2, 2, 1048576},
        {"the next row without a number follows the row of a cell past XFD",
         "<row r=\"2\"><c r=\"XFE2\"><v>1</v></c><c><v>x</v></c></row><row><c><v>2</v></c></row>", 0, 2, 1, 3},
        {"a row numbered past what 32 bits hold lies past the last row too",
         "<row r=\"1\"><c><v>1</v></c></row><row r=\"99999999999\"><c><v>2</v></c></row>", 0, 1, 1, 1},
        {"an empty cell past the edge holds nothing to lose",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"XFE1\" s=\"1\"/></row>", 0, 0, 1, 1},
        {"an unusable reference takes the next place", "<row r=\"1\"><c r=\"$A$1\"><v>1</v></c></row>", 0, 0, 1, 1},
        {"a reference at row 0, the cell that would follow it, and the next row without a number",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B0\"><v>2</v></c><c><v>3</v></c></row><row><c><v>4</v></c></row>",
         2, 0, 1, 2},
        {"rows numbered 0 and less, a reference of a cell's own there, and the row after row 0",
         "<row r=\"0\"><c><v>1</v></c><c r=\"C3\"><v>2</v></c></row><row r=\"-7\"><c><v>3</v></c></row>"
         "<row><c><v>4</v></c></row>",
         2, 0, 3, 3},
        {"an empty cell at row 0 holds nothing to lose", "<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"A0\" s=\"1\"/></row>",
         0, 0, 1, 1},
        {"a column past XFD at row 0 lies past the sheet", "<row r=\"1\"><c r=\"XFE0\"><v>1</v></c></row>", 0, 1, 0, 0},
    };
    for (const auto& c : cases) {
        const std::string part = sheet(std::string("<sheetData>") + c.cells + "</sheetData>");
        for (const bool parser : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (parser ? ", parser" : ", scanner"));
            SheetExtent extent;
            std::string error;
            const auto size = static_cast<std::int32_t>(part.size());
            ASSERT_EQ(parser ? measureSheetWithParser(part.data(), size, &extent, &error)
                             : measureSheet(part.data(), size, &extent, &error),
                      SheetMeasureResult::kWorksheet)
                << error;
            EXPECT_EQ(extent.cellsBeforeTheSheet, c.before);
            EXPECT_EQ(extent.cellsPastTheSheet, c.past);
            EXPECT_EQ(extent.lastColumn, c.lastColumn);
            EXPECT_EQ(extent.lastRow, c.lastRow);
        }
    }
}

// The walk streams a part whose cells each follow the one before and gathers any other first: a cell
// before an earlier one, or at its place, puts the part out of order. The scanner and the parser agree.
TEST(SheetMeasure, NotesWhetherEachCellFollowsTheOneBefore) {
    const struct {
        const char* title;
        const char* rows;
        bool inOrder;
    } cases[] = {
        {"rows and cells in order, with a gap", "<row r=\"1\"><c r=\"A1\"/><c r=\"C1\"/></row><row r=\"4\"><c r=\"B4\"/></row>",
         true},
        {"cells without references take the next places", "<row><c/><c/></row><row><c/></row>", true},
        {"B1 before A1", "<row r=\"1\"><c r=\"B1\"><v>2</v></c><c r=\"A1\"><v>1</v></c></row>", false},
        {"row 3 before row 2", "<row r=\"3\"><c r=\"A3\"/></row><row r=\"2\"><c r=\"A2\"/></row>", false},
        {"one place written twice, the first empty", "<row r=\"1\"><c r=\"A1\"/><c r=\"A1\"><v>1</v></c></row>", false},
        {"a reference back to a place a cell without one took", "<row r=\"1\"><c><v>1</v></c><c r=\"A1\"/></row>", false},
        {"a cell at row 0 between two has no place to be out of order with",
         "<row r=\"1\"><c r=\"A1\"/><c r=\"A0\"><v>1</v></c><c r=\"B1\"/></row>", true},
        {"rows counted from 0, their cells written without a row", "<row r=\"0\"><c><v>1</v></c></row><row><c/></row>", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string part = sheet(std::string("<sheetData>") + c.rows + "</sheetData>");
        // A comment is left to the parser, so the second measure takes the parser's way.
        const std::string parsed = sheet(std::string("<!-- parser --><sheetData>") + c.rows + "</sheetData>");
        for (const std::string& bytes : {part, parsed}) {
            SheetExtent extent;
            std::string error;
            ASSERT_EQ(measureSheet(bytes.data(), static_cast<std::int32_t>(bytes.size()), &extent, &error),
                      SheetMeasureResult::kWorksheet)
                << error;
            EXPECT_EQ(extent.inOrder, c.inOrder) << bytes;
        }
    }
}

// A formula cell holds no stored result when nothing but its formula holds text; the exception is a
// string cell with a "v" child, even an empty one: the result "" that spreadsheet programs store for
// IF(..,"",..). Every other formula cell holds its stored result. The first of each is the first in row
// order. The scanner answers for each part, and the parser answers the same.
TEST(SheetMeasure, FormulaCellsWithAndWithoutAStoredResultAreCountedWithTheFirstInRowOrder) {
    const struct {
        const char* title;
        const char* rows;
        std::int64_t count;
        const char* first;  // "" for none
        std::int64_t stored;
        const char* firstStored;
    } cases[] = {
        {"an empty value, as openpyxl writes every formula", "<row r=\"3\"><c r=\"A3\"><f>A1+A2</f><v></v></c></row>", 1,
         "A3", 0, ""},
        {"no value at all, and a shared formula alone",
         "<row r=\"2\"><c r=\"B2\"><f>1/0</f></c><c r=\"C2\"><f t=\"shared\" si=\"0\"/></c></row>", 2, "B2", 0, ""},
        {"a string cell's empty value is its stored result \"\", its type spelled as the walk matches it",
         "<row r=\"1\"><c r=\"A1\" t=\"str\"><f>IF(B1,\"\",B1)</f><v></v></c><c r=\"B1\" t=\"str\"><f>C1</f><v/></c>"
         "<c r=\"C1\" x:t=\"str\" xmlns:x=\"urn:x\"><f>D1</f><v/></c><c r=\"D1\" t=\"S-tr\"><f>E1</f><v/></c></row>",
         0, "", 4, "A1"},
        {"a string cell without a value has none", "<row r=\"1\"><c r=\"D1\" t=\"str\"><f>\"a\"&amp;\"b\"</f></c></row>", 1,
         "D1", 0, ""},
        {"stored values, a number's and a text's",
         "<row r=\"1\"><c r=\"A1\"><f>1+1</f><v>2</v></c><c r=\"B1\" t=\"str\"><f>\"x\"</f><v>x</v></c>"
         "<c r=\"C1\" t=\"inlineStr\"><f>\"y\"</f><is><t>y</t></is></c></row>",
         0, "", 3, "A1"},
        {"blanks between a cell's children are no result", "<row r=\"1\"><c r=\"E1\">\n  <f>1</f>\n  <v></v>\n</c></row>", 1,
         "E1", 0, ""},
        {"a value inside the formula is none of the cell's",
         "<row r=\"1\"><c r=\"F1\" t=\"str\"><f>1<v>1</v></f></c></row>", 1, "F1", 0, ""},
        {"past the last cell that holds a value, written before an earlier place",
         "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row><row r=\"9\"><c r=\"Z9\"><f>A1</f></c></row>"
         "<row r=\"4\"><c r=\"C4\"><f>A1</f><v></v></c><c r=\"B4\"><f>A1</f></c></row>",
         3, "B4", 0, ""},
        {"zeros stored for every formula, as programs that do not compute them write, out of row order",
         "<row r=\"5\"><c r=\"C5\"><f>A5+B5</f><v>0</v></c></row><row r=\"2\"><c r=\"D2\"><f>A2</f><v>0</v></c>"
         "<c r=\"C2\"><f t=\"shared\" si=\"1\"/><v>0</v></c></row>",
         0, "", 3, "C2"},
        {"a cell past the sheet has no place to name", "<row r=\"1\"><c r=\"XFE1\"><f>1</f></c></row>", 0, "", 0, ""},
        {"a cell without a formula", "<row r=\"1\"><c r=\"A1\"><v></v></c><c r=\"B1\" t=\"str\"/></row>", 0, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        const std::string part = sheet(std::string("<sheetData>") + c.rows + "</sheetData>");
        const auto size = static_cast<std::int32_t>(part.size());
        SheetExtent scanned;
        bool isWorksheet = false;
        ASSERT_EQ(scanSheetExtent(part.data(), size, &scanned, &isWorksheet), SheetScan::kMeasured);
        const auto firstOf = [](const FormulaCells& cells) {
            return cells.count > 0 ? formatCellRef(cells.first.column, cells.first.row) : "";
        };
        EXPECT_EQ(scanned.withoutResult.count, c.count);
        EXPECT_EQ(firstOf(scanned.withoutResult), c.first);
        EXPECT_EQ(scanned.withStoredResult.count, c.stored);
        EXPECT_EQ(firstOf(scanned.withStoredResult), c.firstStored);
        SheetExtent parsed;
        std::string error;
        ASSERT_EQ(measureSheetWithParser(part.data(), size, &parsed, &error), SheetMeasureResult::kWorksheet) << error;
        EXPECT_TRUE(parsed == scanned) << "the parser counts " << parsed.withoutResult.count << " and " << parsed.withStoredResult.count;
    }
}

// A worksheet, a dialog sheet and an Excel 4 macro sheet hold their cells alike, in the SpreadsheetML
// namespace or its strict variant; Excel writes a macro sheet's root in its own namespace, with a prefix
// (which the scanner leaves to the parser), around children in the SpreadsheetML one. A chart sheet, and
// any of these names in a namespace of no sheet, hold no cells. The scanner and the parser agree.
TEST(SheetMeasure, EveryRootThatHoldsCellsIsMeasuredAndOthersAreNot) {
    const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const std::string strict = "http://purl.oclc.org/ooxml/spreadsheetml/main";
    const std::string excel = "http://schemas.microsoft.com/office/excel/2006/main";
    const std::string cells = "<sheetData><row r=\"2\"><c r=\"C2\"><f>SUM(1,2)</f><v>3</v></c></row></sheetData>";
    const auto root = [&](const std::string& name, const std::string& declarations) {
        const std::string open = name + " " + declarations;
        return "<" + open + "><sheetPr/><dimension ref=\"C2\"/>" + cells + "</" + name + ">";
    };
    const struct {
        const char* title;
        std::string part;
        bool holdsCells;
    } cases[] = {
        {"a worksheet", root("worksheet", "xmlns=\"" + main + "\""), true},
        {"a dialog sheet", root("dialogsheet", "xmlns=\"" + main + "\""), true},
        {"a dialog sheet of the strict namespace", root("dialogsheet", "xmlns=\"" + strict + "\""), true},
        {"a macro sheet as Excel writes it",
         "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" +
             root("xm:macrosheet", "xmlns=\"" + main + "\" xmlns:xm=\"" + excel + "\""),
         true},
        {"a macro sheet around strict children", root("xm:macrosheet", "xmlns=\"" + strict + "\" xmlns:xm=\"" + excel + "\""),
         true},
        {"a macro sheet in the SpreadsheetML namespace", root("macrosheet", "xmlns=\"" + main + "\""), true},
        {"a chart sheet", root("chartsheet", "xmlns=\"" + main + "\""), false},
        {"a worksheet in Excel's namespace", root("xm:worksheet", "xmlns=\"" + main + "\" xmlns:xm=\"" + excel + "\""), false},
        {"a dialog sheet in Excel's namespace", root("dialogsheet", "xmlns=\"" + excel + "\""), false},
        {"a macro sheet of another namespace", root("x:macrosheet", "xmlns=\"" + main + "\" xmlns:x=\"urn:other\""), false},
    };
    for (const auto& c : cases) {
        const auto size = static_cast<std::int32_t>(c.part.size());
        for (const bool parser : {false, true}) {
            SCOPED_TRACE(std::string(c.title) + (parser ? ", parser" : ", either pass"));
            SheetExtent extent;
            std::string error;
            const SheetMeasureResult result = parser ? measureSheetWithParser(c.part.data(), size, &extent, &error)
                                                     : measureSheet(c.part.data(), size, &extent, &error);
            EXPECT_EQ(result, c.holdsCells ? SheetMeasureResult::kWorksheet : SheetMeasureResult::kNotAWorksheet) << error;
            EXPECT_EQ(extent.hasCells, c.holdsCells);
            EXPECT_EQ(extent.lastRow, c.holdsCells ? 2 : 0);
            EXPECT_EQ(extent.lastColumn, c.holdsCells ? 3 : 0);
            EXPECT_EQ(extent.withStoredResult.count, c.holdsCells ? 1 : 0);
        }
    }
}

TEST(SheetMeasure, AChartSheetIsNoWorksheetAndABrokenPartSaysWhereItBroke) {
    SheetExtent extent;
    std::string error;
    const std::string chart = "<chartsheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"/>";
    EXPECT_EQ(measureSheet(chart.data(), static_cast<std::int32_t>(chart.size()), &extent, &error),
              SheetMeasureResult::kNotAWorksheet);
    const std::string broken = sheet("<sheetData>\n<row r=\"1\"><c r=\"A1\"><v>1</c></row>");
    EXPECT_EQ(measureSheet(broken.data(), static_cast<std::int32_t>(broken.size()), &extent, &error),
              SheetMeasureResult::kMalformed);
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
}

// The parser's pass over a part the scanner leaves to it reads the part from its stream too, never whole,
// and finds what it finds over the part in memory, malformed parts' errors and refusals included.
TEST(SheetMeasure, APartLeftToTheParserIsMeasuredFromItsStreamAsInMemory) {
    for (const worksheettest::ShapeCase& c : worksheettest::parserShapes()) {
        SCOPED_TRACE(c.title);
        SheetExtent expected;
        std::string expectedError;
        XmlReadRefusal expectedRefusal;
        const SheetMeasureResult expectedResult = measureSheetWithParser(
            c.part.data(), static_cast<std::int32_t>(c.part.size()), &expected, &expectedError, &expectedRefusal);
        EXPECT_EQ(expectedResult != SheetMeasureResult::kMalformed, c.wellFormed) << expectedError;
        for (const std::int32_t piece : worksheettest::kStreamPieces) {
            SCOPED_TRACE(piece);
            SheetExtent extent;
            std::string error;
            XmlReadRefusal refusal;
            EXPECT_EQ(measureSheet([&c, piece] { return std::make_unique<MemoryByteStream>(c.part.data(), static_cast<std::int32_t>(c.part.size()), piece); }, &extent, &error, &refusal),
                      expectedResult);
            EXPECT_EQ(extent, expected);
            EXPECT_EQ(error, expectedError);
            EXPECT_EQ(refusal.kind, expectedRefusal.kind);
            EXPECT_EQ(refusal.line, expectedRefusal.line);
        }
    }
}

}  // namespace
