// Parts whose root is not what their relationship says, through the program. A worksheet whose part is
// another kind of XML is a sheet left out with a warning that names the sheet, its part and the root
// found, the other sheets written; a workbook left with no sheet fails saying which sheet was left out and
// why. A chart sheet its relationship names as one is no worksheet and is passed over in silence. A .docx
// whose main part has another root is told it is damaged, with the root found.
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/app/documents/WorkbookNamespaces.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using apptest::kSpreadsheetMain;
using testsupport::readBytes;

const std::string kDrawing = "http://schemas.openxmlformats.org/drawingml/2006/main";
const std::string kCells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>kept</t></is></c></row>";

using apptest::authored::SheetPart;
using apptest::authored::workbook;
using apptest::authored::worksheet;

class WrongRootPartRunTest : public apptest::ProgramRunTest {};

// A second sheet "Odd" beside a whole one: the whole one is written alone, as the workbook's one CSV.
TEST_F(WrongRootPartRunTest, AWorksheetPartOfAnotherRootIsASheetLeftOutWithAWarning) {
    const struct {
        const char* title;
        SheetPart odd;
        const char* root;  // as the warning names it; null: no warning
    } cases[] = {
        {"a theme", {"Odd", "worksheet", "<a:theme xmlns:a=\"" + kDrawing + "\" name=\"T\"/>"},
         "a:theme in the namespace http://schemas.openxmlformats.org/drawingml/2006/main"},
        {"a shared-strings table", {"Odd", "worksheet", "<sst xmlns=\"" + kSpreadsheetMain + "\" count=\"0\"/>"},
         "sst in the namespace http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
        {"a worksheet of another namespace",
         {"Odd", "worksheet", "<worksheet xmlns=\"urn:example:other\"><sheetData>" + kCells + "</sheetData></worksheet>"},
         "worksheet in the namespace urn:example:other"},
        {"a chart sheet behind a worksheet relationship",
         {"Odd", "worksheet", "<?xml version=\"1.0\"?><!-- a chart --><chartsheet xmlns=\"" + kSpreadsheetMain +
                                  "\"><sheetData>" + kCells + "</sheetData></chartsheet>"},
         "chartsheet in the namespace http://schemas.openxmlformats.org/spreadsheetml/2006/main"},
        {"an element of no namespace", {"Odd", "worksheet", "<notes><sheetData/></notes>"}, "notes in no namespace"},
        {"a chart sheet named as one", {"Odd", "chartsheet", "<chartsheet xmlns=\"" + kSpreadsheetMain + "\"/>"},
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::filesystem::remove(temporary.file("two.csv"));
        ASSERT_TRUE(apptest::authored::writePackage(temporary.file("two.xlsx"),
                                                    workbook({{"Whole", "worksheet", worksheet(kCells)}, c.odd})));
        const RunResult result = run({"two.xlsx"});
        ASSERT_EQ(result.status, 0) << result.errors;
        EXPECT_EQ(readBytes(temporary.file("two.csv")), "\"kept\"\r\n");
        if (c.root == nullptr) {
            EXPECT_EQ(result.errors.find("was converted, but"), std::string::npos) << result.errors;
            continue;
        }
        const std::string warning = std::string("The file 'two.xlsx' was converted, but the sheet \"Odd\" was left "
                                                "out: its part 'xl/worksheets/sheet2.xml' holds no worksheet (its "
                                                "root is ") + c.root + ").";
        EXPECT_NE(result.errors.find(warning), std::string::npos) << result.errors;
    }
}

// Nothing left to write: the failure names the sheet left out, not "nothing to convert". Every sheet
// that was left out is named by the first; empty worksheets beside it hold nothing either.
TEST_F(WrongRootPartRunTest, AWorkbookWithNoWorksheetLeftFailsNamingTheSheetLeftOut) {
    const std::string theme = "<a:theme xmlns:a=\"" + kDrawing + "\" name=\"T\"/>";
    const struct {
        const char* title;
        std::vector<SheetPart> sheets;
        int onlyPart;  // the number of the part of the sheet "Only"
    } cases[] = {
        {"one sheet", {{"Only", "worksheet", theme}}, 1},
        {"beside an empty worksheet", {{"Empty", "worksheet", worksheet("")}, {"Only", "worksheet", theme}}, 2},
        {"before a second sheet left out",
         {{"Only", "worksheet", theme}, {"Second", "worksheet", "<sst xmlns=\"" + kSpreadsheetMain + "\"/>"}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(apptest::authored::writePackage(temporary.file("none.xlsx"), workbook(c.sheets)));
        const RunResult result = run({"none.xlsx"});
        EXPECT_EQ(result.status, 1) << result.errors;
        const std::string told = "because its sheets hold no cells to convert: the sheet \"Only\" was left out, for "
                                 "its part 'xl/worksheets/sheet" + std::to_string(c.onlyPart) +
                                 ".xml' holds no worksheet (its root is a:theme in the namespace " + kDrawing + ")";
        EXPECT_NE(result.errors.find(told), std::string::npos) << result.errors;
        EXPECT_EQ(result.errors.find("nothing to convert"), std::string::npos) << result.errors;
        EXPECT_FALSE(std::filesystem::exists(temporary.file("none.csv")));
    }
}

// The main part a .docx names holds styles: the file is damaged, and the message says what its main part
// holds instead. With content types that name the main part, or without, by the extension.
TEST_F(WrongRootPartRunTest, ADocumentWhoseMainPartHasAnotherRootIsToldItsRoot) {
    using apptest::authored::part;
    using apptest::authored::relationship;
    using apptest::authored::relationships;
    const std::string mainType =
        "<?xml version=\"1.0\"?><Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/vnd.openxmlformats-officedocument."
        "wordprocessingml.document.main+xml\"/></Types>";
    const std::string wordMain = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
    const struct {
        const char* title;
        std::string contentTypes;  // empty: none
        std::string main;
        std::string root;
    } cases[] = {
        {"styles, named by its content type", mainType, part("styles", ""), "w:styles in the namespace " + wordMain},
        {"styles, by the extension", "", part("styles", ""), "w:styles in the namespace " + wordMain},
        {"a document of another namespace", mainType, "<w:document xmlns:w=\"urn:example:other\"/>",
         "w:document in the namespace urn:example:other"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        std::map<std::string, std::string> parts = {
            {"_rels/.rels", relationships(relationship("rId1", "officeDocument", "word/document.xml"))},
            {"word/document.xml", c.main}};
        if (!c.contentTypes.empty()) parts["[Content_Types].xml"] = c.contentTypes;
        ASSERT_TRUE(apptest::authored::writePackage(temporary.file("odd.docx"), parts));
        const RunResult result = run({"odd.docx"});
        EXPECT_EQ(result.status, 1) << result.errors;
        const std::string told = "because it is damaged: the part 'word/document.xml' of its package holds no main "
                                 "document: its root is " + c.root + ".";
        EXPECT_NE(result.errors.find(told), std::string::npos) << result.errors;
    }
}

// The same of a workbook whose workbook part holds another root: no other importer takes it either.
TEST_F(WrongRootPartRunTest, AWorkbookWhoseWorkbookPartHasAnotherRootIsToldItsRoot) {
    std::map<std::string, std::string> parts = workbook({{"S", "worksheet", worksheet(kCells)}});
    parts["xl/workbook.xml"] = "<styleSheet xmlns=\"" + kSpreadsheetMain + "\"/>";
    ASSERT_TRUE(apptest::authored::writePackage(temporary.file("odd.xlsx"), parts));
    const RunResult result = run({"odd.xlsx"});
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("because it is damaged: the part 'xl/workbook.xml' of its package holds no workbook: "
                                 "its root is styleSheet in the namespace " + kSpreadsheetMain + "."),
              std::string::npos)
        << result.errors;
}

}  // namespace
