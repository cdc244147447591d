// Cell text through the program: a line end inside a cell (written as LF, or as Excel's escaped CR before
// it) stays one line end of its CSV field; the plain Text output, whose code page lacks Cyrillic letters,
// converts a Russian cell or paragraph with status 0 and one warning that counts what was left out and
// names the first character and where it stood, on standard error, in the log and in the summary; and
// each Text file is in the one code page its document's languages give, read back here with iconv.
#include <iconv.h>

#include <filesystem>
#include <map>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/WorkbookNamespaces.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using apptest::kOfficeRelationships;
using apptest::kSpreadsheetMain;
using testsupport::readBytes;

// A workbook of one sheet, "Лист 1", whose rows are given; shared strings as given.
std::map<std::string, std::string> workbook(const std::string& rows, const std::string& strings) {
    using apptest::authored::relationship;
    using apptest::authored::relationships;
    return {
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
        {"xl/workbook.xml", "<workbook xmlns=\"" + kSpreadsheetMain + "\" xmlns:r=\"" + kOfficeRelationships +
                                "\"><sheets><sheet name=\"\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82 1\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                     relationship("rId2", "sharedStrings", "sharedStrings.xml"))},
        {"xl/worksheets/sheet1.xml",
         "<worksheet xmlns=\"" + kSpreadsheetMain + "\"><sheetData>" + rows + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + kSpreadsheetMain + "\">" + strings + "</sst>"},
    };
}

// A .docx whose defaults name the languages (the attributes of their w:lang; none when empty) and whose
// body is given.
bool writeDocumentWithDefaults(const std::string& path, const std::string& defaults, const std::string& body) {
    using apptest::authored::part;
    using apptest::authored::relationship;
    const std::string languages = defaults.empty() ? "" : "<w:lang " + defaults + "/>";
    const std::string styles =
        "<w:docDefaults><w:rPrDefault><w:rPr>" + languages + "</w:rPr></w:rPrDefault></w:docDefaults>";
    return apptest::authored::writeDocx(path, body, relationship("rIdS", "styles", "styles.xml"),
                                        {{"word/styles.xml", part("styles", styles)}});
}

// A paragraph of one run whose w:lang has the attributes given (none when empty).
std::string paragraphIn(const std::string& language, const std::string& text) {
    const std::string properties = language.empty() ? "" : "<w:rPr><w:lang " + language + "/></w:rPr>";
    return "<w:p><w:r>" + properties + "<w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// The bytes read as text of the code page, in UTF-8; "(not text of CODEPAGE)" when they are not.
std::string readInCodePage(const std::string& bytes, const char* codePage) {
    const std::string refused = std::string("(not text of ") + codePage + ")";
    iconv_t converter = iconv_open("UTF-8", codePage);
    if (converter == reinterpret_cast<iconv_t>(-1)) return refused;
    std::string input = bytes;
    std::string output(4 * bytes.size() + 4, '\0');
    char* in = input.data();
    char* out = output.data();
    std::size_t inLeft = input.size();
    std::size_t outLeft = output.size();
    const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    if (done == static_cast<std::size_t>(-1) || inLeft != 0) return refused;
    output.resize(output.size() - outLeft);
    return output;
}

class LeftOutTextRunTest : public apptest::ProgramRunTest {
protected:
    // The defaults, but for both families converting to the exporter, a log in the default folder and
    // the summary shown.
    void convertAllTo(const char* exporterName) {
        convertDocumentsTo(exporterName, kLogInDefaultFolder, kNotifyShowSummary, Families::documentsAndWorkbooks);
    }
};

// LF alone, CR LF written as Excel's escape and LF, and the escape alone: each is one LF inside its field,
// in shared and inline strings; the row still ends with CR LF.
TEST_F(LeftOutTextRunTest, ALineEndInsideACellIsOneLfOfItsCsvField) {
    const std::string rows =
        "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>e_x000D_f</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t xml:space=\"preserve\">g_x005F_x000D_h</t></is></c></row>";
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("lines.xlsx"), workbook(rows, "<si><t>a\nb</t></si><si><t>c_x000D_\nd</t></si>")));
    convertAllTo("CSV");
    const RunResult result = run({"lines.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readBytes(temporary.file("lines.csv")), "\"a\nb\",\"c\nd\",\"e\nf\"\r\n\"g_x000D_h\",\"\",\"\"\r\n");
}

// A Devanagari cell among Latin ones, which no code page of the writer holds: the Latin text is written,
// the Devanagari letters are left out, and the file converts with one warning naming the count, the
// first letter and its cell; the summary counts the file. A document's paragraph is named by its number.
TEST_F(LeftOutTextRunTest, TextThatTheCodePageLacksIsCountedInOneWarning) {
    const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c></row>";
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("book.xlsx"),
        workbook(rows, "<si><t>Latin</t></si><si><t>x \xE0\xA4\xB9\xE0\xA4\xBF</t></si>")));
    ASSERT_TRUE(writeDocumentWithDefaults(temporary.file("russian.docx"), "w:val=\"en-US\"",
                                          apptest::authored::paragraph("one") + apptest::authored::paragraph("two \xD0\x96")));
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("latin.docx"), apptest::authored::paragraph("plain"), ""));
    convertAllTo("Text");
    const RunResult result = run({"book.xlsx", "russian.docx", "latin.docx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readBytes(temporary.file("book.txt")), "Latin\tLatin\r\nLatin\tx \r\n");
    EXPECT_EQ(readBytes(temporary.file("latin.txt")), "plain\r\n");
    const std::string sheetWarning =
        "The file 'book.xlsx' was converted, but 2 characters that the code page of the text lacks were left "
        "out, the first of them U+0939 \"\xE0\xA4\xB9\" in the sheet \"\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82 1\" at B2; "
        "Unicode text keeps every character.";
    const std::string documentWarning =
        "The file 'russian.docx' was converted, but a character that the code page of the text lacks was left out: "
        "U+0416 \"\xD0\x96\" in paragraph 2; Unicode text keeps every character.";
    for (const std::string& warning : {sheetWarning, documentWarning}) {
        const std::size_t at = result.errors.find(warning);
        ASSERT_NE(at, std::string::npos) << warning << "\nin: " << result.errors;
        EXPECT_EQ(result.errors.find(warning, at + 1), std::string::npos) << "told once: " << result.errors;
    }
    EXPECT_EQ(result.errors.find("latin.docx' was converted, but"), std::string::npos) << result.errors;
    EXPECT_NE(result.output.find("2 files were converted with a warning:\n\u2022 The file 'book.xlsx' was converted, but 2 "
                                 "characters that the code page of the text lacks were left out"),
              std::string::npos)
        << result.output;
    const std::string log = logText();
    EXPECT_NE(log.find("# The file 'book.xlsx' was converted, but 2 characters"), std::string::npos) << log;
    EXPECT_NE(log.find("# The file 'russian.docx' was converted, but a character"), std::string::npos) << log;
}

// Each Text file is written in one code page: of those of the languages its document names (its
// defaults' and its runs'), the one that writes the most of its text; for a workbook and a document that
// names none, of every code page the writer writes. The file reads back whole in that code page, and what
// the code page lacks is left out and told once.
TEST_F(LeftOutTextRunTest, EachTextFileIsInTheOneCodePageItsLanguagesGive) {
    const std::string kept = "; Unicode text keeps every character.";
    const struct {
        const char* name;
        bool written;  // false: the input is written by the case's own lines below
        std::string defaults;
        std::string body;
        const char* codePage;
        std::string text;     // the file read in its code page
        std::string warning;  // after "was converted, but "; empty: none
    } cases[] = {
        {"none.docx", true, "", paragraphIn("", "English \xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 \xC3\xA9"), "GBK",
         "English \xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 \xC3\xA9\r\n", ""},
        // GBK writes Russian too, at two bytes a letter: the tie goes to the code page of fewer bytes.
        {"none-russian.docx", true, "", paragraphIn("", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, Moscow"),
         "WINDOWS-1251", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, Moscow\r\n", ""},
        {"greek.docx", true, "w:val=\"el-GR\"",
         paragraphIn("", "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC \xCF\x83\xCE\xBF\xCF\x85"), "WINDOWS-1253",
         "\xCE\x93\xCE\xB5\xCE\xB9\xCE\xAC \xCF\x83\xCE\xBF\xCF\x85\r\n", ""},
        {"several.docx", true, "w:val=\"en-US\"",
         paragraphIn("w:val=\"en-US\"", "Hello") + paragraphIn("w:val=\"ru-RU\"", "\xD0\x9F\xD1\x80\xD0\xB8") +
             paragraphIn("w:val=\"el-GR\"", "\xCE\x93\xCE\xAC") +
             paragraphIn("w:eastAsia=\"zh-CN\"", "\xE4\xB8\xAD\xE6\x96\x87") +
             paragraphIn("w:eastAsia=\"ja-JP\"", "\xE6\x97\xA5\xE6\x9C\xAC") +
             paragraphIn("w:val=\"pl-PL\"", "Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"),
         "GBK",
         "Hello\r\n\xD0\x9F\xD1\x80\xD0\xB8\r\n\xCE\x93\r\n\xE4\xB8\xAD\xE6\x96\x87\r\n"
         "\xE6\x97\xA5\xE6\x9C\xAC\r\nZa\xC3\xB3\r\n",
         "4 characters that the code page of the text lacks were left out, the first of them U+03AC \"\xCE\xAC\" "
         "in paragraph 3" + kept},
        {"east-asian.docx", true, "w:val=\"en-US\" w:eastAsia=\"zh-CN\" w:bidi=\"ar-SA\"",
         paragraphIn("", "English \xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 and \xE4\xB8\xAD\xE6\x96\x87"), "GBK",
         "English \xE4\xB8\xAD\xE6\x96\x87\xE5\xAD\x97 and \xE4\xB8\xAD\xE6\x96\x87\r\n", ""},
        {"russian.docx", true, "w:val=\"ru-RU\"",
         paragraphIn("", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD0\xB8 Caf\xC3\xA9"),
         "WINDOWS-1251", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9 \xD0\xB8 Caf\r\n",
         "a character that the code page of the text lacks was left out: U+00E9 \"\xC3\xA9\" in paragraph 1" + kept},
        {"book.xlsx", false, "", "", "GBK", "Latin\tx \xE6\xB1\x89\xE8\xAF\xAD\r\n", ""},
    };
    std::vector<std::string> inputs;
    for (const auto& c : cases) {
        if (c.written) {
            ASSERT_TRUE(writeDocumentWithDefaults(temporary.file(c.name), c.defaults, c.body)) << c.name;
        }
        inputs.push_back(c.name);
    }
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("book.xlsx"),
        workbook("<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>1</v></c></row>",
                 "<si><t>Latin</t></si><si><t>x \xE6\xB1\x89\xE8\xAF\xAD</t></si>")));
    convertAllTo("Text");
    const RunResult result = run(inputs);
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string output = std::filesystem::path(c.name).replace_extension(".txt").string();
        EXPECT_EQ(readInCodePage(readBytes(temporary.file(output)), c.codePage), c.text);
        const std::string said = "The file '" + std::string(c.name) + "' was converted, but ";
        if (c.warning.empty()) {
            EXPECT_EQ(result.errors.find(said), std::string::npos) << result.errors;
        } else {
            EXPECT_NE(result.errors.find(said + c.warning), std::string::npos) << result.errors;
        }
    }
}

}  // namespace
