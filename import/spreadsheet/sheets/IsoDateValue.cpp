#include "import/spreadsheet/sheets/IsoDateValue.h"

#include <cstdint>

#include "import/spreadsheet/numberformat/SerialDate.h"
#include "import/spreadsheet/sheets/XmlBlanks.h"

namespace {

// Digits of a fraction of a second beyond these change nothing a format can show.
constexpr std::size_t kMostFractionDigits = 9;

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// Reads the text from its start on; every field has a fixed count of digits, so none can overflow.
class IsoReader {
public:
    explicit IsoReader(std::string_view text) : text(text) {}

    bool atEnd() const { return at == text.size(); }
    bool peek(char unit) const { return at < text.size() && text[at] == unit; }

    bool skip(char unit) {
        if (!peek(unit)) return false;
        ++at;
        return true;
    }

    // Exactly count digits as a number, between lowest and highest.
    bool number(int count, int lowest, int highest, int& value) {
        if (text.size() - at < static_cast<std::size_t>(count)) return false;
        value = 0;
        for (int index = 0; index < count; ++index) {
            const char unit = text[at++];
            if (unit < '0' || unit > '9') return false;
            value = value * 10 + (unit - '0');
        }
        return value >= lowest && value <= highest;
    }

    // One digit or more after the decimal point, as a fraction of 1.
    bool fraction(double& value) {
        std::int64_t numerator = 0;
        std::int64_t denominator = 1;
        const std::size_t start = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            if (at - start >= kMostFractionDigits) continue;
            numerator = numerator * 10 + (text[at] - '0');
            denominator *= 10;
        }
        value = static_cast<double>(numerator) / static_cast<double>(denominator);
        return at > start;
    }

private:
    std::string_view text;
    std::size_t at = 0;
};

// "YYYY-MM-DD" as a serial day of the workbook's date system.
bool readDate(IsoReader& reader, bool date1904, std::int64_t& serialDay) {
    int year = 0;
    int month = 0;
    int day = 0;
    if (!reader.number(4, 1, 9999, year) || !reader.skip('-') || !reader.number(2, 1, 12, month) ||
        !reader.skip('-') || !reader.number(2, 1, daysInMonth(year, month), day))
        return false;
    serialDay = dateToWorkbookDay(year, month, day, date1904);
    return true;
}

// "hh:mm", "hh:mm:ss" or "hh:mm:ss.fff" as seconds from midnight; "24:00:00" is the next midnight.
bool readTime(IsoReader& reader, std::int64_t& seconds, double& fraction) {
    int hour = 0;
    int minute = 0;
    int second = 0;
    fraction = 0;
    if (!reader.number(2, 0, 24, hour) || !reader.skip(':') || !reader.number(2, 0, 59, minute)) return false;
    if (reader.skip(':')) {
        if (!reader.number(2, 0, 59, second)) return false;
        if (reader.skip('.') && !reader.fraction(fraction)) return false;
    }
    if (hour == 24 && (minute != 0 || second != 0 || fraction != 0)) return false;
    seconds = hour * 3600 + minute * 60 + second;
    return true;
}

// Nothing, "Z", or "+hh:mm" / "-hh:mm", as the seconds the zone is ahead of UTC.
bool readZone(IsoReader& reader, std::int64_t& secondsAhead) {
    secondsAhead = 0;
    if (reader.atEnd() || reader.skip('Z')) return true;
    const bool behind = reader.peek('-');
    if (!reader.skip('+') && !reader.skip('-')) return false;
    int hours = 0;
    int minutes = 0;
    if (!reader.number(2, 0, 23, hours) || !reader.skip(':') || !reader.number(2, 0, 59, minutes)) return false;
    secondsAhead = (hours * 3600 + minutes * 60) * (behind ? -1 : 1);
    return true;
}

}  // namespace

std::optional<double> isoDateSerial(std::string_view text, bool date1904) {
    const std::string_view body = withoutXmlBlanks(text);
    IsoReader reader(body);
    // A time of day alone ("hh:" where a date has its year) has no date: it is day 0's.
    const bool timeAlone = body.size() > 2 && body[2] == ':';
    std::int64_t serialDay = 0;
    std::int64_t seconds = 0;
    double fraction = 0;
    std::int64_t zoneAhead = 0;
    if (timeAlone) {
        if (!readTime(reader, seconds, fraction) || !readZone(reader, zoneAhead) || !reader.atEnd()) return std::nullopt;
        // With no date to carry into, a zone moves the time around the clock.
        seconds = ((seconds - zoneAhead) % kSecondsPerDay + kSecondsPerDay) % kSecondsPerDay;
        return (static_cast<double>(seconds) + fraction) / static_cast<double>(kSecondsPerDay);
    }
    if (!readDate(reader, date1904, serialDay)) return std::nullopt;
    if (reader.skip('T') && (!readTime(reader, seconds, fraction) || !readZone(reader, zoneAhead)))
        return std::nullopt;
    if (!reader.atEnd()) return std::nullopt;

    const std::int64_t dayZero = date1904 ? kDate1904Offset : 0;
    const std::int64_t totalSeconds = serialDay * kSecondsPerDay + seconds - zoneAhead;
    const double serial = (static_cast<double>(totalSeconds) + fraction) / static_cast<double>(kSecondsPerDay);
    const auto pastLastDay = static_cast<double>(kLatestSerialDay + 1 - dayZero);
    if (!(serial >= 0) || serial >= pastLastDay) return std::nullopt;
    return serial;
}
