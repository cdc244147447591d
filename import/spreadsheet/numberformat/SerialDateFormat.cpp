// Writing a date or time section: runs of d, m, y, h and s, the year e, the weekday aaa and aaaa, the
// era g and its year e under a locale that counts eras, AM/PM and A/P, elapsed hours, minutes and
// seconds, fractions of a second, and a currency bracket's text.
#include <charconv>

#include "foundation/text/TextBoundary.h"
#include "import/spreadsheet/numberformat/DateNames.h"
#include "import/spreadsheet/numberformat/FormatSection.h"
#include "import/spreadsheet/numberformat/FormatSpacing.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"
#include "import/spreadsheet/numberformat/FormatWriters.h"

namespace {
constexpr std::size_t kAbbreviationLength = 3;

void putNumber(FormatText& out, std::int64_t number, std::size_t width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    const std::size_t length = static_cast<std::size_t>(end - digits);
    for (std::size_t pad = length; pad < width; ++pad) out.put(u'0');
    out.putAscii({digits, length});
}

// Whether an 'm' run of a section that holds both dates and times means minutes: seconds follow
// before any day or year. A letter after '_', '*' or '\\' is no code: the mm of "dd/mm_s hh"
// is the month.
bool hasSecondsContext(std::u16string_view section, std::size_t from) {
    bool seconds = false;
    for (std::size_t k = from; k < section.size(); ++k) {
        const char16_t c = foldDateLetter(section[k]);
        if (c == u'"') {
            k = skipQuoted(section, k) - 1;
        } else if (hidesNextCharacter(c)) {
            ++k;
        } else if (c == u'.' && k + 1 < section.size() && section[k + 1] == u'0') {
            seconds = true;
        } else if (c == u'[') {
            const std::size_t close = findClosingBracket(section, k);
            if (elapsedUnit(section.substr(k + 1, close - k - 1)) != 0) return true;
            k = close;
        } else if (c == u's') {
            return true;
        } else if (c == u'd' || c == u'y' || c == u'e' || c == u'E' || c == u';') {
            return false;
        }
    }
    return seconds;
}

// The code point that starts the name (a letter beyond the BMP stays whole).
std::u16string_view firstLetter(std::u16string_view name) {
    const bool pair = name.size() >= 2 && isHighSurrogate(name[0]) && isLowSurrogate(name[1]);
    return name.substr(0, pair ? 2 : 1);
}

// Where the section writes a day of the month ("d" or "dd") before and after the position: some
// languages change a month's name beside one ("15 мая", "toukokuun 15").
MonthNameCase monthCaseAt(std::u16string_view section, std::size_t position) {
    bool dayBefore = false;
    bool dayAfter = false;
    for (std::size_t k = 0; k < section.size() && section[k] != u';'; ++k) {
        const char16_t c = foldDateLetter(section[k]);
        if (c == u'"') {
            k = skipQuoted(section, k) - 1;
        } else if (c == u'[') {
            k = findClosingBracket(section, k);
        } else if (hidesNextCharacter(c)) {
            ++k;
        } else if (c == u'd') {
            std::size_t length = 1;
            while (k + length < section.size() && foldDateLetter(section[k + length]) == u'd') ++length;
            if (length <= 2) (k < position ? dayBefore : dayAfter) = true;
            k += length - 1;
        }
    }
    if (dayBefore) return MonthNameCase::kAfterDay;
    return dayAfter ? MonthNameCase::kBeforeDay : MonthNameCase::kAlone;
}

class DateLayout {
public:
    DateLayout(const DateTimeFields& fields, std::u16string_view section, FormatSectionInfo& info, FormatText& out)
        : fields(fields), section(section), info(info), out(out),
          names(info.localeId != 0 ? dateNamesFor(info.localeId) : nullptr) {}

    void run() {
        for (i = 0; i < section.size() && section[i] != u';'; ++i) writeCharacter(section[i]);
    }

private:
    const DateTimeFields& fields;
    std::u16string_view section;
    FormatSectionInfo& info;
    FormatText& out;
    const DateNames* names;  // the locale prefix's language; null for the interface language's names
    bool afterHour = false;
    std::size_t i = 0;

    std::size_t runLength(char16_t letter) const {
        std::size_t length = 1;
        while (i + length < section.size() && foldDateLetter(section[i + length]) == letter) ++length;
        return length;
    }

