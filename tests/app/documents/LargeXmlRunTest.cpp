// Documents through the program whose XML passes the parser library's 10,000,000-byte limits: a Word 2003
// document with one long text node in CR LF lines, a .docx with a long run and two long attributes, a
// workbook with a long shared string, all converted whole; documents that use an entity, refused with a
// reason that names the entity (and the part), and ones that only declare one, converted; a part of an
// unpacked workbook and a Word 2003 document past the size cap, refused from their sizes with the figures.
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;
using testsupport::writeBytes;
using Parts = std::map<std::string, std::string>;

constexpr std::size_t kPastTheLibraryLimit = 10'500'000;

// Words in lines of about 70 characters, each line ended by lineEnd, until the text has `bytes` bytes.
std::string longText(std::size_t bytes, const char* lineEnd) {
    const std::string line = "The quick brown fox jumps over the lazy dog and runs on and on and on" + std::string(lineEnd);
    std::string text;
    text.reserve(bytes + line.size());
    while (text.size() < bytes) text += line;
    return text + "END-OF-TEXT";
}

std::string word2003(const std::string& doctype, const std::string& body) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n" + doctype +
           "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\"><w:body>" + body +
           "</w:body></w:wordDocument>";
}

std::string word2003Paragraph(const std::string& text) {
    return "<w:p><w:r><w:t>" + text + "</w:t></w:r></w:p>";
}

const char* const kRelationshipsNamespace = "http://schemas.openxmlformats.org/package/2006/relationships";
const char* const kTypes = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A workbook of one sheet whose cell A1 holds shared string 0.
Parts workbook(const std::string& sharedString) {
    const std::string sheetNamespace = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    return {
        {"_rels/.rels", std::string("<Relationships xmlns=\"") + kRelationshipsNamespace + "\"><Relationship Id=\"rId1\" Type=\"" +
                            kTypes + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook xmlns=\"" + sheetNamespace +
                                "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                "<sheets><sheet name=\"Data\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", std::string("<Relationships xmlns=\"") + kRelationshipsNamespace +
                                           "\"><Relationship Id=\"rId1\" Type=\"" + kTypes +
                                           "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
                                           kTypes + "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>"},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + sheetNamespace +
                                         "\"><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row></sheetData>"
                                         "</worksheet>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + sheetNamespace + "\"><si><t>" + sharedString + "</t></si></sst>"},
    };
}

class LargeXmlRunTest : public apptest::ProgramRunTest {
protected:
    void writePackage(const std::string& name, const Parts& parts) {
        ASSERT_TRUE(apptest::authored::writePackage(temporary.file(name), parts));
    }
    // The converted text with its line ends and RTF's own line breaks taken out, for finding a long text.
    std::string flatOutput(const std::string& name) {
        std::string text = readBytes(temporary.file(name));
        std::erase(text, '\r');
        std::erase(text, '\n');
        return text;
    }
};

