// Numbers through the whole program: a workbook made here, one cell per row under a number format,
// converted to CSV and compared byte for byte with the text a spreadsheet shows for each cell.
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/FormattedCellWorkbook.h"
#include "tests/support/FileBytes.h"

namespace {

using apptest::RunResult;
using formattedcells::CellCase;
using formattedcells::csvOf;
using formattedcells::writeWorkbook;

class NumberFormatConversionTest : public apptest::ProgramRunTest {};

TEST_F(NumberFormatConversionTest, CellsShowWhatASpreadsheetShows) {
    const std::vector<CellCase> cases = {
        {"", "123456789.123", "\"123456789.123\"\r\n"},
        {"", "0.333333333333", "\"0.333333333333\"\r\n"},
        {"", "1E-11", "\"1E-11\"\r\n"},
        {"@", "5", "\"5\"\r\n"},
        {"##0.0E+0", "1", "\"1.0E+0\"\r\n"},
        {"##0.0E+0", "1234.5678", "\"1.2E+3\"\r\n"},
        {"##0.0E+0", "0", "\"0.0E+0\"\r\n"},
        {"$#,##0.00", "-1", "\"-$1.00\"\r\n"},
        {"&quot;x&quot;0.0", "-5", "\"-x5.0\"\r\n"},
        {"DD\\-MMM\\-YYYY", "14701", "\"31-Mar-1940\"\r\n"},
        {"HH:MM:SS AM/PM", "0.75", "\"06:00:00 PM\"\r\n"},
    };
    const std::vector<CellCase> cases1904 = {
        {"yyyy-mm-dd", "0", "\"1904-01-01\"\r\n"},
        {"d-mmm-yy h:mm", "38499.75", "\"28-May-09 18:00\"\r\n"},
    };
    ASSERT_TRUE(writeWorkbook(temporary.file("formats.xlsx"), cases, false));
    ASSERT_TRUE(writeWorkbook(temporary.file("formats1904.xlsx"), cases1904, true));
    const RunResult result = run({"formats.xlsx", "formats1904.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(testsupport::readBytes(temporary.file("formats.csv")), csvOf(cases));
    EXPECT_EQ(testsupport::readBytes(temporary.file("formats1904.csv")), csvOf(cases1904));
}

// "_x" shows as one space in every section of an accounting format, text included, and the CSV keeps it at
// either end of the cell.
TEST_F(NumberFormatConversionTest, SpaceWidthsShowAsOneSpaceInEachSection) {
    constexpr const char* kAccounting = "_(* #,##0.00_);_(* (#,##0.00);_(* &quot;-&quot;??_);_(@_)";
    const std::vector<CellCase> cases = {
        {kAccounting, "1234", "\" 1,234.00 \"\r\n"},
        {kAccounting, "-1234", "\" (1,234.00)\"\r\n"},
        {kAccounting, "0", "\" -   \"\r\n"},
        {kAccounting, "abc", "\" abc \"\r\n", "str"},
        {"#,##0.00_ [$﷼-429]", "1", "\"1.00 ﷼\"\r\n"},
    };
    ASSERT_TRUE(writeWorkbook(temporary.file("spacing.xlsx"), cases, false));
    const RunResult result = run({"spacing.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(testsupport::readBytes(temporary.file("spacing.csv")), csvOf(cases));
}

// A date cell holds an ISO date-time, which the cell's format shows as it shows the date's serial number.
TEST_F(NumberFormatConversionTest, IsoDateCellsShowThroughTheirFormats) {
    const std::vector<CellCase> cases = {
        {"m/d/yyyy", "2015-01-01T00:00:00", "\"1/1/2015\"\r\n", "d"},
        {"d-mmm-yy h:mm", "2009-05-28T18:00Z", "\"28-May-09 18:00\"\r\n", "d"},
        {"", "2015-01-01T12:00", "\"42005.5\"\r\n", "d"},
        {"m/d/yyyy", "2015-02-30", "\"2015-02-30\"\r\n", "d"},
    };
    ASSERT_TRUE(writeWorkbook(temporary.file("dates.xlsx"), cases, false));
    const RunResult result = run({"dates.xlsx"});
    ASSERT_EQ(result.status, 0) << result.errors;
    EXPECT_EQ(testsupport::readBytes(temporary.file("dates.csv")), csvOf(cases));
}

}  // namespace
