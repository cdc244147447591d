// The quick scanner behind the first pass over a worksheet: on the plain XML it understands it gives
// exactly the parser's answers, and on anything else it gives up so that the parser decides (a scanner
// that answered for a broken or unusual part could drop or invent cells, or let a malformed sheet pass).
#include <gtest/gtest.h>

#include <string>

#include "import/spreadsheet/sheets/SheetMeasure.h"
#include "import/spreadsheet/sheets/SheetScanner.h"
#include "tests/import/spreadsheet/WorksheetPartText.h"

namespace {

using worksheettest::kNamespace;
using worksheettest::sheet;

// The window argument is left out here, so the scan runs with the default window. The part has to
// outlive only the call, since the results come back through the two out parameters.
SheetScan scan(const std::string& part, SheetExtent* extent, bool* isWorksheet) {
    return scanSheetExtent(part.data(), static_cast<std::int32_t>(part.size()), extent, isWorksheet);
}

// The parser serves as the reference: no expected extents are written down, each part is measured
// both ways and the two answers are compared. A part belongs in this list only if the scanner
// answers for it. One that makes it give up fails the first assertion and belongs in the list of
// GivesUpOnWhatItDoesNotFullyUnderstand.
TEST(SheetScanner, AnswersThePlainPartsExactlyAsTheParserDoes) {
    // The second cell has no r attribute, so its column can only come from its place after C4. It
    // also holds a formula without a v element, which gives the comparison of withoutResult
    // something to count. The same cells stand under several roots below, so that only the root
    // differs between those parts.
    const std::string cells = "<sheetData><row r=\"4\"><c r=\"C4\"><v>1</v></c><c><f>1</f></c></row></sheetData>";
    // The parts vary what plain XML leaves open: the prolog and byte order mark, either kind of
    // quote, blanks around names and equals signs, character references, and the name and
    // namespace of the root. In row 7 the cell XFD7 comes before E7, so the widest column (24*676
    // + 6*26 + 4 = 16384) is not that of the row's last cell. The drawing element uses the prefix
    // r before declaring it in the same tag, which XML allows.
    const std::string parts[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n" + sheet(cells),
        "\xEF\xBB\xBF<?xml version='1.0'?>" + sheet(cells),
        "<worksheet " + kNamespace + " xmlns:r=\"urn:r\" xmlns:x14ac=\"urn:x\"><sheetData><row r=\"2\" x14ac:dyDescent=\"0.2\">"
            "<c r=\"B2\" t=\"inlineStr\"><is><t>a &amp; &#x42;&#10;\xC3\xA9 \xF0\x9F\x98\x80</t></is></c></row></sheetData>"
            "<extLst><x14ac:ext/></extLst></worksheet>",
        sheet("<sheetData><row><c r=\"B1\">\n  <v/>\n</c><c r=\"D1\"><f>A1</f><v></v></c></row></sheetData>"),
        sheet("<sheetData ><row r = '7' ><c r='XFD7' s=\"1\"/><c r=\"E7\"><v>&lt;</v ></c></row></sheetData>"),
        "<worksheet><sheetData><row r=\"9\"><c r=\"Z9\"><v>2</v></c></row></sheetData></worksheet>\n",
        "<worksheet xmlns=\"urn:other\">" + cells + "</worksheet>",
        "<chartsheet " + kNamespace + "><sheetData><row><c><v>1</v></c></row></sheetData></chartsheet>",
        "<dialogsheet " + kNamespace + "><sheetData><row r=\"3\"><c r=\"B3\"><v>1</v></c></row></sheetData></dialogsheet>",
        "<dialogsheet " + kNamespace + "><sheetPr/><sheetViews/><drawing r:id=\"rId1\" xmlns:r=\"urn:r\"/></dialogsheet>",
        "<macrosheet xmlns=\"http://schemas.microsoft.com/office/excel/2006/main\">" + cells + "</macrosheet>",
        sheet("<sheetData/>"),
    };
    for (const std::string& part : parts) {
        SCOPED_TRACE(part);
        SheetExtent scanned;
        bool isWorksheet = false;
        // The extent is worth comparing only once the scan has answered. A failure here leaves the
        // whole test, so the parts after it are not tried.
        ASSERT_EQ(scan(part, &scanned, &isWorksheet), SheetScan::kMeasured);
        SheetExtent parsed;
        std::string error;
        // The parser is called directly rather than through measureSheet, so the scanner has no
        // say in the reference answer.
        const SheetMeasureResult result =
            measureSheetWithParser(part.data(), static_cast<std::int32_t>(part.size()), &parsed, &error);
        // The scanner reports the kind of root as a flag beside its status, the parser as its
        // result, so the flag is translated first. The parser's error text is printed when the two
        // differ.
        EXPECT_EQ(result, isWorksheet ? SheetMeasureResult::kWorksheet : SheetMeasureResult::kNotAWorksheet) << error;
        EXPECT_EQ(scanned.lastRow, parsed.lastRow);
        EXPECT_EQ(scanned.lastColumn, parsed.lastColumn);
        EXPECT_EQ(scanned.hasCells, parsed.hasCells);
        EXPECT_TRUE(scanned.withoutResult == parsed.withoutResult);
        EXPECT_TRUE(scanned.withStoredResult == parsed.withStoredResult);
    }
}

// Through a window a few steps long the answers are the same: the scanner keeps the names of the open
// elements and the prefixes in scope across refills.
TEST(SheetScanner, AnswersTheSameThroughASmallWindow) {
    // Each row has a plain value in B, a formula with a stored result in C and a formula without
    // one in Z. Row 17 puts the middle cell in K instead, so the stored results do not all stand
    // in one column.
    std::string rows;
    for (int row = 1; row <= 30; ++row) {
        const std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\" x14ac:dyDescent=\"0.25\"><c r=\"B" + r + "\"><v>" + r + "</v></c><c r=\"" +
                (row == 17 ? "K" : "C") + r + "\"><f>B" + r + "</f><v>&lt;" + r + "</v></c><c r=\"Z" + r + "\"><f>1</f></c></row>";
    }
    // The prefix x14ac is declared once on the root and used in every row, up to the thirtieth,
    // while y is declared late, on extLst, and used by its child. The text runs to several
    // thousand bytes, far beyond the windows tried below.
    const std::string part = "<worksheet " + kNamespace + " xmlns:x14ac=\"urn:x\"><sheetData>" + rows +
                             "</sheetData><extLst xmlns:y=\"urn:y\"><y:ext/></extLst></worksheet>";
    // The scan with the default window is checked against fixed figures first, so that the small
    // windows are not compared with a wrong answer. Column Z gives 26 and the 30 formulas without
    // a result, columns C and K together the 30 with one.
    SheetExtent whole;
    bool isWorksheet = false;
    ASSERT_EQ(scan(part, &whole, &isWorksheet), SheetScan::kMeasured);
    EXPECT_EQ(whole.lastRow, 30);
    EXPECT_EQ(whole.lastColumn, 26);  // the formula cells of column Z without a result are fields of the grid
    EXPECT_EQ(whole.withoutResult.count, 30);
    EXPECT_EQ(whole.withStoredResult.count, 30);
    // Two sizes are tried so that the refills can cut the text at different places, inside a tag,
    // a name or a reference.
    for (const SheetWindowSize window : {SheetWindowSize{64, 160}, SheetWindowSize{90, 180}}) {
        SCOPED_TRACE(window.lookahead);
        SheetExtent windowed;
        ASSERT_EQ(scanSheetExtent(part.data(), static_cast<std::int32_t>(part.size()), &windowed, &isWorksheet, window),
                  SheetScan::kMeasured);
        EXPECT_TRUE(isWorksheet);
        EXPECT_EQ(windowed.lastRow, whole.lastRow);
        EXPECT_EQ(windowed.lastColumn, whole.lastColumn);
        EXPECT_EQ(windowed.hasCells, whole.hasCells);
        EXPECT_TRUE(windowed.withoutResult == whole.withoutResult);
        EXPECT_TRUE(windowed.withStoredResult == whole.withStoredResult);
    }
}

TEST(SheetScanner, GivesUpOnWhatItDoesNotFullyUnderstand) {
    // Each part carries the obstacle its title names, and some are well-formed XML while others
    // are broken. The scanner answers kUnsure to both kinds, because telling them apart is left to
    // the parser. In the cases with a rewritten attribute the raw bytes differ from the value:
    // A&#49; means A1 and st&#114; means str, so reading the bytes as they stand would misplace
    // the cell or miss its type.
    const struct {
        const char* title;
        std::string part;
    } cases[] = {
        {"a comment", sheet("<sheetData><!-- x --><row><c><v>1</v></c></row></sheetData>")},
        {"a CDATA section", sheet("<sheetData><row><c><v><![CDATA[1]]></v></c></row></sheetData>")},
        {"a processing instruction", sheet("<?pi x?><sheetData/>")},
        {"a document type", "<!DOCTYPE worksheet [<!ENTITY e \"1\">]>" + sheet("<sheetData/>")},
        {"an entity of its own", sheet("<sheetData><row><c><v>&e;</v></c></row></sheetData>")},
        {"another encoding", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + sheet("<sheetData/>")},
        {"a prefixed root, as Excel writes a macro sheet's",
         "<xm:macrosheet " + kNamespace + " xmlns:xm=\"http://schemas.microsoft.com/office/excel/2006/main\">" +
             "<sheetData><row><c><v>1</v></c></row></sheetData></xm:macrosheet>"},
        {"a prefixed cell", "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                            "<x:sheetData><x:row><x:c><x:v>1</x:v></x:c></x:row></x:sheetData></x:worksheet>"},
        {"a namespace declared below the root", sheet("<sheetData xmlns=\"urn:other\"><row><c><v>1</v></c></row></sheetData>")},
        {"a reference the parser would rewrite", sheet("<sheetData><row r=\"1\"><c r=\"A&#49;\"><v>1</v></c></row></sheetData>")},
        {"a prefixed r", sheet("<sheetData><row><c x:r=\"B1\" xmlns:x=\"urn:x\"><v>1</v></c></row></sheetData>")},
        {"a prefixed v, whose namespace decides whether a string formula stored its result",
         sheet("<sheetData><row><c t=\"str\"><f>1</f><x:v xmlns:x=\"urn:x\"/></c></row></sheetData>")},
        {"a cell type the parser would rewrite", sheet("<sheetData><row><c t=\"st&#114;\"><f>1</f><v/></c></row></sheetData>")},
        {"a repeated attribute", sheet("<sheetData><row><c r=\"A1\" r=\"B1\"><v>1</v></c></row></sheetData>")},
        {"mismatched tags", sheet("<sheetData><row><c r=\"A1\"><v>1</c></row></sheetData>")},
        {"an unclosed element", "<worksheet " + kNamespace + "><sheetData>"},
        {"text after the root", sheet("<sheetData/>") + "x"},
        {"a bare ampersand", sheet("<sheetData><row><c><v>1 & 2</v></c></row></sheetData>")},
        {"a control character", sheet("<sheetData><row><c><v>\x01</v></c></row></sheetData>")},
        {"a disallowed character reference", sheet("<sheetData><row><c><v>&#0;</v></c></row></sheetData>")},
        {"bytes that are not UTF-8", sheet("<sheetData><row><c><v>\xE9</v></c></row></sheetData>")},
        {"an overlong UTF-8 form", sheet("<sheetData><row><c><v>\xC0\xBC</v></c></row></sheetData>")},
        {"a '<' in an attribute", sheet("<sheetData><row><c r=\"<\"><v>1</v></c></row></sheetData>")},
        {"attributes without a blank between", sheet("<sheetData><row><c r=\"A1\"s=\"1\"><v>1</v></c></row></sheetData>")},
        {"']]>' in text", sheet("<sheetData><row><c><v>]]></v></c></row></sheetData>")},
        {"nothing at all", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        SheetExtent extent;
        bool isWorksheet = false;
        // Only the status is checked, as the extent of a scan that gave up is not an answer. A
        // failed expectation does not stop the loop, so one run shows every case that goes wrong.
        EXPECT_EQ(scan(c.part, &extent, &isWorksheet), SheetScan::kUnsure);
    }
}

// This goes through measureSheet, the entry that has to fall back, where the tests above call the
// scanner itself.
TEST(SheetScanner, APartItGivesUpOnIsStillMeasuredByTheParser) {
    // Both the prefixed elements and the comment are among the cases the scanner gives up on
    // above. The prefix is bound to the spreadsheet namespace, so the parser still finds a
    // worksheet, and its single cell C3 gives row 3 and column 3.
    const std::string prefixed = "<x:worksheet xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                 "<x:sheetData><x:row r=\"3\"><x:c r=\"C3\"><!-- kept --><x:v>1</x:v></x:c></x:row>"
                                 "</x:sheetData></x:worksheet>";
    SheetExtent extent;
    std::string error;
    ASSERT_EQ(measureSheet(prefixed.data(), static_cast<std::int32_t>(prefixed.size()), &extent, &error),
              SheetMeasureResult::kWorksheet);
    EXPECT_EQ(extent.lastRow, 3);
    EXPECT_EQ(extent.lastColumn, 3);
}

}  // namespace
