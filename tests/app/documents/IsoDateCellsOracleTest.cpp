// LibreOffice's CSV of date cells, each as shown, is the oracle for ours: a workbook of ISO date-times
// under formats, in either date system, gives the same text in both but where ours differs on purpose.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/ProgramRunSupport.h"
#include "tests/app/documents/FormattedCellWorkbook.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OfficeOracle.h"

namespace {

using formattedcells::CellCase;

// (format code, ISO value) of date cells; the line is what our program writes where it differs from
// LibreOffice's, else empty.
const std::vector<CellCase> kCases = {
    {"m/d/yyyy", "2015-01-01T00:00:00", "", "d"},
    {"", "2015-01-01", "", "d"},
    {"yyyy-mm-dd hh:mm:ss", "2015-01-01T13:45:30", "", "d"},
    {"yyyy-mm-dd hh:mm:ss", "2015-01-01T13:45:30Z", "", "d"},
    {"yyyy-mm-dd hh:mm:ss", "2015-01-01T13:45:30+02:00", "", "d"},
    {"yyyy-mm-dd hh:mm:ss", "2015-01-01T13:45:30-05:00", "", "d"},
    {"", "2015-01-01T00:00:00+14:00", "", "d"},
    {"yyyy-mm-dd hh:mm", "2015-01-01T24:00:00", "", "d"},
    {"m/d/yyyy", " 2015-01-01", "", "d"},
    // LibreOffice keeps a time alone as text, which shows as its serial would under a time format.
    {"hh:mm:ss", "13:45:30", "", "d"},
    {"m/d/yyyy", "9999-12-31", "", "d"},
    // Texts that are no date stay as written.
    {"m/d/yyyy", "1900-02-29", "", "d"},
    {"m/d/yyyy", "2015-13-01", "", "d"},
    {"m/d/yyyy", "2015-02-30", "", "d"},
    {"m/d/yyyy", "2015-1-1", "", "d"},
    {"m/d/yyyy", "2015-01-01 13:45", "", "d"},
    {"m/d/yyyy", "2015-01-01T25:00", "", "d"},
    {"m/d/yyyy", "2015-01-01T13:45:60", "", "d"},
    {"yyyy-mm-dd hh:mm:ss", "2015-01-01T13:45:30+0200", "", "d"},
    {"m/d/yyyy", "soon", "", "d"},
    // Where we differ on purpose. A date-time without seconds, and a time alone, are ISO dates too.
    {"yyyy-mm-dd hh:mm", "2015-01-01T13:45", "2015-01-01 13:45", "d"},
    {"", "2015-01-01T12:00", "42005.5", "d"},
    {"", "13:45:30", "0.573263888888889", "d"},
    // The fraction of a second is kept: LibreOffice drops it.
    {"hh:mm:ss.000", "2015-01-01T13:45:30.25", "13:45:30.250", "d"},
    // Before the date system's day 0 or after 9999: no format can show the date, so it stays as written.
    {"m/d/yyyy", "1800-01-01", "1800-01-01", "d"},
    {"m/d/yyyy", "10000-01-01", "10000-01-01", "d"},
};

// The first days of 1900 take the serials the 1900 date system counts for them, 1900-01-01 serial 1 and
// 1900-02-28 serial 59 (Microsoft Knowledge Base 205719), where LibreOffice counts from 1899-12-30 and
// shows one more; in the 1904 date system they fall before day 0, and stay as written.
const std::vector<CellCase> kCases1900 = {
    {"", "1900-01-01", "1", "d"},
    {"m/d/yyyy", "1900-01-01", "", "d"},
    {"", "1900-02-28", "59", "d"},
    {"", "1900-03-01", "", "d"},
};
const std::vector<CellCase> kCases1904 = {
    {"m/d/yyyy", "1900-01-01", "1900-01-01", "d"},
};

std::vector<CellCase> joined(std::vector<CellCase> cases, const std::vector<CellCase>& more) {
    cases.insert(cases.end(), more.begin(), more.end());
    return cases;
}

// The first field of each line, its quotes taken off (no case holds a quote or a comma).
std::vector<std::string> firstFields(const std::string& csv) {
    std::vector<std::string> fields;
    std::istringstream lines(csv);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() >= 2 && line.front() == '"' && line.back() == '"') line = line.substr(1, line.size() - 2);
        fields.push_back(line);
    }
    return fields;
}

using IsoDateCellsOracleTest = apptest::ProgramRunTest;

TEST_F(IsoDateCellsOracleTest, DateCellsShowAsLibreOfficeShowsThemButWhereWeDifferOnPurpose) {
    if (!testsupport::OfficeOracle::available()) GTEST_SKIP() << "soffice (libreoffice-calc-nogui) is not installed";
    struct Book {
        std::string name;
        bool date1904;
        std::vector<CellCase> cases;
    };
    const Book books[] = {{"dates", false, joined(kCases, kCases1900)}, {"dates1904", true, joined(kCases, kCases1904)}};
    for (const Book& book : books)
        ASSERT_TRUE(formattedcells::writeWorkbook(temporary.file(book.name + ".xlsx"), book.cases, book.date1904));
    const apptest::RunResult conversion = run({"dates.xlsx", "dates1904.xlsx"});
    ASSERT_EQ(conversion.status, 0) << conversion.errors;
    std::filesystem::create_directories(temporary.file("office"));
    testsupport::OfficeOracle oracle;
    const testsupport::ProgramRun reading =
        oracle.convert({temporary.file("dates.xlsx"), temporary.file("dates1904.xlsx")},
                       "csv:Text - txt - csv (StarCalc):44,34,76,1", temporary.file("office"));
    ASSERT_EQ(reading.exitStatus, 0) << reading.messages;

    for (const Book& book : books) {
        SCOPED_TRACE(book.name);
        const std::vector<std::string> ours = firstFields(testsupport::readBytes(temporary.file(book.name + ".csv")));
        const std::vector<std::string> office =
            firstFields(testsupport::readBytes(temporary.file("office/" + book.name + ".csv")));
        ASSERT_EQ(ours.size(), book.cases.size());
        ASSERT_EQ(office.size(), book.cases.size()) << "LibreOffice did not convert the workbook";
        for (std::size_t index = 0; index < book.cases.size(); ++index) {
            const CellCase& c = book.cases[index];
            SCOPED_TRACE(std::string("'") + c.code + "' '" + c.value + "'");
            if (c.line[0] == '\0') {
                EXPECT_EQ(ours[index], office[index]);
                continue;
            }
            // Only a General cell shows the serial, which the date system changes.
            if (!(book.date1904 && c.code[0] == '\0')) {
                EXPECT_EQ(ours[index], c.line);
            }
            EXPECT_NE(ours[index], office[index]) << "LibreOffice now agrees: the case moves to the first list";
        }
    }
}

}  // namespace
