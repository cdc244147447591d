// Text boxes whose shapes repeat their ids or have none (TextBoxDocuments.h), converted by the program to
// RTF and read back by LibreOffice as flat ODF: every box is a frame of its own holding its own text, a box
// inside a box inside the outer one's frame.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/oracle/OfficeReadBack.h"
#include "tests/support/TextBoxDocuments.h"

namespace {

using textboxdocs::Case;

std::string stemOf(std::size_t index) { return "boxes" + std::to_string(index); }

class TextBoxOwnTextOracleTest : public apptest::ReadBackSuite<TextBoxOwnTextOracleTest> {
protected:
    static double evaluate(std::size_t index, const std::string& expression) {
        return shared->documents.at(stemOf(index))->evaluate(expression);
    }

private:
    void prepare(apptest::OfficeReadBack& readBack) override {
        const std::vector<Case>& cases = textboxdocs::cases();
        std::vector<std::string> documents;
        std::vector<std::string> stems;
        for (std::size_t i = 0; i < cases.size(); ++i) {
            const bool docx = cases[i].format == textboxdocs::Format::docx;
            const std::string name = stemOf(i) + (docx ? ".docx" : ".xml");
            const bool written =
                docx ? apptest::authored::writePackage(temporary.file(name), textboxdocs::docxParts(cases[i].body))
                     : testsupport::writeBytes(temporary.file(name), textboxdocs::word2003Document(cases[i].body));
            if (!written) {
                readBack.problem = name + " could not be written";
                return;
            }
            documents.push_back(name);
            stems.push_back(stemOf(i));
        }
        const std::vector<std::string> rtfFiles = convertToRtfInto(documents, stems, readBack.folder, readBack.problem);
        if (!rtfFiles.empty()) readBack.read(rtfFiles, stems);
    }
};

TEST_F(TextBoxOwnTextOracleTest, EveryBoxIsAFrameWithItsOwnText) {
    const std::vector<Case>& cases = textboxdocs::cases();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        EXPECT_EQ(evaluate(i, "count(//draw:frame[draw:text-box])"), static_cast<double>(c.boxWords.size()));
        for (const std::string& word : c.boxWords) {
            // The paragraph of a box that holds the word itself, not through a box inside it.
            EXPECT_EQ(evaluate(i, "count(//draw:text-box/text:p[contains(., '" + word + "')][not(.//draw:frame[contains(., '" +
                                      word + "')])])"),
                      1)
                << word;
        }
    }
}

}  // namespace
