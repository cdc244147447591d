// A cell's characters reach the CSV, plain-text and UTF-16 text outputs of a workbook as written: a tab
// or a line end inside a cell stays inside it, whatever kind of cell holds it (inline, shared, Excel's
// escapes, rich text with the tab at a run's boundary, a cell longer than a run of the engines with tabs
// where its pieces meet), and the rows around such cells keep their shape. CSV quotes every field; the
// two text outputs are tab-separated and quote a cell that holds a tab, a quote or a line end. Every other
// control character of a cell reaches every output as written.
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/params/ParamBlockHost.h"
#include "tests/support/CellEscapes.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace cellcharactersrun {
namespace {

using apptest::RunResult;
using testsupport::readBytes;

// The pieces a long cell is handed over in hold this many units: the long cell's tabs stand at the end of
// its first piece and at the start of its second.
constexpr std::size_t kCellPieceUnits = static_cast<std::size_t>(kTaskTextBufferUnits) - 1;

std::string longCellWithTabs() {
    return std::string(kCellPieceUnits - 1, 'a') + "\t\t" + std::string(kCellPieceUnits, 'b') + "\tend";
}

std::string inlineCell(const std::string& reference, const std::string& text) {
    return "<c r=\"" + reference + "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">" + text + "</t></is></c>";
}

// The workbook of the cases, in one sheet: a row of plain cells around "Hello⏎World⇥!" inline; the same
// shared, and escaped; a rich text whose tab ends its first run, a cell of a tab only, and a tab beside
// quotes; a plain row; and a long cell beside a plain one, its row's third cell empty.
std::map<std::string, std::string> cellCharactersWorkbook() {
    const std::string rows =
        "<row r=\"1\">" + inlineCell("A1", "before") + inlineCell("B1", "Hello\nWorld\t!") + inlineCell("C1", "after") +
        "</row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c><c r=\"C2\"><v>3</v></c></row>"
        "<row r=\"3\"><c r=\"A3\" t=\"inlineStr\"><is><r><t xml:space=\"preserve\">x\t</t></r><r><rPr><b/></rPr>"
        "<t>y</t></r></is></c>" + inlineCell("B3", "\t") + inlineCell("C3", "say &quot;hi&quot;\tthere") + "</row>"
        "<row r=\"4\">" + inlineCell("A4", "plain") + "<c r=\"B4\"><v>42</v></c>" + inlineCell("C4", "end") + "</row>"
        "<row r=\"5\">" + inlineCell("A5", longCellWithTabs()) + inlineCell("B5", "after5") + "</row>";
    auto parts = apptest::authored::workbook({{"Cells", "worksheet", apptest::authored::worksheet(rows)}});
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<si><t xml:space=\"preserve\">Hello\nWorld\t!</t></si>"
                                    "<si><t>Hello_x000A_World_x0009_!</t></si></sst>";
    parts["xl/_rels/workbook.xml.rels"] = apptest::authored::relationships(
        apptest::authored::relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
        apptest::authored::relationship("rId2", "sharedStrings", "sharedStrings.xml"));
    return parts;
}

const std::string kCsv =
    "\"before\",\"Hello\nWorld\t!\",\"after\"\r\n"
    "\"Hello\nWorld\t!\",\"Hello\nWorld\t!\",\"3\"\r\n"
    "\"x\ty\",\"\t\",\"say \"\"hi\"\"\tthere\"\r\n"
    "\"plain\",\"42\",\"end\"\r\n"
    "\"" + longCellWithTabs() + "\",\"after5\",\"\"\r\n";

// Plain text and UTF-16 text alike.
const std::string kTabSeparated =
    "before\t\"Hello\nWorld\t!\"\tafter\r\n"
    "\"Hello\nWorld\t!\"\t\"Hello\nWorld\t!\"\t3\r\n"
    "\"x\ty\"\t\"\t\"\t\"say \"\"hi\"\"\tthere\"\r\n"
    "plain\t42\tend\r\n"
    "\"" + longCellWithTabs() + "\"\tafter5\t\r\n";

// The first line where two texts part, for a message that a long cell does not flood.
std::string firstDifference(const std::string& actual, const std::string& expected) {
    std::size_t at = 0;
    while (at < actual.size() && at < expected.size() && actual[at] == expected[at]) ++at;
    if (at == actual.size() && at == expected.size()) return "";
    const std::size_t from = at < 40 ? 0 : at - 40;
    return "byte " + std::to_string(at) + ": got \"" + actual.substr(from, 80) + "\", expected \"" +
           expected.substr(from, 80) + "\"";
}

class CellCharactersRunTest : public apptest::ProgramRunTest {
protected:
    // The workbook converted to CSV, to plain text and to UTF-16 text, each in a folder of its own: status
    // 0, nothing told left out, and each output as expected (the UTF-16 one after its byte order mark).
    void expectInEveryOutput(const std::map<std::string, std::string>& workbook, const std::string& csv,
                             const std::string& tabSeparated) {
        const struct {
            const char* exporter;
            const char* output;
            const std::string& expected;
        } formats[] = {{"CSV", "book.csv", csv}, {"Text", "book.txt", tabSeparated}, {"Unicode", "book.txt", tabSeparated}};
        for (const auto& format : formats) {
            SCOPED_TRACE(format.exporter);
            const std::string exporter = format.exporter;
            const std::string folder = exporter + "/";
            std::filesystem::create_directories(temporary.file(folder));
            ASSERT_TRUE(apptest::authored::writePackage(temporary.file(folder + "book.xlsx"), workbook));
            // CSV is the workbooks' default.
            if (exporter == "CSV") convertDocumentsTo("RTF");
            else convertDocumentsTo(format.exporter, 0, 0, Families::documentsAndWorkbooks);
            const RunResult result = run({folder + "book.xlsx"});
            EXPECT_EQ(result.status, 0) << result.errors;
            EXPECT_EQ(result.errors.find("left out"), std::string::npos) << result.errors;
            const std::string bytes = readBytes(temporary.file(folder + format.output));
            const bool unicode = exporter == "Unicode";
            if (unicode) {
                ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
            }
            const std::string output = unicode ? apptest::unicodeText(bytes) : bytes;
            EXPECT_EQ(firstDifference(output, format.expected), "");
        }
    }
};

TEST_F(CellCharactersRunTest, TabsQuotesAndLineEndsStayInsideTheirCellsInEveryOutput) {
    expectInEveryOutput(cellCharactersWorkbook(), kCsv, kTabSeparated);
}

// Every control character of a cell (Excel writes them as "_x000B_"; a line break pasted into a cell from
// a word processor is a vertical tab) reaches each output as written, inline, shared and in a rich text's
// runs: CSV and plain text as its byte, UTF-16 text as its unit. A line end (CR alone too) is a bare LF and
// a tab a tab, as above; the others ask for no quotes of their own, and no row loses its shape.
TEST_F(CellCharactersRunTest, EveryControlCharacterOfACellReachesEveryOutputAsWritten) {
    std::u16string controls;
    for (char16_t unit = 1; unit <= 31; ++unit) controls += unit;
    std::string shown;
    for (const char16_t unit : controls) shown += unit == u'\r' ? '\n' : static_cast<char>(unit);
    const std::string cell = "a" + testsupport::cellEscapesOf(controls) + "b";
    const std::string rows =
        "<row r=\"1\">" + inlineCell("A1", cell) + "<c r=\"B1\" t=\"s\"><v>0</v></c>" + inlineCell("C1", "end") +
        "</row><row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><r><t>x_x000B_</t></r><r><rPr><b/></rPr>"
        "<t>_x000C_y</t></r></is></c>" + inlineCell("B2", "_x000B_") + inlineCell("C2", "plain") + "</row>";
    auto parts = apptest::authored::workbook({{"Cells", "worksheet", apptest::authored::worksheet(rows)}});
    parts["xl/sharedStrings.xml"] = "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                                    "<si><t>" + cell + "</t></si></sst>";
    parts["xl/_rels/workbook.xml.rels"] = apptest::authored::relationships(
        apptest::authored::relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
        apptest::authored::relationship("rId2", "sharedStrings", "sharedStrings.xml"));
    const std::string quoted = "\"a" + shown + "b\"";
    const std::string csv = quoted + "," + quoted + ",\"end\"\r\n\"x\x0B\x0Cy\",\"\x0B\",\"plain\"\r\n";
    const std::string tabSeparated = quoted + "\t" + quoted + "\tend\r\nx\x0B\x0Cy\t\x0B\tplain\r\n";
    expectInEveryOutput(parts, csv, tabSeparated);
}

}  // namespace
}  // namespace cellcharactersrun
