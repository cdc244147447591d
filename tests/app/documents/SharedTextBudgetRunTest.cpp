// A workbook whose cells show one long shared string so often that the sheet's text would pass the memory
// budget fails with the budget as its reason, and the next file of the batch converts; shown in fewer
// cells, within the budget, the same string converts. So does a sheet whose one cell stands so far out that
// the empty places before it pass the budget.
#include <filesystem>
#include <map>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;

// A workbook of one sheet whose first `cells` rows each show the one shared string, 32 KiB long.
bool writeSharedTextWorkbook(const std::string& path, int cells) {
    using namespace apptest::authored;
    std::string rows;
    for (int row = 1; row <= cells; ++row) {
        const std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\"><c r=\"A" + r + "\" t=\"s\"><v>0</v></c></row>";
    }
    std::map<std::string, std::string> parts = workbook({{"Sheet1", "worksheet", worksheet(rows)}});
    parts["xl/_rels/workbook.xml.rels"] = relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                                                        relationship("rId2", "sharedStrings", "sharedStrings.xml"));
    std::string text;
    for (int piece = 0; piece < 2048; ++piece) text += "shared text 0123";
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>" + text + "</t></si></sst>";
    return writePackage(path, parts);
}

class SharedTextBudgetRunTest : public apptest::ProgramRunTest {};

TEST_F(SharedTextBudgetRunTest, ASheetShowingMoreSharedTextThanTheBudgetFailsWithIt) {
    // 600 cells show some 19 MB; 100 cells some 3 MB.
    ASSERT_TRUE(writeSharedTextWorkbook(temporary.file("a-often.xlsx"), 600));
    ASSERT_TRUE(writeSharedTextWorkbook(temporary.file("b-seldom.xlsx"), 100));
    environment.push_back("VOSTRANDIMEKO_MEMORY_BUDGET=16");

    const RunResult result = run({"a-often.xlsx", "b-seldom.xlsx"});
    const std::string told = result.output + result.errors;
    EXPECT_EQ(result.status, 1) << told;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("a-often.csv"))) << told;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("b-seldom.csv"))) << told;
    EXPECT_EQ(testsupport::occurrences(told, "Could not convert the file 'a-often.xlsx' because it would need more "
                                             "than 16 MiB of memory."),
              1u)
        << told;
}

TEST_F(SharedTextBudgetRunTest, ASheetWhoseEmptyPlacesPassTheBudgetFailsWithIt) {
    using namespace apptest::authored;
    // 16,384 columns by 400 rows, each place a separator in the sheet's story.
    ASSERT_TRUE(writePackage(temporary.file("a-far.xlsx"),
                             workbook({{"Sheet1", "worksheet", worksheet("<row r=\"400\"><c r=\"XFD400\"><v>1</v></c></row>")}})));
    ASSERT_TRUE(writePackage(temporary.file("b-near.xlsx"),
                             workbook({{"Sheet1", "worksheet", worksheet("<row r=\"40\"><c r=\"Z40\"><v>1</v></c></row>")}})));
    environment.push_back("VOSTRANDIMEKO_MEMORY_BUDGET=16");

    const RunResult result = run({"a-far.xlsx", "b-near.xlsx"});
    const std::string told = result.output + result.errors;
    EXPECT_EQ(result.status, 1) << told;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("a-far.csv"))) << told;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("b-near.csv"))) << told;
    EXPECT_EQ(testsupport::occurrences(told, "Could not convert the file 'a-far.xlsx' because it would need more "
                                             "than 16 MiB of memory."),
              1u)
        << told;
}

}  // namespace
