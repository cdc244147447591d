// Excel 2007 workbooks through the program: the fixture workbooks (scripts/make-spreadsheet-fixtures.py)
// converted to CSV and compared byte for byte with their golden files; workbooks with a damaged style
// part or a broken worksheet failing alone, with the part and the reason in the report log, while the
// rest of the batch converts; a sheet whose extent would make too much CSV, or that holds cells past the
// sheet's edge, or a shared-string cell that names no string, refused with its reason; damaged parts
// failing the file with the part named; parts the workbook names that its package lacks failing it so too;
// a sheet that cannot be read (damaged, not well-formed, refused or missing) beside whole ones left out,
// named, the file written and failed; an empty sheet, native numerals and sheets written under another
// name told.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using testsupport::readBytes;
using testsupport::writeBytes;

const std::string kSpreadsheetFixtures = VDK_TEST_DATA_DIR "/../import/spreadsheet/";
const std::string kWorkbookGoldenFolder = VDK_TEST_DATA_DIR "/workbooks/";

class WorkbookConversionTest : public apptest::ProgramRunTest {
protected:
    void copyFixture(const std::string& name) {
        std::filesystem::copy_file(kSpreadsheetFixtures + name, temporary.file(name),
                                   std::filesystem::copy_options::overwrite_existing);
    }
};

// A workbook of several sheets becomes a folder of CSV files named after the sheets ('/' cannot stand in
// a file name); one of a single sheet becomes one file. The empty worksheet of cells.xlsx is no sheet.
// A workbook without a style part shows every cell in the General format; rich-text runs without text
// end nothing; cells out of order stand at their references, the later of two at one place winning. A
// sheet whose cells are styled but hold no value writes an empty file: no row and no field. Number formats
// as workbooks hold them show as spreadsheet programs show them (number-formats.csv: a negative value
// under "0;@" keeps its sign, a fraction's denominator stands at the left of its placeholders, General
// takes the exponent form for a very small value of many digits).
TEST_F(WorkbookConversionTest, FixturesConvertToTheirGoldenCsv) {
    const std::vector<std::string> workbooks = {"cells.xlsx",     "dates1900.xlsx",  "dates1904.xlsx",
                                                "no-styles.xlsx", "empty-runs.xlsx", "out-of-order.xlsx",
                                                "styled-empty-cells.xlsx", "number-formats.xlsx"};
    for (const std::string& name : workbooks) copyFixture(name);
    const RunResult result = run(workbooks);
    ASSERT_EQ(result.status, 0) << result.errors;
    const char* const outputs[] = {"cells.csv/Kinds.csv", "cells.csv/Q1Q2 Отчёт.csv", "cells.csv/Secret.csv",
                                   "dates1900.csv",       "dates1904.csv",             "no-styles.csv",
                                   "empty-runs.csv",      "out-of-order.csv",          "styled-empty-cells.csv",
                                   "number-formats.csv"};
    for (const char* output : outputs) {
        SCOPED_TRACE(output);
        const std::string csv = readBytes(temporary.file(output));
        const std::string golden = kWorkbookGoldenFolder + output;
        if (std::getenv("VDK_UPDATE_GOLDEN") != nullptr) {
            std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
            ASSERT_TRUE(writeBytes(golden, csv));
            ADD_FAILURE() << "rewrote " << golden;
        }
        EXPECT_EQ(csv, readBytes(golden));
    }
    int sheets = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(temporary.file("cells.csv"))) ++sheets;
    EXPECT_EQ(sheets, 3) << "the empty worksheet is not converted";
}

// What the CSV cannot show is told, the file still converting with status 0: a sheet of styled empty
// cells is an empty file, and cells whose format asks for native numerals show Western digits.
TEST_F(WorkbookConversionTest, AnEmptySheetAndWesternDigitsAreTold) {
    for (const char* name : {"styled-empty-cells.xlsx", "number-formats.xlsx"}) copyFixture(name);
    const RunResult result = run({"styled-empty-cells.xlsx", "number-formats.xlsx"});
    EXPECT_EQ(result.status, 0) << result.errors;
    for (const char* told :
         {"'styled-empty-cells.xlsx' was converted, but the sheet \"Sheet\" holds only empty cells: its CSV is empty",
          "'number-formats.xlsx' was converted, but 2 cells are shown in Western digits, for their number formats "
          "ask for native numerals, which are not written, the first of them in the sheet \"Formats\" at A10 under "
          "the number format '[DBNum1][$-804]General'"})
        EXPECT_NE(result.errors.find(told), std::string::npos) << told << " in: " << result.errors;
}

