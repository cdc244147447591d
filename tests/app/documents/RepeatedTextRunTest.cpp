// A workbook whose cells show one long shared string again and again, which the sheet's story holds once
// (model/story/RepeatedText.h), converts to the same CSV and text as a workbook whose cells each show a
// string of their own with the same text, which the story holds as often as it is shown.
#include <filesystem>
#include <map>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;

constexpr int kRows = 30;

// A rich text of some 9,000 characters: a bold run, a line break, a comma and quotes for the CSV, and
// Cyrillic letters among the Latin.
std::string richText() {
    std::string plain;
    for (int piece = 0; piece < 300; ++piece) plain += "words, \"quoted\" and \xD0\x96\xD0\xB8 ";
    return "<r><t xml:space=\"preserve\">" + plain + "</t></r><r><rPr><b/></rPr><t>line one&#10;line two " + plain +
           "</t></r>";
}

// A workbook of one sheet of the rows given, whose shared strings are the items given.
bool writeSheetWithStrings(const std::string& path, const std::string& rows, const std::string& strings) {
    using namespace apptest::authored;
    std::map<std::string, std::string> parts = workbook({{"Sheet1", "worksheet", worksheet(rows)}});
    parts["xl/_rels/workbook.xml.rels"] = relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                        relationship("rId2", "sharedStrings", "sharedStrings.xml"));
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">" + strings + "</sst>";
    return writePackage(path, parts);
}

// Each row shows the rich text in A and B, and a short cell between them. With shownOnce, every cell shows
// string 0; otherwise each cell its own string, all of the same text.
bool writeWorkbook(const std::string& path, bool shownOnce) {
    std::string rows;
    std::string strings;
    int next = 0;
    const auto cell = [&](const std::string& reference) {
        const int index = shownOnce ? 0 : next++;
        if (!shownOnce) strings += "<si>" + richText() + "</si>";
        return "<c r=\"" + reference + "\" t=\"s\"><v>" + std::to_string(index) + "</v></c>";
    };
    if (shownOnce) strings = "<si>" + richText() + "</si>";
    for (int row = 1; row <= kRows; ++row) {
        const std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\">" + cell("A" + r) + "<c r=\"B" + r + "\"><v>" + r + "</v></c>" + cell("C" + r) +
                "</row>";
    }
    return writeSheetWithStrings(path, rows, strings);
}

class RepeatedTextRunTest : public apptest::ProgramRunTest {};

TEST_F(RepeatedTextRunTest, AStringShownAgainConvertsAsTheSameTextShownAsItsOwn) {
    const struct {
        const char* format;
        const char* extension;
    } formats[] = {{"csv", ".csv"}, {"unicode", ".txt"}, {"text", ".txt"}};
    for (const auto& f : formats) {
        SCOPED_TRACE(f.format);
        ASSERT_TRUE(writeWorkbook(temporary.file("once.xlsx"), true));
        ASSERT_TRUE(writeWorkbook(temporary.file("apart.xlsx"), false));
        const RunResult result = run({"--to", f.format, "once.xlsx", "apart.xlsx"});
        ASSERT_EQ(result.status, 0) << result.output << result.errors;
        const std::string once = testsupport::readBytes(temporary.file(std::string("once") + f.extension));
        const std::string apart = testsupport::readBytes(temporary.file(std::string("apart") + f.extension));
        EXPECT_EQ(once.size(), apart.size());
        EXPECT_TRUE(once == apart) << "the outputs differ";
        // Every cell's text is there: each row's two showings hold the line's two halves.
        const std::string line = std::string(f.format) == "unicode" ? std::string("l\0i\0n\0e\0 \0t\0w\0o\0", 16)
                                                                     : std::string("line two");
        EXPECT_EQ(testsupport::occurrences(once, line), 2u * kRows);
        std::filesystem::remove(temporary.file(std::string("once") + f.extension));
        std::filesystem::remove(temporary.file(std::string("apart") + f.extension));
    }
}

// Plain text is written in the code page that holds the most of the text as written: a long Hebrew text
// shown in six cells outweighs an Arabic one of twice its length shown once, whether the story holds the
// Hebrew once or six times.
bool writeTwoScriptWorkbook(const std::string& path, bool shownOnce) {
    std::string hebrew;
    std::string arabic;
    for (int letter = 0; letter < 5000; ++letter) hebrew += "\xD7\x90";  // U+05D0
    for (int letter = 0; letter < 10000; ++letter) arabic += "\xD8\xA8";  // U+0628
    std::string strings = "<si><t>" + arabic + "</t></si>";
    std::string rows;
    int hebrewStrings = 0;
    for (int row = 1; row <= 7; ++row) {
        int index = 0;  // row 2: the Arabic text
        if (row != 2) {
            if (!shownOnce || hebrewStrings == 0) {
                strings += "<si><t>" + hebrew + "</t></si>";
                ++hebrewStrings;
            }
            index = hebrewStrings;
        }
        rows += "<row r=\"" + std::to_string(row) + "\"><c r=\"A" + std::to_string(row) + "\" t=\"s\"><v>" +
                std::to_string(index) + "</v></c></row>";
    }
    return writeSheetWithStrings(path, rows, strings);
}

TEST_F(RepeatedTextRunTest, ARepeatedTextWeighsInTheCodePageAsOftenAsItIsShown) {
    ASSERT_TRUE(writeTwoScriptWorkbook(temporary.file("once.xlsx"), true));
    ASSERT_TRUE(writeTwoScriptWorkbook(temporary.file("apart.xlsx"), false));
    const RunResult result = run({"--to", "text", "once.xlsx", "apart.xlsx"});
    ASSERT_EQ(result.status, 0) << result.output << result.errors;
    const std::string once = testsupport::readBytes(temporary.file("once.txt"));
    const std::string apart = testsupport::readBytes(temporary.file("apart.txt"));
    EXPECT_TRUE(once == apart) << "the outputs differ";
    // Windows-1255 writes alef as 0xE0: the six Hebrew showings are all there.
    EXPECT_EQ(testsupport::occurrences(once, std::string(5000, '\xE0')), 6u);
}

}  // namespace
