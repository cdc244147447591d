#pragma once
// The month and day names, and the AM/PM markers, of the languages a date format may name with a locale
// prefix ("[$-407]mmmm dddd" shows "Mai Donnerstag"). They come from a table the program carries
// (resources/numberformats/DateNames.txt), read once; a locale the table lacks has no names here, and
// the format then shows the interface language's (FormatStrings.h).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// An era of a calendar that counts its years from each era's first day (the Japanese one: 令和 from
// 2019-05-01). The names run from the shortest, the letter "g" shows, to the full name "ggg" shows.
struct CalendarEra {
    std::int32_t firstDay = 0;     // year * 10000 + month * 100 + day
    std::u16string letter;         // "R"
    std::u16string initial;        // "令"
    std::u16string name;           // "令和"
};

// Where a month's name stands, for the languages whose names change beside a day of the month.
enum class MonthNameCase : std::uint8_t { kAlone, kAfterDay, kBeforeDay };

struct DateNames {
    std::array<std::u16string, 12> months;
    std::array<std::u16string, 12> monthsShort;
    std::array<std::u16string, 12> monthsAfterDay;   // all empty where the language keeps the name
    std::array<std::u16string, 12> monthsBeforeDay;  // likewise
    std::array<std::u16string, 7> days;              // from Sunday
    std::array<std::u16string, 7> daysShort;
    std::array<std::u16string, 2> amPm;              // both empty where the language has no markers of its own
    std::vector<CalendarEra> eras;                   // from the earliest; empty where the language counts no eras

    // month 1 to 12; empty outside.
    std::u16string_view month(int number, MonthNameCase nameCase) const;
    std::u16string_view monthShort(int number) const;
    // weekday 0 (Sunday) to 6; empty outside.
    std::u16string_view day(int weekday) const;
    std::u16string_view dayShort(int weekday) const;
    // The era a date lies in; null without eras or before the first.
    const CalendarEra* eraOf(int year, int month, int day) const;
};

struct DateNamesEntry {
    std::uint16_t localeId = 0;  // a primary language (below 0x400) or a whole locale id
    DateNames names;
};

struct DateNamesTable {
    std::vector<DateNamesEntry> entries;
    std::vector<std::string> problems;  // one line each for what could not be read; the rest is kept

    // The names for the locale: its own entry, else its primary language's; null for neither.
    const DateNames* find(std::uint32_t localeId) const;
};

// Reads the table's text (its format is described at the top of the table itself).
DateNamesTable parseDateNamesTable(std::string_view source);

// The names for a locale id, from the table the program carries; null when it has none.
const DateNames* dateNamesFor(std::uint32_t localeId);
