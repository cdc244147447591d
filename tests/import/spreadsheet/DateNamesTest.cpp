// Month and day names in the language of a format's locale prefix, and the table they come from.
#include <gtest/gtest.h>

#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "import/spreadsheet/numberformat/DateNames.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "resources/DateNamesTable.h"

namespace {

std::string formatted(const char* code, double value) {
    return utf16ToUtf8String(ExFormat(0, utf8ToUtf16String(code)).formatCellValue(value).text);
}

struct NamedCase {
    const char* code;
    double value;
    const char* text;
};

constexpr double kThursday28May2009 = 39961;
constexpr double kThursday28May2009Evening = 39961.75;
constexpr double kThursday1January2009 = 39814;

// Each language writes its names, abbreviated its own way; a month beside a day of the month takes the
// case its language gives it there.
TEST(DateNamesTest, ALocalePrefixShowsItsLanguagesNames) {
    const NamedCase cases[] = {
        {"[$-407]mmmm dddd", kThursday28May2009, "Mai Donnerstag"},
        {"[$-407]ddd, d. mmm yyyy", kThursday28May2009, "Do, 28. Mai 2009"},
        {"[$-C07]mmmm", kThursday1January2009, "Jänner"},  // Austria names January apart
        {"[$-807]mmmm", kThursday1January2009, "Januar"},  // Switzerland takes German's
        {"[$-40C]mmm ddd", kThursday1January2009, "janv. jeu."},
        {"[$€-40C]dddd d mmmm", kThursday28May2009, "jeudi 28 mai"},
        {"[$-C0A]mmmm ddd", kThursday28May2009, "mayo jue"},
        {"[$-410]mmm dddd", kThursday28May2009, "mag giovedì"},
        {"[$-416]dddd", kThursday28May2009, "quinta-feira"},
        {"[$-413]mmm ddd", kThursday28May2009, "mei do"},
        {"[$-41D]mmmm dddd", kThursday28May2009, "maj torsdag"},
        {"[$-406]mmm ddd", kThursday28May2009, "maj tor"},
        {"[$-414]mmm ddd", kThursday1January2009, "jan. to."},
        {"[$-814]dddd", kThursday1January2009, "torsdag"},
        {"[$-415]d mmmm yyyy", kThursday28May2009, "28 maja 2009"},
        {"[$-415]mmmm yyyy", kThursday28May2009, "maj 2009"},
        {"[$-415]d mmm", kThursday28May2009, "28 V"},
        {"[$-405]d. mmmm", kThursday28May2009, "28. května"},
        {"[$-405]mmmm d", kThursday28May2009, "květen 28"},
        {"[$-419]d mmmm yyyy", kThursday28May2009, "28 мая 2009"},
        {"[$-419]mmmm d", kThursday28May2009, "мая 28"},
        {"[$-419]mmmm yyyy", kThursday28May2009, "Май 2009"},
        {"[$-419]dddd, ddd", kThursday28May2009, "четверг, Чт"},
        {"[$-419]dddd mmmm", kThursday28May2009, "четверг Май"},  // a weekday is no day of the month
        {"[$-40B]d. mmmm", kThursday28May2009, "28. toukokuuta"},
        {"[$-40B]mmmm d", kThursday28May2009, "toukokuun 28"},
        {"[$-40B]mmm", kThursday28May2009, "touko"},
        {"[$-411]mmmm mmm dddd ddd", kThursday28May2009, "五月 5月 木曜日 木"},
        {"[$-804]mmmm dddd ddd", kThursday28May2009, "五月 星期四 四"},
        {"[$-404]dddd", kThursday28May2009, "星期四"},
        {"[$-408]mmmm yyyy", kThursday28May2009, "Μάιος 2009"},
        {"[$-408]d mmmm", kThursday28May2009, "28 Μαΐου"},
    };
    for (const NamedCase& c : cases) EXPECT_EQ(formatted(c.code, c.value), c.text) << c.code;
}

TEST(DateNamesTest, FirstLettersAndMarkersFollowTheLanguage) {
    const NamedCase cases[] = {
        {"[$-40C]mmmmm", kThursday1January2009, "j"},
        {"[$-419]mmmmm", kThursday28May2009, "М"},
        {"[$-411]mmmmm", 40143, "十"},  // November: the first letter of 十一月
        {"[$-407]h AM/PM", kThursday28May2009Evening, "6 nachm."},
        {"[$-407]h am/pm", kThursday28May2009, "12 vorm."},
        {"[$-411]h:mm AM/PM", kThursday28May2009Evening, "6:00 午後"},
        {"[$-804]h AM/PM", kThursday28May2009, "12 上午"},
        {"[$-C0A]h AM/PM", kThursday28May2009Evening, "6 p.\u00a0m."},
        {"[$-40C]h AM/PM", kThursday28May2009Evening, "6 PM"},   // French has no markers of its own
        {"[$-40C]h am/pm", kThursday28May2009Evening, "6 pm"},
        {"[$-407]h A/P", kThursday28May2009Evening, "6 P"},      // A/P stays letters
    };
    for (const NamedCase& c : cases) EXPECT_EQ(formatted(c.code, c.value), c.text) << c.code;
}

// A prefix without a table, or no locale at all, keeps the interface language's names; the calendar
// and digit bits above the locale id, and the prefix's place in the section, change nothing.
TEST(DateNamesTest, LocalesWithoutNamesKeepTheInterfaceLanguage) {
    const NamedCase cases[] = {
        {"mmmm dddd", kThursday28May2009, "May Thursday"},
        {"[$-43E]mmmm dddd", kThursday28May2009, "May Thursday"},      // Malay: no table
        {"[$-F800]mmmm", kThursday28May2009, "May"},                   // the system's long date
        {"[$-409]mmm ddd", kThursday28May2009, "May Thu"},
        {"[$-1010407]mmmm", kThursday28May2009, "Mai"},
        {"mmmm[$-407]", kThursday28May2009, "Mai"},
        {"[$-zz]mmmm", kThursday28May2009, "May"},                      // no hexadecimal id
        {"[$-123456789]mmmm", kThursday28May2009, "May"},               // more digits than an id holds
        {"[$-407]mmmm;[$-40C]mmmm", kThursday28May2009, "Mai"},
        {"0;[$-40C]mmmm", -kThursday28May2009, "mai"},                 // each section its own
    };
    for (const NamedCase& c : cases) EXPECT_EQ(formatted(c.code, c.value), c.text) << c.code;
}

TEST(DateNamesTest, TheShippedTableReadsWhole) {
    const DateNamesTable table = parseDateNamesTable(dateNamesTableSource());
    EXPECT_TRUE(table.problems.empty()) << table.problems.front();
    // The languages a workbook most often names, each with every name.
    for (const std::uint32_t id : {0x407u, 0x40Cu, 0xC0Au, 0x410u, 0x816u, 0x413u, 0x41Du, 0x406u, 0x414u, 0x40Bu,
                                   0x415u, 0x405u, 0x419u, 0x411u, 0x804u}) {
        const DateNames* names = table.find(id);
        ASSERT_NE(names, nullptr) << std::hex << id;
        for (int month = 1; month <= 12; ++month) {
            EXPECT_FALSE(names->month(month, MonthNameCase::kAlone).empty()) << std::hex << id;
            EXPECT_FALSE(names->monthShort(month).empty()) << std::hex << id;
        }
        for (int day = 0; day < 7; ++day) EXPECT_FALSE(names->dayShort(day).empty()) << std::hex << id;
    }
}

TEST(DateNamesTest, ATableLineThatCannotBeReadIsToldAndTheRestKept) {
    const DateNamesTable table = parseDateNamesTable(
        "# a note\n"
        "07\tmonths\tA|B|C|D|E|F|G|H|I|J|K|L\n"
        "07\tmonths-short\ta|b|c|d|e|f|g|h|i|j|k|l\n"
        "07\tdays\tSo|Mo|Di|Mi|Do|Fr|Sa\r\n"
        "07\tdays-short\ts|m|d|m|d|f|s\n"
        "07\tam-pm\tonly one\n"          // two markers wanted
        "07\tseasons\tW|S\n"             // no such field
        "07\tmonths\tA|B|C|D|E|F|G|H|I|J|K|L\n"  // given twice
        "0C07\tmonths-short\tx|b|c|d|e|f|g|h|i|j|k|l\n"
        "0C0C\tdays\t1|2|3|4|5|6|7\n"    // its language has no entry
        "16\tdays\t1|2|3|4|5|6|7\n"      // a language without months
        "xyz\tdays\t1\n"
        "07 months A\n");
    EXPECT_EQ(table.problems.size(), 7u);
    const DateNames* austria = table.find(0xC07);
    ASSERT_NE(austria, nullptr);
    EXPECT_EQ(austria->monthShort(1), u"x");
    EXPECT_EQ(austria->day(0), u"So");  // taken from German, its CR left out
    EXPECT_TRUE(austria->amPm[0].empty());
    EXPECT_EQ(table.find(0xC0C), nullptr);
    EXPECT_EQ(table.find(0x416), nullptr);
    EXPECT_EQ(table.find(0x807)->month(12, MonthNameCase::kAfterDay), u"L");  // no case form: the name
}

}  // namespace