    void writeCharacter(char16_t c) {
        switch (c) {
        case u'd': case u'D': writeDay(); break;
        case u'm': case u'M': writeMonthOrMinutes(); break;
        case u'y': case u'Y': writeYear(); break;
        case u'e': case u'E': writeYearCode(); break;
        case u'g': case u'G': writeEraOrLetter(c); break;
        case u'h': case u'H': writeHour(); break;
        case u's': case u'S': writeSecond(); break;
        case u'.': out.put(c); if (i + 1 < section.size() && section[i + 1] == u'0') writeSubsecond(); break;
        case u'A': case u'a': if (isWeekdayRun(section, i)) writeWeekday(); else writeAmPm(c); break;
        case u'[': writeBracket(); break;
        // Separators and signs read as themselves: "yyyy-mm-dd", "(ddd)".
        case u' ': case u',': case u'/': case u':': case u'-': case u'(': case u')': case u'+': case u'$':
            out.put(c);
            break;
        case u'"': i = writeQuoted(section, i, out); break;
        case u'\\': if (i + 1 < section.size()) out.put(section[++i]); break;
        case u'_': i = writeSpaceWidth(section, i, out); break;
        case u'*': i = skipColumnFill(section, i); break;
        case u'#': case u'%': failFormatCode(__LINE__);
        case u'@': break;
        default: out.put(c);  // any other character, in any script, as it stands ("yyyy年m月d日")
        }
    }

    void writeDay() {
        const std::size_t length = runLength(u'd');
        i += length - 1;
        afterHour = false;
        if (length <= 2) {
            putNumber(out, fields.day, length);
            info.kindFlags |= formatkind::kWroteDay;
        } else if (length <= 4) {
            out.put(length == 3 ? shortDayName() : fullDayName());
            info.kindFlags |= length == 3 ? formatkind::kWroteDayAbbrev : formatkind::kWroteDayName;
        } else {
            failFormatCode(__LINE__);
        }
    }

    std::u16string_view fullDayName() const { return names ? names->day(fields.weekday) : dayName(fields.weekday); }
    std::u16string_view shortDayName() const {
        return names ? names->dayShort(fields.weekday) : dayName(fields.weekday).substr(0, kAbbreviationLength);
    }
    std::u16string_view fullMonthName(MonthNameCase nameCase) const {
        return names ? names->month(fields.month, nameCase) : monthName(fields.month);
    }
    std::u16string_view shortMonthName() const {
        return names ? names->monthShort(fields.month) : monthName(fields.month).substr(0, kAbbreviationLength);
    }

    bool runMeansMinutes(std::size_t after) const {
        if (!info.has(formatkind::kDate)) return true;
        if (!info.has(formatkind::kTime)) return false;
        return afterHour || hasSecondsContext(section, after);
    }

    void writeMonthOrMinutes() {
        const std::size_t length = runLength(u'm');
        i += length - 1;
        if (length <= 2 && runMeansMinutes(i + 1)) {
            putNumber(out, fields.minute, length);
            info.kindFlags |= formatkind::kWroteMinute;
        } else if (length <= 2) {
            putNumber(out, fields.month, length);
            info.kindFlags |= formatkind::kWroteMonth;
        } else if (length <= 5) {
            if (length == 3) out.put(shortMonthName());
            else if (length == 4) out.put(fullMonthName(monthCaseAt(section, i)));
            else out.put(firstLetter(fullMonthName(MonthNameCase::kAlone)));
            info.kindFlags |= length == 3   ? formatkind::kWroteMonthAbbrev
                              : length == 4 ? formatkind::kWroteMonthName
                                            : formatkind::kLiteral;
        } else {
            failFormatCode(__LINE__);
        }
        afterHour = false;
    }

    void writeYear() {
        const std::size_t length = runLength(u'y');
        i += length - 1;
        afterHour = false;
        if (length == 2) {
            putNumber(out, fields.year % 100, 2);
            info.kindFlags |= formatkind::kWroteYear2;
        } else if (length == 4) {
            putNumber(out, fields.year, 4);
            info.kindFlags |= formatkind::kWroteYear4;
        } else {
            failFormatCode(__LINE__);
        }
    }

    const CalendarEra* era() const { return names ? names->eraOf(fields.year, fields.month, fields.day) : nullptr; }

    // A run of e is the year: of the era where the locale counts eras ("e" 5, "ee" 05), else in full, as
    // "yyyy".
    void writeYearCode() {
        const std::size_t length = letterRunLength(section, i);
        i += length - 1;
        afterHour = false;
        if (const CalendarEra* current = era()) {
            putNumber(out, fields.year - current->firstDay / 10000 + 1, length >= 2 ? 2 : 1);
            info.kindFlags |= formatkind::kWroteYear2;
        } else {
            putNumber(out, fields.year, 4);
            info.kindFlags |= formatkind::kWroteYear4;
        }
    }

