// Tables nested in table cells through the program, in a .docx and in Word 2003 XML: as deep as the
// writers follow, every table converts as a table and nothing is said; deeper, the tables past the limit
// become paragraphs of the deepest cell held, and the file converts with status 0 and one warning that
// says so, on standard error, in the log and in the summary. Every cell's text reaches the RTF and the
// plain text either way.
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "model/story/TableNesting.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;

// Tables `levels` deep: at each level a cell holds "L<n>", the next table and "after<n>", and a second cell
// "side<n>"; the innermost table holds "L<levels>" alone.
std::string nestedTables(int levels) {
    using apptest::authored::paragraph;
    std::string table = "<w:tbl><w:tr><w:tc>" + paragraph("L" + std::to_string(levels)) + "</w:tc></w:tr></w:tbl>";
    for (int level = levels - 1; level >= 1; --level) {
        const std::string n = std::to_string(level);
        table = "<w:tbl><w:tr><w:tc>" + paragraph("L" + n) + table + paragraph("after" + n) + "</w:tc><w:tc>" +
                paragraph("side" + n) + "</w:tc></w:tr></w:tbl>";
    }
    return paragraph("Before") + table + paragraph("After");
}

std::string word2003Document(const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
           "<?mso-application progid=\"Word.Document\"?>"
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" +
           body + "</w:body></w:wordDocument>";
}

// The cells' words the text holds ("L12", "after3", "side7", ...).
std::set<std::string> cellWords(const std::string& text) {
    static const std::regex word("(L|after|side)[0-9]+");
    std::set<std::string> words;
    for (auto match = std::sregex_iterator(text.begin(), text.end(), word); match != std::sregex_iterator(); ++match)
        words.insert(match->str());
    return words;
}

std::set<std::string> cellWordsOf(int levels) {
    std::set<std::string> words{"L" + std::to_string(levels)};
    for (int level = 1; level < levels; ++level) {
        for (const char* word : {"L", "after", "side"}) words.insert(word + std::to_string(level));
    }
    return words;
}

class NestedTablesRunTest : public apptest::ProgramRunTest {};

TEST_F(NestedTablesRunTest, TablesPastTheLimitKeepTheirTextWithAWarning) {
    const std::string warning = "was converted, but tables nested more than " + std::to_string(kMaxTableNesting) +
                                " deep were kept as paragraphs of the table cell " + std::to_string(kMaxTableNesting) +
                                " deep that holds them; the text is whole";
    const int depths[] = {kMaxTableNesting, kMaxTableNesting + 1, kMaxTableNesting + 7};
    std::vector<std::string> files;
    for (const int levels : depths) {
        const std::string stem = "nested" + std::to_string(levels);
        ASSERT_TRUE(apptest::authored::writeDocx(temporary.file(stem + ".docx"), nestedTables(levels), ""));
        ASSERT_TRUE(testsupport::writeBytes(temporary.file(stem + "-2003.xml"), word2003Document(nestedTables(levels))));
        files.push_back(stem + ".docx");
        files.push_back(stem + "-2003.xml");
    }
    for (const auto& [exporter, extension] : {std::pair{"RTF", ".rtf"}, std::pair{"Text", ".txt"}}) {
        SCOPED_TRACE(exporter);
        convertDocumentsTo(exporter, kLogInDefaultFolder, kNotifyShowSummary);
        std::filesystem::remove_all(home() + "Documents/Vostrandimeko logs");
        const RunResult result = run(files);
        ASSERT_EQ(result.status, 0) << result.errors;
        const std::string log = logText();
        for (const int levels : depths) {
            for (const std::string& name : {"nested" + std::to_string(levels) + ".docx",
                                           "nested" + std::to_string(levels) + "-2003.xml"}) {
                SCOPED_TRACE(name);
                const std::string output = readBytes(temporary.file(std::filesystem::path(name).stem().string() + extension));
                EXPECT_EQ(cellWords(output), cellWordsOf(levels));
                const std::string told = "The file '" + name + "' " + warning + ".";
                const std::size_t at = result.errors.find(told);
                if (levels > kMaxTableNesting) {
                    ASSERT_NE(at, std::string::npos) << result.errors;
                    EXPECT_EQ(result.errors.find(told, at + 1), std::string::npos) << "told once: " << result.errors;
                    EXPECT_NE(result.output.find("\u2022 " + told), std::string::npos) << result.output;
                    EXPECT_NE(log.find("# The file '" + name + "' " + warning + "\r\n"), std::string::npos) << log;
                } else {
                    EXPECT_EQ(result.errors.find("'" + name + "' was converted, but"), std::string::npos) << result.errors;
                }
            }
        }
        EXPECT_NE(result.output.find("4 files were converted with a warning:"), std::string::npos) << result.output;
    }
}

}  // namespace
