// Cells longer than the 32,767 units one text run of the engines holds (and than the 32,767 characters
// a spreadsheet program lets a cell have, which some writers cut a text to as they save it) reach every
// output whole. The spreadsheet importer hands such a text over in pieces and the export engine
// delivers it in runs, so the cases put a boundary where a cut would hide: in plain text, inside one
// rich-text run, between two runs, and between the two halves of a surrogate pair.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/params/ParamBlockHost.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;
using testsupport::writeBytes;

constexpr std::size_t kLongRun = 40000;
const std::string kPastThePiece(kLongRun, 'x');
const std::string kGrinningFace = "\xF0\x9F\x98\x80";  // U+1F600, two UTF-16 units

// One long cell, the runs of its text in order; each run after the first is italic, and its row's
// other cell says "after" with the row's number. Every text starts with "R<row>:" and ends with ":END",
// so where it stands and whether all of it came through can be told.
struct LongCell {
    const char* what;
    std::vector<std::string> runs;
    bool shared;  // a workbook's cell names it as a shared string; else it is an inline string
};

std::vector<LongCell> longCells() {
    // The importer's first piece ends one unit short of the run buffer: its last unit is the pair's first.
    const std::string beforePair(static_cast<std::size_t>(kTaskTextBufferUnits) - 2 - std::string("R5:").size(), 'x');
    return {
        {"plain", {kPastThePiece}, false},
        {"a rich-text run longer than a piece", {"yyyyy", kPastThePiece}, false},
        {"shared", {kPastThePiece}, true},
        {"shared rich text of two long runs", {std::string(kLongRun / 2, 'y'), std::string(kLongRun / 2, 'z')}, true},
        {"a surrogate pair across the pieces", {beforePair + kGrinningFace + std::string(7000, 'x')}, false},
    };
}

// The runs with the row's marks around them: the first carries "R<row>:", the last ":END".
std::vector<std::string> markedRuns(std::size_t row, const LongCell& cell) {
    std::vector<std::string> runs = cell.runs;
    runs.front() = "R" + std::to_string(row) + ":" + runs.front();
    runs.back() += ":END";
    return runs;
}

// The whole text of the row's long cell, as a reader sees it.
std::string cellText(std::size_t row, const LongCell& cell) {
    std::string text;
    for (const std::string& run : markedRuns(row, cell)) text += run;
    return text;
}

std::string spreadsheetRuns(const std::vector<std::string>& runs) {
    if (runs.size() == 1) return "<t>" + runs.front() + "</t>";
    std::string xml;
    for (std::size_t k = 0; k < runs.size(); ++k)
        xml += std::string("<r>") + (k > 0 ? "<rPr><i/></rPr>" : "") + "<t>" + runs[k] + "</t></r>";
    return xml;
}

std::map<std::string, std::string> longCellWorkbook(const std::vector<LongCell>& cells) {
    std::string rows;
    std::string strings;
    int stringCount = 0;
    for (std::size_t k = 0; k < cells.size(); ++k) {
        const std::string row = std::to_string(k + 1);
        const std::string text = spreadsheetRuns(markedRuns(k + 1, cells[k]));
        const std::string longCell = cells[k].shared ? "<c r=\"A" + row + "\" t=\"s\"><v>" + std::to_string(stringCount++) + "</v></c>"
                                                     : "<c r=\"A" + row + "\" t=\"inlineStr\"><is>" + text + "</is></c>";
        if (cells[k].shared) strings += "<si>" + text + "</si>";
        rows += "<row r=\"" + row + "\">" + longCell + "<c r=\"B" + row + "\" t=\"inlineStr\"><is><t>after" + row +
                "</t></is></c></row>";
    }
    auto parts = apptest::authored::workbook({{"Long", "worksheet", apptest::authored::worksheet(rows)}});
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + strings + "</sst>";
    parts["xl/_rels/workbook.xml.rels"] = apptest::authored::relationships(
        apptest::authored::relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
        apptest::authored::relationship("rId2", "sharedStrings", "sharedStrings.xml"));
    return parts;
}

