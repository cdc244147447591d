// The memory budget through the program: a document that would need more than VOSTRANDIMEKO_MEMORY_BUDGET
// (2 GB unless it says otherwise) fails with the budget as its reason, whether its elements alone pass it
// before the parse or its parse reaches it, and the next file of the batch converts; a value that is no
// number of MiB is told once and the default kept. Memory held outside the XML tree (a worksheet's cells
// gathered because they stand out of order) counts the same.
#include <filesystem>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/AuthoredDocuments.h"
#include "tests/support/TextOccurrences.h"

namespace {

using apptest::RunResult;

std::string repeated(const std::string& piece, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += piece;
    return text;
}

struct BudgetCase {
    const char* name;
    const char* budget;  // the variable's value, null for unset
    bool manyParagraphsConvert;
    bool longParagraphConverts;
    const char* toldOnce;  // a line standard error tells once, or null
};

class MemoryBudgetRunTest : public apptest::ProgramRunTest,
                            public ::testing::WithParamInterface<BudgetCase> {};

TEST_P(MemoryBudgetRunTest, AFileThatWouldPassTheBudgetFailsWithItAndTheBatchGoesOn) {
    const BudgetCase& c = GetParam();
    // 100,000 empty paragraphs: their elements alone take more than 8 MiB as a tree.
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("a-many.docx"), repeated("<w:p/>", 100000), ""));
    // One paragraph of 18 MB: few elements, but the parse holds its text beside the part's bytes.
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("b-long.docx"),
                                             "<w:p><w:r><w:t>" + repeated("abcdefgh ", 2000000) + "</w:t></w:r></w:p>", ""));
    ASSERT_TRUE(apptest::authored::writeDocx(temporary.file("c-small.docx"), "<w:p><w:r><w:t>Small</w:t></w:r></w:p>", ""));
    if (c.budget != nullptr) environment.push_back(std::string("VOSTRANDIMEKO_MEMORY_BUDGET=") + c.budget);

    const RunResult result = run({"a-many.docx", "b-long.docx", "c-small.docx"});
    const std::string told = result.output + result.errors;
    const bool allConvert = c.manyParagraphsConvert && c.longParagraphConverts;
    EXPECT_EQ(result.status, allConvert ? 0 : 1) << told;
    EXPECT_EQ(std::filesystem::exists(temporary.file("a-many.rtf")), c.manyParagraphsConvert) << told;
    EXPECT_EQ(std::filesystem::exists(temporary.file("b-long.rtf")), c.longParagraphConverts) << told;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("c-small.rtf"))) << told;
    const std::string reason = std::string("because it would need more than ") + (c.budget ? c.budget : "") + " MiB of memory.";
    EXPECT_EQ(testsupport::occurrences(told, "Could not convert the file 'a-many.docx' " + reason),
              c.manyParagraphsConvert ? 0u : 1u)
        << told;
    EXPECT_EQ(testsupport::occurrences(told, "Could not convert the file 'b-long.docx' " + reason),
              c.longParagraphConverts ? 0u : 1u)
        << told;
    if (c.toldOnce != nullptr) {
        EXPECT_EQ(testsupport::occurrences(told, c.toldOnce), 1u) << told;
    }
    EXPECT_EQ(testsupport::occurrences(told, "VOSTRANDIMEKO_MEMORY_BUDGET is"), c.toldOnce != nullptr ? 1u : 0u)
        << told;
}

class ContainerMemoryBudgetRunTest : public apptest::ProgramRunTest {};

// A worksheet read without a tree whose 200,000 cells stand last column first: the reader gathers them
// all, some 30 MB, though the part holds 5 MB of XML. Under a budget of 16 MiB the workbook fails with the
// budget as its reason, and the small one after it converts; without a budget both convert.
TEST_F(ContainerMemoryBudgetRunTest, AWorkbookWhoseCellsAreGatheredFailsWithTheBudgetAndTheBatchGoesOn) {
    std::string rows;
    for (int row = 1; row <= 20000; ++row) {
        const std::string r = std::to_string(row);
        rows += "<row r=\"" + r + "\">";
        for (const char* column : {"J", "I", "H", "G", "F", "E", "D", "C", "B", "A"})
            rows += std::string("<c r=\"") + column + r + "\"><v>1</v></c>";
        rows += "</row>";
    }
    using apptest::authored::workbook;
    using apptest::authored::worksheet;
    ASSERT_TRUE(apptest::authored::writePackage(temporary.file("a-gathered.xlsx"),
                                                workbook({{"Sheet1", "worksheet", worksheet(rows)}})));
    ASSERT_TRUE(apptest::authored::writePackage(
        temporary.file("b-small.xlsx"),
        workbook({{"Sheet1", "worksheet", worksheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>")}})));

    const RunResult unbounded = run({"a-gathered.xlsx", "b-small.xlsx"});
    EXPECT_EQ(unbounded.status, 0) << unbounded.output + unbounded.errors;
    std::filesystem::remove(temporary.file("a-gathered.csv"));
    std::filesystem::remove(temporary.file("b-small.csv"));

    environment.push_back("VOSTRANDIMEKO_MEMORY_BUDGET=16");
    const RunResult result = run({"a-gathered.xlsx", "b-small.xlsx"});
    const std::string told = result.output + result.errors;
    EXPECT_EQ(result.status, 1) << told;
    EXPECT_FALSE(std::filesystem::exists(temporary.file("a-gathered.csv"))) << told;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("b-small.csv"))) << told;
    EXPECT_EQ(testsupport::occurrences(told, "Could not convert the file 'a-gathered.xlsx' because it would need "
                                             "more than 16 MiB of memory."),
              1u)
        << told;
}

INSTANTIATE_TEST_SUITE_P(
    Budgets, MemoryBudgetRunTest,
    ::testing::Values(
        BudgetCase{"Unset", nullptr, true, true, nullptr},
        BudgetCase{"Empty", "", true, true, nullptr},
        BudgetCase{"EightMebibytes", "8", false, false, nullptr},
        BudgetCase{"ElementsFitButTheParseDoesNot", "40", true, false, nullptr},
        BudgetCase{"NotANumber", "lots", true, true,
                   "VOSTRANDIMEKO_MEMORY_BUDGET is \"lots\", which is not a whole number of MiB above 0: the memory "
                   "budget is 2 GB"},
        BudgetCase{"Zero", "0", true, true, "VOSTRANDIMEKO_MEMORY_BUDGET is \"0\""},
        BudgetCase{"TheMostTheCountersHold", "1099511627776", true, true, nullptr},
        BudgetCase{"PastTheMostTheCountersHold", "1099511627777", true, true,
                   "VOSTRANDIMEKO_MEMORY_BUDGET is \"1099511627777\", which is more MiB than the program can count: "
                   "the memory budget is 2 GB"},
        BudgetCase{"DigitsPastTheMostThenText", "99999999999999999999999x", true, true,
                   "VOSTRANDIMEKO_MEMORY_BUDGET is \"99999999999999999999999x\", which is not a whole number of MiB "
                   "above 0"}),
    [](const ::testing::TestParamInfo<BudgetCase>& budget) { return std::string(budget.param.name); });

}  // namespace