    // Under a locale that counts eras a run of g is the era: "g" its letter, "gg" its initial, "ggg" and
    // longer its name. Elsewhere "g" is a letter as written, and "G" no code a date section can write.
    void writeEraOrLetter(char16_t c) {
        const CalendarEra* current = era();
        if (current == nullptr) {
            if (c == u'G') failFormatCode(__LINE__);
            out.put(c);
            return;
        }
        const std::size_t length = letterRunLength(section, i);
        i += length - 1;
        afterHour = false;
        out.put(length == 1 ? current->letter : length == 2 ? current->initial : current->name);
        info.kindFlags |= formatkind::kLiteral;
    }

    // "aaa" is the weekday's short name and "aaaa" its full name, as "ddd" and "dddd" show them.
    void writeWeekday() {
        const std::size_t length = letterRunLength(section, i);
        i += length - 1;
        afterHour = false;
        out.put(length == 3 ? shortDayName() : fullDayName());
        info.kindFlags |= length == 3 ? formatkind::kWroteDayAbbrev : formatkind::kWroteDayName;
    }

    void writeHour() {
        const std::size_t length = runLength(u'h');
        i += length - 1;
        if (length > 2) failFormatCode(__LINE__);
        int hour = fields.hour;
        if (info.has(formatkind::kAmPm)) {
            hour %= 12;
            if (hour == 0) hour = 12;
        }
        putNumber(out, hour, length);
        info.kindFlags |= formatkind::kWroteHour;
        afterHour = true;
    }

    void writeSecond() {
        const std::size_t length = runLength(u's');
        i += length - 1;
        if (length > 2) failFormatCode(__LINE__);
        putNumber(out, fields.second, length);
        info.kindFlags |= formatkind::kWroteSecond;
        afterHour = true;
    }

    void writeSubsecond() {
        ++i;
        const std::size_t length = runLength(u'0');
        i += length - 1;
        // The fields were rounded to the section's own count of decimals.
        if (length != info.fractionDigits || length > 3) failFormatCode(__LINE__);
        putNumber(out, fields.subsecond, length);
    }

    void writeAmPm(char16_t a) {
        const bool lower = a == u'a';
        const std::u16string_view rest = section.substr(i + 1);
        if (!rest.empty() && (rest[0] == u'M' || rest[0] == u'm')) {
            if (rest.substr(0, 4) != (lower ? u"m/pm" : u"M/PM")) failFormatCode(__LINE__);
            writeAmPmMarker(lower);
            i += 4;
        } else if (!rest.empty() && rest[0] == u'/') {
            if (rest.size() < 2 || (rest[1] != u'P' && rest[1] != u'p')) failFormatCode(__LINE__);
            out.put(fields.afternoon ? (lower ? u'p' : u'P') : (lower ? u'a' : u'A'));
            i += 2;
        }
        afterHour = false;
    }

    // The language's own markers where it has them, as written ("vorm.", "午後"); "am/pm" lowers the
    // Latin letters of markers written in capitals ("AM" becomes "am").
    void writeAmPmMarker(bool lower) {
        const std::u16string_view own = names ? names->amPm[fields.afternoon ? 1 : 0] : std::u16string_view();
        const std::u16string_view marker = !own.empty() ? own : fields.afternoon ? u"PM" : u"AM";
        for (const char16_t c : marker)
            out.put(lower && c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c);
    }

    // "[h]", "[mm]", "[ss]" and the like: the whole count of the unit since serial 0; the units after it
    // ("[mm]:ss") stay within their own range. The time was rounded to the smallest unit shown, so the
    // count carries what rounding reached ("[mm]:ss" of 59.9999 s is 01:00).
    // A currency bracket writes its currency text ("[$USD-409]" USD).
    void writeBracket() {
        const std::size_t close = findClosingBracket(section, i);
        const std::u16string_view inside = section.substr(i + 1, close - i - 1);
        if (const char16_t unit = elapsedUnit(inside)) {
            putNumber(out, elapsedCount(unit), inside.size());
            afterHour = true;
        } else {
            out.put(bracketCurrencyText(inside));
        }
        i = close;
    }

    std::int64_t elapsedCount(char16_t unit) const {
        const std::int64_t minutes = fields.elapsedHours * 60 + fields.minute;
        if (unit == u'h') return fields.elapsedHours;
        if (unit == u'm') return minutes;
        return minutes * 60 + fields.second;
    }
};
}  // namespace

void formatDateTime(const DateTimeFields& fields, std::u16string_view section, FormatSectionInfo& info,
                    FormatText& out) {
    DateLayout(fields, section, info, out).run();
}
