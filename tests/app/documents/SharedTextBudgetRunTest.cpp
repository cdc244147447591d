// A workbook whose cells show one long shared string so often that the sheet's text would pass the memory
// budget fails with the budget as its reason, and the next file of the batch converts; shown in fewer
// cells, within the budget, the same string converts. So does a sheet whose one cell stands so far out that
// the rows of empty places before it pass the budget.
#include <filesystem>
#include <map>
#include <string>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;

// A workbook of one sheet whose first `cells` rows each show the one shared string, 4,000 units long: too
// short for a later showing to be kept as a record of the first (model/story/RepeatedText.h), so the story
// holds it once a cell.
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
    for (int piece = 0; piece < 250; ++piece) text += "shared text 0123";
    parts["xl/sharedStrings.xml"] =
        "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><si><t>" + text + "</t></si></sst>";
    return writePackage(path, parts);
}

bool writeOneCellWorkbook(const std::string& path, const std::string& cell, int row) {
    using namespace apptest::authored;
    const std::string r = std::to_string(row);
    return writePackage(path, workbook({{"Sheet1", "worksheet",
                                         worksheet("<row r=\"" + r + "\"><c r=\"" + cell + r + "\"><v>1</v></c></row>")}}));
}

// A workbook that passes a budget of 16 MiB, and one of the same shape within it.
struct SheetTextCase {
    const char* name;
    bool (*writePastBudget)(const std::string& path);
    bool (*writeWithinBudget)(const std::string& path);
};

class SharedTextBudgetRunTest : public apptest::ProgramRunTest, public ::testing::WithParamInterface<SheetTextCase> {};

TEST_P(SharedTextBudgetRunTest, ASheetWhoseTextWouldPassTheBudgetFailsWithItAndTheNextFileConverts) {
    const SheetTextCase& c = GetParam();
    ASSERT_TRUE(c.writePastBudget(temporary.file("a-past.xlsx")));
    ASSERT_TRUE(c.writeWithinBudget(temporary.file("b-within.xlsx")));
    environment.push_back("VOSTRANDIMEKO_MEMORY_BUDGET=16");

    const RunResult result = run({"a-past.xlsx", "b-within.xlsx"});
    const std::string told = result.output + result.errors;
    EXPECT_EQ(result.status, 1) << told;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("a-past.csv"))) << told;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("b-within.csv"))) << told;
    EXPECT_EQ(testsupport::occurrences(told, "Could not convert the file 'a-past.xlsx' because it would need more "
                                             "than 16 MiB of memory."),
              1u)
        << told;
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SharedTextBudgetRunTest,
    ::testing::Values(
        // 6,000 cells show some 24 MB of one shared string; 100 cells some 400 KB.
        SheetTextCase{"SharedStringShownOften", [](const std::string& path) { return writeSharedTextWorkbook(path, 6000); },
                      [](const std::string& path) { return writeSharedTextWorkbook(path, 100); }},
        // A row of nothing is a record of its empty places and a paragraph end in the sheet's story, two
        // runs of it: 60,000 rows of 1,000 columns pass the budget; 26 columns by 40 rows do not.
        SheetTextCase{"OneCellFarOut", [](const std::string& path) { return writeOneCellWorkbook(path, "ALL", 60000); },
                      [](const std::string& path) { return writeOneCellWorkbook(path, "Z", 40); }}),
    [](const ::testing::TestParamInfo<SheetTextCase>& sheet) { return std::string(sheet.param.name); });

}  // namespace
