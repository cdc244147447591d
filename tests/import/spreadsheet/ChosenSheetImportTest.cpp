// One sheet of a workbook chosen by its place in the workbook's order or by its name, through the import
// engine with the workbook importer: only that sheet is read and stored, and a choice that names no
// sheet fails the file with the workbook's sheets in its reason.
#include <map>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/encoding/Utf8Codec.h"
#include "tests/import/spreadsheet/WorkbookPackage.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/package/ZipBuilder.h"

namespace {

using workbooktest::chartSheetPart;
using workbooktest::inlineTextRow;
using workbooktest::kChartsheetRelationship;
using workbooktest::kWorksheetRelationship;
using workbooktest::SheetOfWorkbook;
using workbooktest::workbookOfSheets;
using workbooktest::worksheetOfRows;

// Sheets whose order is neither their names' nor their parts', with an empty sheet and a chart sheet in
// the middle and a sheet named with digits.
const std::vector<SheetOfWorkbook> kOutOfOrderSheets = {
    {"Summary", kWorksheetRelationship, "worksheets/sheet3.xml", worksheetOfRows(inlineTextRow("summary"))},
    {"Data", kWorksheetRelationship, "worksheets/sheet1.xml", worksheetOfRows(inlineTextRow("data"))},
    {"Empty", kWorksheetRelationship, "worksheets/sheet5.xml", worksheetOfRows("")},
    {"Chart", kChartsheetRelationship, "chartsheets/sheet1.xml", chartSheetPart()},
    {"Notes", kWorksheetRelationship, "worksheets/sheet2.xml", worksheetOfRows(inlineTextRow("notes"))},
    {"2023", kWorksheetRelationship, "worksheets/sheet4.xml", worksheetOfRows(inlineTextRow("year"))},
};

class ChosenSheetImportTest : public wordmltest::WordMLImportTest {
protected:
    // Imports the package with the sheet chosen; answers as importPackage does.
    std::int16_t importChoosing(const char* choice, const std::map<std::string, std::string>& parts) {
        chosenSheet = choice;
        return importPackage(parts, "Book.xlsx");
    }
    std::string failureReason() const {
        return lastFailure != nullptr && lastFailure->reason != nullptr ? utf16ToUtf8String(*lastFailure->reason) : "";
    }
};

TEST_F(ChosenSheetImportTest, APlaceCountsEverySheetInWorkbookOrderAndANameIsTheSheetsOwnInAnyLetterCase) {
    const std::string sheetsNamed = "(its 6 sheets: Summary, Data, Empty, Chart, Notes, 2023)";
    const struct {
        const char* choice;
        std::vector<StoredSheet> stored;  // none: the file fails with the reason
        std::string warning;              // a part of what the warnings tell; "" for none
        std::string reason = "";
    } cases[] = {
        {"1", {{"Summary", u"summary\r\r"}}, ""},
        {"2", {{"Data", u"data\r\r"}}, ""},
        {"3", {{"Empty", u"\r"}}, "the sheet \"Empty\" that was chosen holds no cells: its CSV is empty"},
        {"4", {{"Chart", u"\r"}}, "the sheet \"Chart\" that was chosen holds no cells: its CSV is empty"},
        {"5", {{"Notes", u"notes\r\r"}}, ""},
        {"Notes", {{"Notes", u"notes\r\r"}}, ""},
        {"name:2023", {{"2023", u"year\r\r"}}, ""},
        // Without a choice every sheet that holds cells is converted, as before.
        {"", {{"Summary", u"summary\r\r"}, {"Data", u"data\r\r"}, {"Notes", u"notes\r\r"}, {"2023", u"year\r\r"}}, ""},
        {"7", {}, "", "the workbook has no sheet 7 " + sheetsNamed},
        {"0", {}, "", "the workbook has no sheet 0 " + sheetsNamed},
        {"notes", {{"Notes", u"notes\r\r"}}, ""},  // as a person types it
        {"Totals", {}, "", "the workbook has no sheet 'Totals' " + sheetsNamed},
        {"2023", {}, "",
         "the workbook has no sheet 2023 " + sheetsNamed + "; to choose the sheet named '2023', give --sheet name:2023"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("--sheet '") + c.choice + "'");
        const std::int16_t code = importChoosing(c.choice, workbookOfSheets(kOutOfOrderSheets));
        if (c.stored.empty()) {
            EXPECT_EQ(code, result::kNullObject);
            EXPECT_EQ(failureReason(), c.reason);
            continue;
        }
        ASSERT_EQ(code, 0) << failureReason();
        EXPECT_EQ(storedSheets(), c.stored);
        const std::string told = warningsTold();
        if (c.warning.empty()) EXPECT_EQ(told, "");
        else EXPECT_NE(told.find(c.warning), std::string::npos) << told;
    }
}

// S1, S2, ... S300 in the workbook, which their names would sort as S1, S10, S100, S101...: the third is
// S3, and the reason for a place past them names the first few dozen in the workbook's order.
TEST_F(ChosenSheetImportTest, APlaceInAWorkbookOfHundredsOfSheetsIsItsPlaceInTheWorkbooksOrder) {
    std::vector<SheetOfWorkbook> sheets;
    for (int number = 1; number <= 300; ++number) {
        const std::string name = "S" + std::to_string(number);
        sheets.push_back({name, kWorksheetRelationship, "worksheets/sheet" + std::to_string(301 - number) + ".xml",
                          worksheetOfRows(inlineTextRow(name))});
    }
    const auto parts = workbookOfSheets(sheets);
    ASSERT_EQ(importChoosing("3", parts), 0) << failureReason();
    EXPECT_EQ(storedSheets(), (std::vector<StoredSheet>{{"S3", u"S3\r\r"}}));
    ASSERT_EQ(importChoosing("S300", parts), 0) << failureReason();
    EXPECT_EQ(storedSheets(), (std::vector<StoredSheet>{{"S300", u"S300\r\r"}}));

    EXPECT_EQ(importChoosing("301", parts), result::kNullObject);
    EXPECT_TRUE(failureReason().starts_with("the workbook has no sheet 301 (its 300 sheets: S1, S2, S3, S4, ")) << failureReason();
    EXPECT_TRUE(failureReason().ends_with(", S36 and 264 more)")) << failureReason();
}

// The other sheets' parts are never read: one that is not well-formed, one the package lacks, one whose
// relationship is unknown, each of which is left out of the whole workbook with a warning, leave the
// chosen sheet whole and untold. A copy of another sheet's part stored twice is not told either; a copy
// of the chosen sheet's is. Chosen, a sheet that cannot be read fails the file with its reason, as the
// workbook's only sheet would.
TEST_F(ChosenSheetImportTest, DamageOfTheSheetsNotChosenNeitherFailsNorWarns) {
    std::map<std::string, std::string> parts = workbookOfSheets({
        {"Broken", kWorksheetRelationship, "worksheets/broken.xml", "<worksheet><sheetData><row r=\"1\">"},
        {"Kept", kWorksheetRelationship, "worksheets/kept.xml", worksheetOfRows(inlineTextRow("kept"))},
        {"Missing", kWorksheetRelationship, "worksheets/missing.xml", ""},
        {"Unknown", kWorksheetRelationship, "worksheets/unknown.xml", worksheetOfRows(inlineTextRow("u"))},
    });
    parts.erase("xl/worksheets/missing.xml");
    // The last sheet's id names no relationship of the workbook.
    const std::string relationships = parts["xl/_rels/workbook.xml.rels"];
    const std::string lastRelationship = "<Relationship Id=\"rId4\"";
    parts["xl/_rels/workbook.xml.rels"].replace(relationships.find(lastRelationship), lastRelationship.size(),
                                                 "<Relationship Id=\"rId9\"");
    const auto importWithCopies = [&](const char* choice, const std::string& storedTwice) {
        {
            testsupport::ZipBuilder zip(folder.file("Book.xlsx"));
            for (const auto& [path, bytes] : parts) zip.add(path, bytes);
            zip.add(storedTwice, parts[storedTwice]);
            EXPECT_TRUE(zip.close());
        }
        chosenSheet = choice;
        return importWritten("Book.xlsx");
    };

    ASSERT_EQ(importWithCopies("Kept", "xl/worksheets/broken.xml"), 0) << failureReason();
    EXPECT_EQ(storedSheets(), (std::vector<StoredSheet>{{"Kept", u"kept\r\r"}}));
    EXPECT_EQ(warningsTold(), "");
    ASSERT_EQ(importWithCopies("2", "xl/worksheets/kept.xml"), 0) << failureReason();
    EXPECT_NE(warningsTold().find("the part 'xl/worksheets/kept.xml' is stored twice"), std::string::npos)
        << warningsTold();

    // Without a choice the damage is there to be told: each such sheet is left out, named.
    ASSERT_EQ(importWithCopies("", "xl/worksheets/kept.xml"), 0) << failureReason();
    EXPECT_EQ(storedSheets(), (std::vector<StoredSheet>{{"Kept", u"kept\r\r"}}));
    for (const char* leftOut :
         {"the sheet \"Broken\" was left out with its cells, for the part 'xl/worksheets/broken.xml' cannot be read: ",
          "the sheet \"Missing\" was left out with its cells, for the part 'xl/worksheets/missing.xml' of the "
          "workbook is missing",
          "the sheet \"Unknown\" was left out with its cells, for the part of the sheet 'Unknown' is missing"})
        EXPECT_NE(warningsTold().find(leftOut), std::string::npos) << leftOut << " in: " << warningsTold();
    const struct {
        const char* choice;
        std::int16_t code;
        std::string reason;  // its start
    } unreadable[] = {
        {"Broken", result::kNullObject, "the part 'xl/worksheets/broken.xml' cannot be read: "},
        {"Missing", -100,
         "the part 'xl/worksheets/missing.xml' of the workbook is missing: the workbook names it as the sheet 'Missing'"},
        {"4", result::kNullObject,
         "the part of the sheet 'Unknown' is missing: the workbook names it by the relationship 'rId4', which the "
         "workbook's relationships do not hold"},
    };
    for (const auto& c : unreadable) {
        SCOPED_TRACE(c.choice);
        EXPECT_EQ(importWithCopies(c.choice, "xl/worksheets/kept.xml"), c.code);
        EXPECT_TRUE(failureReason().starts_with(c.reason)) << failureReason();
    }
}

}  // namespace