// A table of one row per cell, the long text in the first column, in the word-processing vocabulary both
// document formats share.
std::string wordTable(const std::vector<LongCell>& cells) {
    std::string table = "<w:tbl><w:tblGrid><w:gridCol w:w=\"4000\"/><w:gridCol w:w=\"4000\"/></w:tblGrid>";
    for (std::size_t k = 0; k < cells.size(); ++k) {
        std::string runs;
        const std::vector<std::string> marked = markedRuns(k + 1, cells[k]);
        for (std::size_t r = 0; r < marked.size(); ++r)
            runs += std::string("<w:r>") + (r > 0 ? "<w:rPr><w:i/></w:rPr>" : "") + "<w:t>" + marked[r] + "</w:t></w:r>";
        table += "<w:tr><w:tc><w:p>" + runs + "</w:p></w:tc><w:tc><w:p><w:r><w:t>after" + std::to_string(k + 1) +
                 "</w:t></w:r></w:p></w:tc></w:tr>";
    }
    return table + "</w:tbl><w:p/>";
}

// "" when the output holds the whole text with the row's "after" behind it; else what came through.
std::string wholeOrWhatCame(const std::string& output, std::size_t row, const std::string& text) {
    const std::size_t at = output.find("R" + std::to_string(row) + ":");
    if (at == std::string::npos) return "the text is missing";
    std::size_t same = 0;
    while (same < text.size() && at + same < output.size() && output[at + same] == text[same]) ++same;
    if (same < text.size()) return "only " + std::to_string(same) + " of its " + std::to_string(text.size()) + " bytes came through";
    const std::size_t after = output.find("after" + std::to_string(row), at + same);
    if (after == std::string::npos || after - (at + same) > 8) return "its row's other cell does not follow it";
    return "";
}

class LongCellRunTest : public apptest::ProgramRunTest {};

// Each format converts, in a folder of its own, a workbook holding every long cell and the documents
// that take it holding the first two; the text writer's code page has no place for the pair, which it
// leaves out alone.
TEST_F(LongCellRunTest, ACellLongerThanARunReachesEveryOutputWhole) {
    const std::vector<LongCell> cells = longCells();
    const std::vector<LongCell> documentCells(cells.begin(), cells.begin() + 2);
    const std::string word2003 = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><w:wordDocument "
                                 "xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" +
                                 wordTable(documentCells) + "</w:body></w:wordDocument>";
    const struct {
        const char* exporter;
        bool documentsToo;
    } formats[] = {{"CSV", false}, {"Text", true}, {"Unicode", true}};
    for (const auto& format : formats) {
        SCOPED_TRACE(format.exporter);
        const std::string exporter = format.exporter;
        const std::string folder = exporter + "/";
        std::filesystem::create_directories(temporary.file(folder));
        ASSERT_TRUE(apptest::authored::writePackage(temporary.file(folder + "book.xlsx"), longCellWorkbook(cells)));
        std::vector<std::string> inputs = {folder + "book.xlsx"};
        std::vector<std::string> outputs = {exporter == "CSV" ? "book.csv" : "book.txt"};
        if (format.documentsToo) {
            ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(folder + "document.docx"), wordTable(documentCells), ""));
            ASSERT_TRUE(writeBytes(temporary.file(folder + "word2003.xml"), word2003));
            inputs.insert(inputs.end(), {folder + "document.docx", folder + "word2003.xml"});
            outputs.insert(outputs.end(), {"document.txt", "word2003.txt"});
        }
        // CSV is the workbooks' default and no documents' format.
        if (exporter == "CSV") convertDocumentsTo("RTF");
        else convertDocumentsTo(format.exporter, 0, 0, Families::documentsAndWorkbooks);
        const RunResult result = run(inputs);
        EXPECT_EQ(result.status, 0) << result.errors;
        for (const std::string& name : outputs) {
            SCOPED_TRACE(name);
            const std::string bytes = readBytes(temporary.file(folder + name));
            const std::string output = exporter == "Unicode" ? apptest::unicodeText(bytes) : bytes;
            const bool workbook = name.starts_with("book");
            for (std::size_t k = 0; k < (workbook ? cells : documentCells).size(); ++k) {
                SCOPED_TRACE(cells[k].what);
                std::string text = cellText(k + 1, cells[k]);
                if (exporter == "Text") {
                    const std::size_t pair = text.find(kGrinningFace);
                    if (pair != std::string::npos) text.erase(pair, kGrinningFace.size());
                }
                EXPECT_EQ(wholeOrWhatCame(output, k + 1, text), "");
            }
        }
    }
}

}  // namespace
