#include "import/spreadsheet/numberformat/DateNames.h"

#include <algorithm>
#include <charconv>

#include "foundation/encoding/Utf8Codec.h"
#include "resources/DateNamesTable.h"

namespace {

// Locale ids keep their primary language in the low ten bits; the bits above name the country.
constexpr std::uint32_t kPrimaryLanguageMask = 0x3FF;
// The calendar and digit bits some workbooks add above the sixteen of the locale id ("[$-1010409]").
constexpr std::uint32_t kLocaleIdMask = 0xFFFF;

template <std::size_t N>
std::u16string_view nameAt(const std::array<std::u16string, N>& names, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= N) return {};
    return names[static_cast<std::size_t>(index)];
}

// A field a line of the table may give: its key, and where its count of names go in the entry.
struct Field {
    std::string_view key;
    std::u16string* first;
    std::size_t count;
};

struct ParsedEntry {
    DateNamesEntry entry;
    std::vector<std::string_view> fieldsSet;
};

std::vector<Field> fieldsOf(DateNames& names) {
    return {{"months", names.months.data(), 12},
            {"months-short", names.monthsShort.data(), 12},
            {"months-after-day", names.monthsAfterDay.data(), 12},
            {"months-before-day", names.monthsBeforeDay.data(), 12},
            {"days", names.days.data(), 7},
            {"days-short", names.daysShort.data(), 7},
            {"am-pm", names.amPm.data(), 2}};
}

constexpr std::string_view kErasField = "eras";
// An era is its first day and its three names: "2019-05-01 R 令 令和".
constexpr std::size_t kEraParts = 4;

std::int32_t dateKey(int year, int month, int day) {
    return year * 10000 + month * 100 + day;
}

constexpr std::string_view kRequiredFields[] = {"months", "months-short", "days", "days-short"};

std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (;;) {
        const std::size_t at = text.find(separator);
        pieces.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return pieces;
        text.remove_prefix(at + 1);
    }
}

bool readLocaleId(std::string_view text, std::uint16_t* id) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > kLocaleIdMask) return false;
    *id = static_cast<std::uint16_t>(value);
    return true;
}

bool readNumber(std::string_view text, int* number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), *number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// "1868-01-01": a day of the years 1 to 9999.
bool readEraDay(std::string_view text, std::int32_t* key) {
    const std::vector<std::string_view> parts = split(text, '-');
    int year = 0;
    int month = 0;
    int day = 0;
    if (parts.size() != 3 || !readNumber(parts[0], &year) || !readNumber(parts[1], &month) ||
        !readNumber(parts[2], &day) || year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31)
        return false;
    *key = dateKey(year, month, day);
    return true;
}

// The eras of one line, each after the one before it; false, with the reason, when they cannot be read.
bool readEras(std::string_view text, std::vector<CalendarEra>& eras, std::string* why) {
    for (const std::string_view item : split(text, '|')) {
        const std::vector<std::string_view> parts = split(item, ' ');
        CalendarEra era;
        const bool blank = std::any_of(parts.begin(), parts.end(), [](std::string_view part) { return part.empty(); });
        if (parts.size() != kEraParts || blank || !readEraDay(parts[0], &era.firstDay)) {
            *why = "an era wants its first day (YYYY-MM-DD), its letter, its initial and its name";
            return false;
        }
        if (!eras.empty() && eras.back().firstDay >= era.firstDay) {
            *why = "the eras are not in the order of their first days";
            return false;
        }
        era.letter = utf8ToUtf16String(parts[1]);
        era.initial = utf8ToUtf16String(parts[2]);
        era.name = utf8ToUtf16String(parts[3]);
        eras.push_back(std::move(era));
    }
    return true;
}

ParsedEntry& entryFor(std::vector<ParsedEntry>& entries, std::uint16_t id) {
    for (ParsedEntry& parsed : entries)
        if (parsed.entry.localeId == id) return parsed;
    entries.emplace_back();
    entries.back().entry.localeId = id;
    return entries.back();
}

bool hasField(const ParsedEntry& parsed, std::string_view key) {
    return std::find(parsed.fieldsSet.begin(), parsed.fieldsSet.end(), key) != parsed.fieldsSet.end();
}

