// A word of every script in every place and every wrapper of a .docx and of a Word 2003 document
// (ScriptMatrixDocuments.h), through the whole program to each output a document has. Each word comes
// out once, in its place's order. In the RTF a word in a link or HYPERLINK field stands in that field's
// result and a plain word in none. The text writers hold the main text only (body, table cells, text
// boxes), never a note, header or comment: UTF-16 text every word of it, plain text the words its code
// page writes (the others lose their letters there, as the writer says in its warning).
#include <cstddef>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/ScriptMatrixDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/CodePageText.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RtfFieldText.h"
#include "tests/support/TextOccurrences.h"

namespace {

namespace scriptmatrix = apptest::scriptmatrix;
using testsupport::RtfFieldText;

struct MatrixInput {
    scriptmatrix::Format format;
    const char* stem;
    const char* extension;
    const char* language;      // the one language the document names
    const char* textCodePage;  // the code page of that language, as iconv names it: plain text's
};
// Each names a language of a code page of its own, so that plain text holds a script besides Latin.
const MatrixInput kMatrixInputs[] = {{scriptmatrix::Format::docx, "scripts-docx", ".docx", "ru-RU", "CP1251"},
                                     {scriptmatrix::Format::word2003, "scripts-2003", ".xml", "el-GR", "CP1253"}};

enum class MatrixWriter { rtf, text, unicodeText };
struct MatrixOutput {
    const char* exporter;  // the "Convert to" preference
    const char* extension;
    MatrixWriter writer;
};
void PrintTo(const MatrixOutput& output, std::ostream* stream) { *stream << output.exporter; }

bool isMainTextPlace(scriptmatrix::Place place) {
    return place == scriptmatrix::Place::body || place == scriptmatrix::Place::tableCell ||
           place == scriptmatrix::Place::textBox;
}

// What an output shows of a document: its text in UTF-8 and, for the RTF, where its links' results are.
struct MatrixShownText {
    std::string text;
    std::optional<RtfFieldText> fields;
};

MatrixShownText shownMatrixText(const MatrixOutput& output, const MatrixInput& input, const std::string& bytes) {
    switch (output.writer) {
        case MatrixWriter::rtf: {
            RtfFieldText fields(bytes);
            std::string text = fields.text();
            return {std::move(text), std::move(fields)};
        }
        case MatrixWriter::text: return {testsupport::codePageToUtf8(bytes, input.textCodePage), std::nullopt};
        case MatrixWriter::unicodeText: return {apptest::unicodeText(bytes), std::nullopt};
    }
    return {};
}

// How many times the output must show the cell's word: once in a place it holds, never in one it leaves
// out; nullopt where plain text's code page cannot write the word, which then loses letters.
std::optional<std::size_t> expectedMarkerCount(const MatrixOutput& output, const MatrixInput& input,
                                               const scriptmatrix::Cell& cell) {
    if (output.writer != MatrixWriter::rtf && !isMainTextPlace(cell.place)) return 0;
    if (output.writer == MatrixWriter::text && !testsupport::codePageWrites(cell.word, input.textCodePage))
        return std::nullopt;
    return 1;
}

// Where a word shown once stands against the links: a wrapped word in its link's result, a plain one
// outside every link. Empty when it stands right.
std::string markerLinkFault(const RtfFieldText& fields, const scriptmatrix::Cell& cell, std::size_t at) {
    const RtfFieldText::LinkPlacement placement = fields.linkPlacement(at, cell.word.size());
    if (cell.wrapper == scriptmatrix::Wrapper::plainRun)
        return placement == RtfFieldText::LinkPlacement::outside ? "" : "inside a link's result";
    if (placement == RtfFieldText::LinkPlacement::inside) return "";
    return placement == RtfFieldText::LinkPlacement::partly ? "partly outside its link's result"
                                                            : "outside its link's result";
}

// A line for each cell the output shows wrongly: its script, place and wrapper, its word, and what is wrong.
std::vector<std::string> markerFaults(const MatrixOutput& output, const MatrixInput& input,
                                      const MatrixShownText& shown) {
    std::vector<std::string> faults;
    std::optional<scriptmatrix::Place> place;
    std::size_t previousAt = 0;
    for (const scriptmatrix::Cell& cell : scriptmatrix::cells()) {
        if (cell.place != place) {
            place = cell.place;
            previousAt = 0;
        }
        const std::optional<std::size_t> expected = expectedMarkerCount(output, input, cell);
        if (!expected) continue;
        const std::size_t count = testsupport::occurrences(shown.text, cell.word);
        std::string fault;
        if (count != *expected) {
            fault = count == 0 ? "missing"
                               : "shown " + std::to_string(count) +
                                     (*expected == 0 ? " times in a place this output leaves out" : " times");
        } else if (count == 1) {
            const std::size_t at = shown.text.find(cell.word);
            if (at < previousAt)
                fault = "out of order: before the word of a cell written before it";
            else if (shown.fields)
                fault = markerLinkFault(*shown.fields, cell, at);
            previousAt = at;
        }
        if (!fault.empty()) {
            faults.push_back(std::string(scriptmatrix::scripts()[cell.script].name) + " \xC3\x97 " +
                             scriptmatrix::placeName(cell.place) + " \xC3\x97 " +
                             scriptmatrix::wrapperName(input.format, cell.wrapper) + " (" + cell.word + "): " + fault);
        }
    }
    return faults;
}

class ScriptMatrixRunTest : public apptest::ProgramRunTest, public ::testing::WithParamInterface<MatrixOutput> {
protected:
    void SetUp() override {
        for (const MatrixInput& input : kMatrixInputs) {
            const std::string path = temporary.file(std::string(input.stem) + input.extension);
            if (input.format == scriptmatrix::Format::docx)
                ASSERT_TRUE(scriptmatrix::writeDocx(path, input.language));
            else
                ASSERT_TRUE(testsupport::writeBytes(path, scriptmatrix::word2003Document(input.language)));
        }
    }
};

TEST_P(ScriptMatrixRunTest, EveryWordOfEveryScriptComesOutOnceInItsPlaceAndLink) {
    const MatrixOutput& output = GetParam();
    convertDocumentsTo(output.exporter);
    std::vector<std::string> arguments;
    for (const MatrixInput& input : kMatrixInputs) arguments.push_back(std::string(input.stem) + input.extension);
    const apptest::RunResult result = run(arguments);
    ASSERT_EQ(result.status, 0) << result.errors;

    for (const MatrixInput& input : kMatrixInputs) {
        const std::string path = temporary.file(std::string(input.stem) + output.extension);
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        const std::vector<std::string> faults =
            markerFaults(output, input, shownMatrixText(output, input, testsupport::readBytes(path)));
        std::string lines;
        for (const std::string& fault : faults) lines += "\n  " + fault;
        EXPECT_TRUE(faults.empty()) << input.stem << input.extension << " to " << output.exporter << ": "
                                    << faults.size() << " of the matrix's " << scriptmatrix::cells().size()
                                    << " cells are wrong:" << lines;
    }
}

INSTANTIATE_TEST_SUITE_P(Outputs, ScriptMatrixRunTest,
                         ::testing::Values(MatrixOutput{"RTF", ".rtf", MatrixWriter::rtf},
                                           MatrixOutput{"Text", ".txt", MatrixWriter::text},
                                           MatrixOutput{"Unicode", ".txt", MatrixWriter::unicodeText}),
                         [](const ::testing::TestParamInfo<MatrixOutput>& param) {
                             return std::string(param.param.exporter);
                         });

}  // namespace