// A sheet whose file is not its own name is told with the file it went to, on standard error and in the
// report, while the file converts with status 0: ".x" takes "x.csv", so "x" goes to "x1.csv" and "x1" to
// "x11.csv"; a sheet whose file is its own name is not named.
TEST_F(WorkbookConversionTest, SheetsWrittenUnderAnotherNameAreToldWithTheirFiles) {
    const std::string cell = apptest::authored::worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>");
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("book.xlsx"),
        apptest::authored::workbook({{".x", "worksheet", cell}, {"x", "worksheet", cell}, {"x1", "worksheet", cell},
                                     {"Fine", "worksheet", cell}})));
    const RunResult result = run({"--report", "report.jsonl", "book.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    for (const char* file : {"x.csv", "x1.csv", "x11.csv", "Fine.csv"})
        EXPECT_TRUE(std::filesystem::is_regular_file(temporary.file(std::string("book.csv/") + file))) << file;
    const std::string warning =
        "The file 'book.xlsx' was converted, but the sheet \".x\" was written to 'x.csv', for its name holds what a "
        "visible file's name cannot (a '/', a control character or a leading dot); the sheet \"x\" was written to "
        "'x1.csv', for an earlier sheet was written to 'x.csv'; the sheet \"x1\" was written to 'x11.csv', for an "
        "earlier sheet was written to 'x1.csv'.";
    EXPECT_NE(result.errors.find(warning + "\n"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("Fine"), std::string::npos) << result.errors;
    std::string quoted;
    for (const char c : warning) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
    const std::string report = readBytes(temporary.file("report.jsonl"));
    EXPECT_NE(report.find("\"status\":\"converted\""), std::string::npos) << report;
    EXPECT_NE(report.find("\"warnings\":[\"" + quoted + "\"]"), std::string::npos) << report;
}

// A sheet whose part cannot be had whole, of three, is left out and named with its reason: the other two
// are written, and the file counts as failed, so the run ends with status 1. Damage to the first sheet,
// which is read ahead while the others are measured, leaves the next one to be read ahead.
TEST_F(WorkbookConversionTest, ASheetThatCannotBeReadIsLeftOutNamedAndTheOtherSheetsWritten) {
    using apptest::authored::SheetPart;
    using apptest::authored::worksheet;
    const auto row = [](int number, const std::string& text) {
        const std::string n = std::to_string(number);
        return "<row r=\"" + n + "\"><c r=\"A" + n + "\" t=\"inlineStr\"><is><t>" + text + "</t></is></c><c r=\"B" + n +
               "\"><v>" + n + "</v></c></row>";
    };
    const std::vector<SheetPart> sheets = {{"North", "worksheet", worksheet(row(1, "n1") + row(2, "n2"))},
                                           {"Middle", "worksheet", worksheet(row(1, "m1") + row(2, "m2"))},
                                           {"South", "worksheet", worksheet(row(1, "s1"))}};
    const char* const csv[] = {"\"n1\",\"1\"\r\n\"n2\",\"2\"\r\n", "\"m1\",\"1\"\r\n\"m2\",\"2\"\r\n", "\"s1\",\"1\"\r\n"};
    enum class Damage { checksum, cutShort, notXml, entity, missing, unknownId, target, external, noId };
    const struct {
        const char* title;
        Damage damage;
        int sheet;  // the number of the sheet damaged, from 1
        std::string reason;  // the parser's own words after "cannot be read: " are its library's, not pinned
        const char* target = nullptr;  // the sheet's relationship's target, for Damage::target and external
    } cases[] = {
        {"data that does not match its checksum", Damage::checksum, 2,
         "it is damaged: the part 'xl/worksheets/sheet2.xml' of its package cannot be unpacked or does not match its "
         "checksum"},
        {"XML cut short in a row's attribute", Damage::cutShort, 1,
         "the part 'xl/worksheets/sheet1.xml' cannot be read: "},
        {"XML cut short in a row's attribute", Damage::cutShort, 2,
         "the part 'xl/worksheets/sheet2.xml' cannot be read: "},
        {"no XML at all", Damage::notXml, 3,
         "the part 'xl/worksheets/sheet3.xml' cannot be read: "},
        {"an entity the read refuses", Damage::entity, 2,
         "the part 'xl/worksheets/sheet2.xml' of the document uses the entity 'n' (line 1) that it declares, and "
         "Vostrandimeko does not read entities: the text it stands for would be lost"},
        {"a part the package lacks", Damage::missing, 1,
         "the part 'xl/worksheets/sheet1.xml' of the workbook is missing: the workbook names it as the sheet 'North'"},
        {"an id that names no relationship", Damage::unknownId, 2,
         "the part of the sheet 'Middle' is missing: the workbook names it by the relationship 'rId2', which the "
         "workbook's relationships do not hold"},
        // Nothing outside the package is ever read; the sheet that would have been there is named all the same.
        {"a target that climbs out of the package", Damage::target, 2,
         "the part of the sheet 'Middle' is not read: the workbook names it by the relationship 'rId2', whose target "
         "'../../../../x/secret.xml' names no part inside the package, and nothing outside the package is read",
         "../../../../x/secret.xml"},
        {"a target from the root that climbs out", Damage::target, 3,
         "the part of the sheet 'South' is not read: the workbook names it by the relationship 'rId3', whose target "
         "'/../../x.xml' names no part inside the package",
         "/../../x.xml"},
        {"a target that is an address", Damage::target, 1,
         "the part of the sheet 'North' is not read: the workbook names it by the relationship 'rId1', whose target "
         "'file:///x.xml' is a link outside the package, and nothing outside the package is read",
         "file:///x.xml"},
        {"a target the package holds, marked external", Damage::external, 2,
         "the part of the sheet 'Middle' is not read: the workbook names it by the relationship 'rId2', whose target "
         "'worksheets/sheet2.xml' is a link outside the package",
         "worksheets/sheet2.xml"},
        {"no relationship id at all", Damage::noId, 2,
         "the part of the sheet 'Middle' cannot be found: its entry in the workbook names no relationship"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.title) + " in sheet " + std::to_string(c.sheet));
        std::map<std::string, std::string> parts = apptest::authored::workbook(sheets);
        const std::string damagedPart = "xl/worksheets/sheet" + std::to_string(c.sheet) + ".xml";
        std::string& bytes = parts[damagedPart];
        switch (c.damage) {
        case Damage::checksum:
            break;
        case Damage::cutShort:
            bytes = bytes.substr(0, bytes.find("<row r=\"2\"") + std::string("<row r=").size());
            break;
        case Damage::notXml:
            bytes = "no XML at all\n";
            break;
        case Damage::entity:
            bytes = "<!DOCTYPE worksheet [<!ENTITY n \"7\">]>" + bytes;
            bytes.replace(bytes.find("<v>2</v>"), 8, "<v>&n;</v>");
            break;
        case Damage::missing:
            parts.erase(damagedPart);
            break;
        case Damage::unknownId: {
            std::string& relationships = parts["xl/_rels/workbook.xml.rels"];
            relationships.replace(relationships.find("Id=\"rId" + std::to_string(c.sheet) + "\""), 9, "Id=\"rId9\"");
            break;
        }
        case Damage::target:
        case Damage::external: {
            std::string& relationships = parts["xl/_rels/workbook.xml.rels"];
            const std::string target = "Target=\"worksheets/sheet" + std::to_string(c.sheet) + ".xml\"";
            relationships.replace(relationships.find(target), target.size(),
                                  std::string("Target=\"") + c.target + "\"" +
                                      (c.damage == Damage::external ? " TargetMode=\"External\"" : ""));
            break;
        }
        case Damage::noId: {
            std::string& workbook = parts["xl/workbook.xml"];
            const std::string id = " r:id=\"rId" + std::to_string(c.sheet) + "\"";
            workbook.erase(workbook.find(id), id.size());
            break;
        }
        }
        {
            testsupport::ZipBuilder zip(temporary.file("three.xlsx"));
            for (const auto& [path, data] : parts) {
                if (c.damage == Damage::checksum && path == damagedPart) {
                    zip.addRaw(path, 0, data, data.size(), testsupport::crcOf(data) ^ 1u);
                } else {
                    zip.add(path, data);
                }
            }
            ASSERT_TRUE(zip.close());
        }
        std::filesystem::remove_all(temporary.file("three.csv"));
        const RunResult result = run({"three.xlsx"});
        EXPECT_EQ(result.status, 1) << result.errors;
        const std::string told = "The file 'three.xlsx' was converted, but the sheet \"" + sheets[c.sheet - 1].name +
                                 "\" was left out with its cells, for " + c.reason;
        EXPECT_NE(result.errors.find(told), std::string::npos) << told << " in: " << result.errors;
        std::vector<std::string> written;
        std::error_code noFolder;
        for (const auto& entry : std::filesystem::directory_iterator(temporary.file("three.csv"), noFolder))
            written.push_back(entry.path().filename().string());
        std::sort(written.begin(), written.end());
        std::vector<std::string> whole;
        for (std::size_t index = 0; index < sheets.size(); ++index) {
            if (static_cast<int>(index) == c.sheet - 1) continue;
            whole.push_back(sheets[index].name + ".csv");
            EXPECT_EQ(readBytes(temporary.file("three.csv/" + sheets[index].name + ".csv")), csv[index]);
        }
        std::sort(whole.begin(), whole.end());
        EXPECT_EQ(written, whole);
    }
}

// The same workbook unpacked in a folder, its second sheet's target climbing out of the folder to a worksheet
// that is there: nothing outside the folder is read, and the sheet is named as left out, status 1.
TEST_F(WorkbookConversionTest, AnUnpackedWorkbookNeverReadsASheetOutsideItsFolder) {
    using apptest::authored::SheetPart;
    using apptest::authored::worksheet;
    const std::string row = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>kept</t></is></c></row>";
    std::map<std::string, std::string> parts = apptest::authored::workbook(
        {{"Kept", "worksheet", worksheet(row)}, {"Outside", "worksheet", worksheet(row)}});
    std::string& relationships = parts["xl/_rels/workbook.xml.rels"];
    const std::string target = "Target=\"worksheets/sheet2.xml\"";
    relationships.replace(relationships.find(target), target.size(), "Target=\"../../secret.xml\"");
    for (const auto& [path, bytes] : parts) {
        std::filesystem::create_directories(std::filesystem::path(temporary.file("book/" + path)).parent_path());
        writeBytes(temporary.file("book/" + path), bytes);
    }
    writeBytes(temporary.file("secret.xml"),
               worksheet("<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>secret</t></is></c></row>"));
    const RunResult result = run({"book"});
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_NE(result.errors.find("the sheet \"Outside\" was left out with its cells, for the part of the sheet 'Outside' "
                                 "is not read: the workbook names it by the relationship 'rId2', whose target "
                                 "'../../secret.xml' names no part inside the package"),
              std::string::npos)
        << result.errors;
    // One sheet written makes one file, the sheet that is whole.
    EXPECT_EQ(readBytes(temporary.file("book.csv")), "\"kept\"\r\n");
}

TEST_F(WorkbookConversionTest, ABrokenWorkbookFailsAloneWithItsPartAndReasonInTheLog) {
    logInDefaultFolder();
    for (const char* name : {"bad-styles.xlsx", "broken-sheet.xlsx", "dates1900.xlsx"}) copyFixture(name);
    const RunResult result = run({"bad-styles.xlsx", "broken-sheet.xlsx", "dates1900.xlsx"});
    EXPECT_EQ(result.status, 1) << result.errors;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("dates1900.csv"))) << "the batch goes on";
    EXPECT_FALSE(std::filesystem::exists(temporary.file("bad-styles.csv")));
    EXPECT_FALSE(std::filesystem::exists(temporary.file("broken-sheet.csv")));
    const std::string log = logText();
    EXPECT_NE(log.find("xl/styles.xml"), std::string::npos) << log;
    EXPECT_NE(log.find("the part 'xl/worksheets/sheet1.xml' cannot be read: "), std::string::npos) << log;
}