// One "language <tab> field <tab> names" line into its entry; false, with the reason, when it cannot be.
bool readLine(std::string_view line, std::vector<ParsedEntry>& entries, std::string* why) {
    const std::vector<std::string_view> columns = split(line, '\t');
    std::uint16_t id = 0;
    if (columns.size() != 3 || !readLocaleId(columns[0], &id)) {
        *why = "not a locale id, a field and its names separated by tabs";
        return false;
    }
    ParsedEntry& parsed = entryFor(entries, id);
    if (columns[1] == kErasField) {
        if (hasField(parsed, kErasField)) {
            *why = "the field 'eras' is given twice";
            return false;
        }
        std::vector<CalendarEra> eras;
        if (!readEras(columns[2], eras, why)) return false;
        parsed.entry.names.eras = std::move(eras);
        parsed.fieldsSet.push_back(kErasField);
        return true;
    }
    for (const Field& field : fieldsOf(parsed.entry.names)) {
        if (field.key != columns[1]) continue;
        const std::vector<std::string_view> names = split(columns[2], '|');
        const bool blank = std::any_of(names.begin(), names.end(), [](std::string_view name) { return name.empty(); });
        if (names.size() != field.count || blank) {
            *why = "the field '" + std::string(field.key) + "' wants " + std::to_string(field.count) + " names";
            return false;
        }
        if (hasField(parsed, field.key)) {
            *why = "the field '" + std::string(field.key) + "' is given twice";
            return false;
        }
        for (std::size_t index = 0; index < names.size(); ++index) field.first[index] = utf8ToUtf16String(names[index]);
        parsed.fieldsSet.push_back(field.key);
        return true;
    }
    *why = "no field is named '" + std::string(columns[1]) + "'";
    return false;
}

// A language's entry names its months and days; a locale's may give only what differs.
bool isComplete(const ParsedEntry& parsed) {
    return std::all_of(std::begin(kRequiredFields), std::end(kRequiredFields),
                       [&](std::string_view key) { return hasField(parsed, key); });
}

const ParsedEntry* languageOf(const std::vector<ParsedEntry>& parsed, std::uint16_t localeId) {
    for (const ParsedEntry& other : parsed)
        if (other.entry.localeId == (localeId & kPrimaryLanguageMask)) return &other;
    return nullptr;
}

// A whole locale id takes from its primary language every field it does not give itself.
void inheritFrom(ParsedEntry& locale, const ParsedEntry& language) {
    std::vector<Field> own = fieldsOf(locale.entry.names);
    DateNames inheritedNames = language.entry.names;
    std::vector<Field> inherited = fieldsOf(inheritedNames);
    for (std::size_t field = 0; field < own.size(); ++field) {
        if (hasField(locale, own[field].key)) continue;
        std::copy_n(inherited[field].first, own[field].count, own[field].first);
    }
    if (!hasField(locale, kErasField)) locale.entry.names.eras = language.entry.names.eras;
}

}  // namespace

std::u16string_view DateNames::month(int number, MonthNameCase nameCase) const {
    std::u16string_view name;
    if (nameCase == MonthNameCase::kAfterDay) name = nameAt(monthsAfterDay, number - 1);
    if (nameCase == MonthNameCase::kBeforeDay) name = nameAt(monthsBeforeDay, number - 1);
    return name.empty() ? nameAt(months, number - 1) : name;
}

std::u16string_view DateNames::monthShort(int number) const { return nameAt(monthsShort, number - 1); }
std::u16string_view DateNames::day(int weekday) const { return nameAt(days, weekday); }
std::u16string_view DateNames::dayShort(int weekday) const { return nameAt(daysShort, weekday); }

const CalendarEra* DateNames::eraOf(int year, int month, int day) const {
    const std::int32_t key = dateKey(year, month, day);
    const CalendarEra* found = nullptr;
    for (const CalendarEra& era : eras)
        if (era.firstDay <= key) found = &era;
    return found;
}

const DateNames* DateNamesTable::find(std::uint32_t localeId) const {
    const std::uint32_t id = localeId & kLocaleIdMask;
    for (const std::uint32_t wanted : {id, id & kPrimaryLanguageMask})
        for (const DateNamesEntry& entry : entries)
            if (entry.localeId == wanted) return &entry.names;
    return nullptr;
}

DateNamesTable parseDateNamesTable(std::string_view source) {
    std::vector<ParsedEntry> parsed;
    DateNamesTable table;
    int lineNumber = 0;
    for (std::string_view line : split(source, '\n')) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty() || line.front() == '#') continue;
        std::string why;
        if (!readLine(line, parsed, &why)) table.problems.push_back("line " + std::to_string(lineNumber) + ": " + why);
    }
    // Every locale takes from its language before any entry is kept: the table keeps its entries apart.
    std::vector<bool> usable(parsed.size(), false);
    for (std::size_t index = 0; index < parsed.size(); ++index) {
        ParsedEntry& entry = parsed[index];
        const std::uint16_t id = entry.entry.localeId;
        if (id <= kPrimaryLanguageMask) {
            usable[index] = isComplete(entry);
        } else if (const ParsedEntry* language = languageOf(parsed, id); language != nullptr && isComplete(*language)) {
            inheritFrom(entry, *language);
            usable[index] = true;
        }
        if (!usable[index])
            table.problems.push_back("the locale " + std::to_string(id) + " lacks a field of months or days");
    }
    for (std::size_t index = 0; index < parsed.size(); ++index)
        if (usable[index]) table.entries.push_back(std::move(parsed[index].entry));
    return table;
}

const DateNames* dateNamesFor(std::uint32_t localeId) {
    static const DateNamesTable table = parseDateNamesTable(dateNamesTableSource());
    return table.find(localeId);
}