// Each document converts whole: its last words reach the output.
TEST_F(LargeXmlRunTest, TextPastTheLibraryLimitsConverts) {
    ASSERT_TRUE(writeBytes(temporary.file("crlf.xml"),
                           word2003("", word2003Paragraph(longText(kPastTheLibraryLimit, "\r\n")))));
    const std::string eightMebibytes(std::size_t{8} << 20, 'a');
    // Attributes the importer does not read, at the very end of the main part.
    const std::string attributes = "<w:p><w:r><w:t>tail</w:t></w:r></w:p><w:sectPr one=\"" + eightMebibytes +
                                   "\" two=\"" + eightMebibytes + "\"/>";
    ASSERT_TRUE(apptest::authored::writeDocx(
        temporary.file("long.docx"),
        "<w:p><w:r><w:t>" + longText(kPastTheLibraryLimit, " ") + "</w:t></w:r></w:p>" + attributes, ""));
    writePackage("long.xlsx", workbook(longText(kPastTheLibraryLimit, " ")));
    convertDocumentsTo("Text");
    const RunResult result = run({"crlf.xml", "long.docx", "long.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    const std::size_t inLines = testsupport::occurrences(longText(kPastTheLibraryLimit, "\r\n"), "lazy dog");
    const std::size_t inOneLine = testsupport::occurrences(longText(kPastTheLibraryLimit, " "), "lazy dog");
    for (const auto& [output, lines] : {std::pair{"crlf.txt", inLines}, {"long.txt", inOneLine}, {"long.csv", inOneLine}}) {
        SCOPED_TRACE(output);
        const std::string text = flatOutput(output);
        EXPECT_EQ(testsupport::occurrences(text, "lazy dog"), lines);
        EXPECT_NE(text.find("END-OF-TEXT"), std::string::npos);
    }
}

// A declared entity fails the file with a reason naming it, and its part in a package; no output is
// written, and the rest of the batch converts.
TEST_F(LargeXmlRunTest, AnEntityUsedFailsTheFileNamingItAndADeclarationAloneConverts) {
    const std::string doctype = "<!DOCTYPE w:wordDocument [\r\n<!ENTITY company \"Acme\">\r\n]>\r\n";
    ASSERT_TRUE(writeBytes(temporary.file("entity.xml"), word2003(doctype, word2003Paragraph("By &company;."))));
    ASSERT_TRUE(writeBytes(temporary.file("declared.xml"), word2003(doctype, word2003Paragraph("By hand."))));
    const std::string laughs = "<!DOCTYPE sst [<!ENTITY lol \"lol\"><!ENTITY lol1 \"&lol;&lol;\">]>";
    Parts strings = workbook("laughing &lol1;");
    strings["xl/sharedStrings.xml"] = laughs + strings["xl/sharedStrings.xml"];
    writePackage("strings.xlsx", strings);
    Parts cells = workbook("plain");
    cells["xl/worksheets/sheet1.xml"] = "<!DOCTYPE worksheet [<!ENTITY n \"7\">]>" + cells["xl/worksheets/sheet1.xml"];
    cells["xl/worksheets/sheet1.xml"].replace(cells["xl/worksheets/sheet1.xml"].find("<v>0</v>"), 8, "<v>&n;</v>");
    writePackage("cells.xlsx", cells);
    Parts declared = workbook("declared only");
    declared["xl/sharedStrings.xml"] = laughs + declared["xl/sharedStrings.xml"];
    declared["xl/worksheets/sheet1.xml"] = "<!DOCTYPE worksheet [<!ENTITY n \"7\">]>" + declared["xl/worksheets/sheet1.xml"];
    writePackage("declared.xlsx", declared);
    convertDocumentsTo("Text");
    const RunResult result = run({"entity.xml", "declared.xml", "strings.xlsx", "cells.xlsx", "declared.xlsx"});
    EXPECT_EQ(result.status, 1);
    const char* const lost = "and Vostrandimeko does not read entities: the text it stands for would be lost";
    EXPECT_NE(result.errors.find("Could not convert the file 'entity.xml' because it uses the entity 'company' (line 5) "
                                 "that it declares, " + std::string(lost)),
              std::string::npos)
        << result.errors;
    // A worksheet's own reader refuses as every other part's read does, with the same words.
    for (const auto& [file, part, entity] : {std::tuple{"strings.xlsx", "xl/sharedStrings.xml", "lol1"},
                                             std::tuple{"cells.xlsx", "xl/worksheets/sheet1.xml", "n"}}) {
        EXPECT_NE(result.errors.find("Could not convert the file '" + std::string(file) + "' because the part '" + part +
                                     "' of the document uses the entity '" + entity + "' (line 1) that it declares, " +
                                     lost),
                  std::string::npos)
            << result.errors;
        EXPECT_FALSE(std::filesystem::exists(temporary.file(std::string(file).substr(0, std::strlen(file) - 5) + ".csv")));
    }
    EXPECT_FALSE(std::filesystem::exists(temporary.file("entity.txt")));
    EXPECT_NE(readBytes(temporary.file("declared.txt")).find("By hand."), std::string::npos);
    EXPECT_NE(readBytes(temporary.file("declared.csv")).find("declared only"), std::string::npos);

    // A .docx alone, whose main part is refused while its importer looks at it, is named as it was typed; a
    // declaration nothing uses loses nothing.
    std::filesystem::create_directories(temporary.file("sub"));
    const std::string wordNamespace = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const auto docx = [&](const std::string& name, const std::string& text, Parts parts = {}) {
        parts["_rels/.rels"] = std::string("<Relationships xmlns=\"") + kRelationshipsNamespace +
                               "\"><Relationship Id=\"rId1\" Type=\"" + kTypes +
                               "officeDocument\" Target=\"word/document.xml\"/></Relationships>";
        parts["word/document.xml"] = "<!DOCTYPE d [<!ENTITY x \"y\">]><w:document xmlns:w=\"" + wordNamespace +
                                     "\"><w:body><w:p><w:r><w:t>" + text + "</w:t></w:r></w:p></w:body></w:document>";
        writePackage(name, parts);
    };
    docx("sub/entity.docx", "x is &x;");
    docx("sub/declared.docx", "x is declared");
    // A part that holds only formatting is left out, with a warning that names what it uses.
    docx("sub/styles.docx", "styled",
         {{"word/_rels/document.xml.rels", std::string("<Relationships xmlns=\"") + kRelationshipsNamespace +
                                               "\"><Relationship Id=\"rId1\" Type=\"" + kTypes +
                                               "styles\" Target=\"styles.xml\"/></Relationships>"},
          {"word/styles.xml", "<!DOCTYPE s [<!ENTITY font \"Arial\">]>\n<w:styles xmlns:w=\"" + wordNamespace +
                                  "\"><w:style w:styleId=\"&font;\"/></w:styles>"}});
    const RunResult styles = run({"sub/styles.docx"});
    EXPECT_EQ(styles.status, 0);
    EXPECT_NE(styles.errors.find("the part 'word/styles.xml' of its package was left out with the formatting it "
                                 "holds, since it uses the entity 'font' (line 2) that it declares"),
              std::string::npos)
        << styles.errors;
    EXPECT_NE(readBytes(temporary.file("sub/styles.txt")).find("styled"), std::string::npos);
    const RunResult alone = run({"sub/entity.docx"});
    EXPECT_EQ(alone.status, 1);
    EXPECT_NE(alone.errors.find("Could not convert the file 'sub/entity.docx' because the part 'word/document.xml' "
                                "of the document uses the entity 'x' (line 1) that it declares"),
              std::string::npos)
        << alone.errors;
    EXPECT_EQ(run({"sub/declared.docx"}).status, 0);
    EXPECT_NE(readBytes(temporary.file("sub/declared.txt")).find("x is declared"), std::string::npos);
}

// An unpacked workbook's part past the cap fails the file from its size, told with the size and the limit,
// before anything of it is read (the sheet is a sparse file: it takes no disk).
TEST_F(LargeXmlRunTest, AnUnpackedWorkbookPartPastTheCapIsToldWithItsSize) {
    for (const auto& [path, bytes] : workbook("text")) {
        std::filesystem::create_directories(std::filesystem::path(temporary.file("book.xlsx/" + path)).parent_path());
        ASSERT_TRUE(writeBytes(temporary.file("book.xlsx/" + path), bytes));
    }
    std::filesystem::resize_file(temporary.file("book.xlsx/xl/sharedStrings.xml"), std::uint64_t{3} << 30);
    const RunResult result = run({"book.xlsx"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.errors.find("because it is too large: the part 'xl/sharedStrings.xml' of its folder is 3 GiB, "
                                 "more than the 256 MiB a part may have"),
              std::string::npos)
        << result.errors;
}

// A Word 2003 document past the same cap fails from its size, told with its size and the cap, before any of
// it is read whole (the files are sparse: they take no disk); the batch goes on with the next file.
TEST_F(LargeXmlRunTest, AWord2003DocumentPastTheCapIsToldWithItsSize) {
    const struct {
        const char* name;
        std::uint64_t size;
        const char* told;
    } cases[] = {
        {"one-byte-more.xml", (std::uint64_t{256} << 20) + 1, "256 MiB"},
        {"past-4-gib.xml", std::uint64_t{5} << 30, "5 GiB"},
    };
    std::vector<std::string> names;
    for (const auto& c : cases) {
        ASSERT_TRUE(writeBytes(temporary.file(c.name), word2003("", word2003Paragraph("Too long."))));
        std::filesystem::resize_file(temporary.file(c.name), c.size);
        names.push_back(c.name);
    }
    ASSERT_TRUE(writeBytes(temporary.file("plain.xml"), word2003("", word2003Paragraph("Plain words."))));
    names.push_back("plain.xml");
    convertDocumentsTo("Text");
    const RunResult result = run(names);
    EXPECT_EQ(result.status, 1);
    for (const auto& c : cases) {
        EXPECT_NE(result.errors.find("Could not convert the file '" + std::string(c.name) + "' because it is too large: it is " +
                                     c.told + ", more than the 256 MiB a Word 2003 XML document may have"),
                  std::string::npos)
            << result.errors;
    }
    EXPECT_NE(readBytes(temporary.file("plain.txt")).find("Plain words."), std::string::npos);
}

}  // namespace