// Two cells far apart (XFD1 and A131071) in a 2 KB file would make gigabytes of empty fields: the file
// fails at once, its reason naming the sheet, its extent and the limit, and no CSV is left.
TEST_F(WorkbookConversionTest, ASheetWhoseExtentWouldMakeTooMuchCsvIsRefusedWithItsExtent) {
    copyFixture("far-cells.xlsx");
    const RunResult result = run({"far-cells.xlsx"});
    EXPECT_EQ(result.status, 1);
    EXPECT_FALSE(std::filesystem::exists(temporary.file("far-cells.csv")));
    for (const char* named : {"\"Far apart\"", "A1 to XFD131071", "6.4 GB", "512 MB"})
        EXPECT_NE(result.errors.find(named), std::string::npos) << named << " in: " << result.errors;
}

// Workbooks that cannot be converted whole, each alone: the file fails, its message names the part or
// the sheet and why, and nothing is written; then all of them in one batch before an intact workbook,
// which still converts.
TEST_F(WorkbookConversionTest, DamagedOrOverfullWorkbooksFailNamingThePart) {
    const struct {
        const char* workbook;
        std::vector<std::string> told;
    } cases[] = {
        // The only worksheet, damaged, is never "nothing to convert".
        {"damaged-only-sheet.xlsx", {"xl/worksheets/sheet1.xml", "damaged"}},
        // Every text cell would come out empty.
        {"damaged-strings.xlsx", {"xl/sharedStrings.xml", "damaged"}},
        // Over 1 MB, left to the parser, whose whole read fails: once a crash ending the batch.
        {"damaged-large-sheet.xlsx", {"xl/worksheets/sheet1.xml", "damaged"}},
        // Cells past XFD or row 1048576 were moved onto other cells' places.
        {"past-the-edge.xlsx", {"\"Edge\"", "4 cells past column XFD or row 1048576"}},
        // Shared-string cells that name no string came out empty.
        {"string-past-the-table.xlsx",
         {"the sheet \"Names\" holds at B7 the shared-string index \"5\", but the workbook holds only shared "
          "strings 0 to 4"}},
        {"strings-missing.xlsx",
         {"the sheet \"Names\" holds at A2 the shared-string index \"0\", but the workbook has no shared strings"}},
        // Parts the workbook names that its package lacks: every sheet (a sheet missing beside whole ones is
        // left out, named), or every number was shown as General, or the workbook was told it "holds nothing
        // to convert".
        {"missing-every-sheet.xlsx",
         {"the part 'xl/worksheets/sheet1.xml' of the workbook is missing: the workbook names it as the sheet 'Sales'"}},
        {"missing-styles.xlsx", {"the part 'xl/styles.xml' of the workbook is missing"}},
        {"missing-workbook-relationships.xlsx", {"the part 'xl/_rels/workbook.xml.rels' of the workbook is missing"}},
        {"missing-workbook.xlsx",
         {"it is damaged: the part 'xl/workbook.xml' of its package is missing: the package names it as its workbook"}},
    };
    std::vector<std::string> batch;
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.workbook);
        copyFixture(entry.workbook);
        batch.push_back(entry.workbook);
        const RunResult result = run({entry.workbook});
        EXPECT_EQ(result.status, 1);
        for (const std::string& told : entry.told)
            EXPECT_NE(result.errors.find(told), std::string::npos) << told << " in: " << result.errors;
        EXPECT_EQ(result.errors.find("nothing to convert"), std::string::npos) << result.errors;
        const std::string stem = std::string(entry.workbook).substr(0, std::string(entry.workbook).size() - 5);
        EXPECT_FALSE(std::filesystem::exists(temporary.file(stem + ".csv")));
        EXPECT_FALSE(std::filesystem::exists(temporary.file(stem))) << "no folder of sheets";
    }
    copyFixture("dates1900.xlsx");
    batch.push_back("dates1900.xlsx");
    const RunResult result = run(batch);
    EXPECT_EQ(result.status, 1);
    EXPECT_TRUE(std::filesystem::exists(temporary.file("dates1900.csv"))) << "the batch goes on: " << result.errors;
}

}  // namespace
