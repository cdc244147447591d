// Cell text through the program: a line end inside a cell (written as LF, or as Excel's escaped CR before
// it) stays one line end of its CSV field; and the plain Text output, whose code page lacks Cyrillic
// letters, converts a Russian cell or paragraph with status 0 and one warning that counts what was left out
// and names the first character and where it stood, on standard error, in the log and in the summary.
#include <filesystem>
#include <map>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;

const std::string kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const std::string kRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A workbook of one sheet, "Лист 1", whose rows are given; shared strings as given.
std::map<std::string, std::string> workbook(const std::string& rows, const std::string& strings) {
    using apptest::authored::relationship;
    using apptest::authored::relationships;
    return {
        {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))},
        {"xl/workbook.xml", "<workbook xmlns=\"" + kMain + "\" xmlns:r=\"" + kRelationships +
                                "\"><sheets><sheet name=\"\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82 1\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels", relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                     relationship("rId2", "sharedStrings", "sharedStrings.xml"))},
        {"xl/worksheets/sheet1.xml", "<worksheet xmlns=\"" + kMain + "\"><sheetData>" + rows + "</sheetData></worksheet>"},
        {"xl/sharedStrings.xml", "<sst xmlns=\"" + kMain + "\">" + strings + "</sst>"},
    };
}

class LeftOutTextRunTest : public apptest::ProgramRunTest {
protected:
    // The defaults, but for both families converting to the exporter, a log in the default folder and
    // the summary shown.
    void convertAllTo(const char* exporterName) {
        Preferences preferences{};
        clearPreferences(preferences);
        std::snprintf(preferences.wordProcessing.convertTo, sizeof preferences.wordProcessing.convertTo, "%s",
                      exporterName);
        std::snprintf(preferences.spreadsheet.convertTo, sizeof preferences.spreadsheet.convertTo, "%s", exporterName);
        preferences.logMode = kLogInDefaultFolder;
        preferences.notifyFlags = kNotifyShowSummary;
        savePreferences(preferences);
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

// A Cyrillic cell among Latin ones: the Latin text is written, the Cyrillic letters are left out, and
// the file converts with one warning naming the count, the first letter and its cell; the summary
// counts the file. A document's paragraph is named by its number.
TEST_F(LeftOutTextRunTest, TextThatTheCodePageLacksIsCountedInOneWarning) {
    const std::string rows = "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>"
                             "<row r=\"2\"><c r=\"A2\" t=\"s\"><v>0</v></c><c r=\"B2\" t=\"s\"><v>1</v></c></row>";
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("book.xlsx"),
        workbook(rows, "<si><t>Latin</t></si><si><t>x \xD0\x96\xD0\xB6</t></si>")));
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("russian.docx"),
                                             apptest::authored::paragraph("one") +
                                                 apptest::authored::paragraph("two \xD0\x96"),
                                             ""));
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("latin.docx"), apptest::authored::paragraph("plain"), ""));
    convertAllTo("Text");
    const RunResult result = run({"book.xlsx", "russian.docx", "latin.docx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(readBytes(temporary.file("book.txt")), "Latin\tLatin\r\nLatin\tx \r\n\r\n");
    EXPECT_EQ(readBytes(temporary.file("latin.txt")), "plain\r\n\r\n");
    const std::string sheetWarning =
        "The file 'book.xlsx' was converted, but 2 characters that the code page of the text lacks were left "
        "out, the first of them U+0416 \"\xD0\x96\" in the sheet \"\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82 1\" at B2.";
    const std::string documentWarning =
        "The file 'russian.docx' was converted, but a character that the code page of the text lacks was left out: "
        "U+0416 \"\xD0\x96\" in paragraph 2.";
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

}  // namespace
