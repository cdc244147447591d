// ISO 8601 texts of date cells -> the serial of the workbook's date system, or none (the cell shows its
// text as written).
#include <gtest/gtest.h>

#include <optional>

#include "import/spreadsheet/sheets/IsoDateValue.h"

namespace {

constexpr double kDay = 86400;

struct IsoCase {
    const char* text;
    std::optional<double> serial;  // in the 1900 date system
};

TEST(IsoDateValueTest, DatesTimesAndZonesBecomeSerials) {
    const IsoCase cases[] = {
        {"2015-01-01", 42005},
        {"2015-01-01T00:00:00", 42005},
        {"2015-01-01T13:45", 42005 + (13 * 3600 + 45 * 60) / kDay},
        {"2015-01-01T13:45:30", 42005 + (13 * 3600 + 45 * 60 + 30) / kDay},
        {"2015-01-01T13:45:30.25", 42005 + (13 * 3600 + 45 * 60 + 30.25) / kDay},
        // Digits past the ninth change nothing a format shows, but they must still be digits.
        {"2015-01-01T13:45:30.1234567891234", 42005 + (13 * 3600 + 45 * 60 + 30.123456789) / kDay},
        // A zone moves the time to UTC, into the day before or after where it must.
        {"2015-01-01T13:45:30Z", 42005 + (13 * 3600 + 45 * 60 + 30) / kDay},
        {"2015-01-01T13:45:30+02:00", 42005 + (11 * 3600 + 45 * 60 + 30) / kDay},
        {"2015-01-01T13:45-05:30", 42005 + (19 * 3600 + 15 * 60) / kDay},
        {"2015-01-01T00:00:00+14:00", 42004 + 10 / 24.0},
        {"2015-01-01T24:00:00", 42006},
        {" 2015-01-01\n", 42005},
        // A time alone is day 0's; with a zone it goes around the clock.
        {"13:45:30", (13 * 3600 + 45 * 60 + 30) / kDay},
        {"13:45", (13 * 3600 + 45 * 60) / kDay},
        {"01:00+02:00", 23 / 24.0},
        // The 1900 date system counts a 29 February 1900 (serial 60): the days before it are one lower,
        // as the formats show them.
        {"1899-12-30", 0},
        {"1900-01-01", 1},
        {"1900-02-28", 59},
        {"1900-03-01", 61},
        {"2000-02-29", 36585},
        {"9999-12-31T23:59:59", 2958465 + 86399 / kDay},
    };
    for (const IsoCase& c : cases) {
        const std::optional<double> serial = isoDateSerial(c.text, false);
        ASSERT_TRUE(serial.has_value()) << "'" << c.text << "'";
        EXPECT_DOUBLE_EQ(*serial, *c.serial) << "'" << c.text << "'";
    }
}

TEST(IsoDateValueTest, The1904DateSystemCountsFromItsOwnDayZero) {
    EXPECT_EQ(isoDateSerial("2015-01-01", true), 40543);
    EXPECT_EQ(isoDateSerial("1904-01-01T12:00", true), 0.5);
    EXPECT_EQ(isoDateSerial("13:45", true), isoDateSerial("13:45", false));
    EXPECT_EQ(isoDateSerial("1903-12-31", true), std::nullopt) << "before day 0";
    EXPECT_EQ(isoDateSerial("1904-01-01T00:30+01:00", true), std::nullopt) << "moved before day 0";
}

TEST(IsoDateValueTest, ATextThatIsNoShowableIsoDateHasNoSerial) {
    const char* const texts[] = {
        "", "hello", "2015", "2015-01", "2015-1-1", "20150101", "+002015-01-01", "2015-01-01T", "T13:45",
        "2015-01-01 13:45", "2015-01-01t13:45", "2015-01-01T13", "2015-01-01T13:45:30.", "2015-01-01T13:45:3",
        // Fields out of their range, never wrapped into the next.
        "2015-13-01", "2015-00-10", "2015-02-29", "1900-02-29", "2015-04-31", "2015-01-32", "2015-01-00",
        "2015-01-01T25:00", "2015-01-01T24:00:01", "2015-01-01T13:60", "2015-01-01T13:45:60", "24:30",
        // Zones spelt otherwise, or past a day.
        "2015-01-01T13:45:30+0200", "2015-01-01T13:45:30+02", "2015-01-01T13:45:30+24:00", "2015-01-01T13:45Zx",
        // Before day 0 or past 9999-12-31: no date format can show them.
        "1899-12-29", "1800-01-01", "0000-01-01", "10000-01-01", "9999-12-31T23:30-01:00",
        "2015-01-01T13:45:30.5junk", "\xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x91\xEF\xBC\x95-01-01",
    };
    for (const char* text : texts) EXPECT_EQ(isoDateSerial(text, false), std::nullopt) << "'" << text << "'";
}

}  // namespace
