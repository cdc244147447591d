// Text boxes whose shapes repeat their ids or have none (TextBoxDocuments.h), through the program: the
// RTF holds every box with its own text in its shape, and the UTF-16 and plain texts every box's text
// once, after the text before its anchor; none shows another box's text, none is lost.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/TextOutputs.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TextBoxDocuments.h"
#include "tests/support/TextOccurrences.h"

namespace {

using testsupport::readBytes;
using textboxdocs::Case;

std::string stemOf(std::size_t index) { return "boxes" + std::to_string(index); }

// The box word that comes first after each shape's text opens, in the order of the shapes' texts.
std::vector<std::string> firstWordInEachShapeText(const std::string& rtf, const std::vector<std::string>& words) {
    std::vector<std::string> found;
    for (std::size_t at = rtf.find("{\\shptxt "); at != std::string::npos; at = rtf.find("{\\shptxt ", at + 1)) {
        std::size_t nearest = std::string::npos;
        std::string first = "(none)";
        for (const std::string& word : words) {
            const std::size_t wordAt = rtf.find(word, at);
            if (wordAt < nearest) {
                nearest = wordAt;
                first = word;
            }
        }
        found.push_back(first);
    }
    return found;
}

class TextBoxDocumentsTest : public apptest::ProgramRunTest {
protected:
    void SetUp() override {
        const std::vector<Case>& cases = textboxdocs::cases();
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const Case& c = cases[i];
            if (c.format == textboxdocs::Format::docx) {
                ASSERT_TRUE(apptest::authored::writePackage(temporary.file(stemOf(i) + ".docx"), textboxdocs::docxParts(c.body)));
                files.push_back(stemOf(i) + ".docx");
            } else {
                ASSERT_TRUE(testsupport::writeBytes(temporary.file(stemOf(i) + ".xml"), textboxdocs::word2003Document(c.body)));
                files.push_back(stemOf(i) + ".xml");
            }
        }
    }
    // Converts every case with the exporter; answers each case's output, in the cases' order.
    std::vector<std::string> convertAll(const char* exporter, const char* extension) {
        convertDocumentsTo(exporter);
        const apptest::RunResult result = run(files);
        EXPECT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(result.errors.find("warning"), std::string::npos) << result.errors;
        std::vector<std::string> outputs;
        for (std::size_t i = 0; i < files.size(); ++i) {
            const std::string output = temporary.file(stemOf(i) + extension);
            outputs.push_back(readBytes(output));
            std::filesystem::remove(output);
        }
        return outputs;
    }
    std::vector<std::string> files;
};

TEST_F(TextBoxDocumentsTest, EachBoxKeepsItsOwnTextInEveryWriter) {
    const std::vector<Case>& cases = textboxdocs::cases();
    const std::vector<std::string> unicode = convertAll("Unicode", ".txt");
    const std::vector<std::string> rtf = convertAll("RTF", ".rtf");
    const std::vector<std::string> text = convertAll("Text", ".txt");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(apptest::textLines(apptest::unicodeText(unicode[i])), c.lines) << apptest::unicodeText(unicode[i]);
        EXPECT_EQ(firstWordInEachShapeText(rtf[i], c.boxWords), c.boxWords) << rtf[i];
        for (const std::string& word : c.boxWords) {
            EXPECT_EQ(testsupport::occurrences(rtf[i], word), 1u) << word << " in the RTF";
            EXPECT_EQ(testsupport::occurrences(text[i], word), 1u) << word << " in the plain text";
        }
    }
}

}  // namespace
