#pragma once
// A cell of the date type holds its value as an ISO 8601 text instead of a serial number. Read as the
// serial of the workbook's date system, it goes through the cell's number format like any number.
#include <optional>
#include <string_view>

// The serial value (days from the date system's day 0, the time as the fraction of a day) of an ISO 8601
// date "2015-01-01", date-time "2015-01-01T13:45", "2015-01-01T13:45:30.25" or time of day "13:45:30".
// A zone ("Z", "+02:00") moves the time to UTC, as spreadsheet programs read it. White space around the
// text is ignored. Nothing for any other text, for a field out of its range (month 13, 30 February, minute
// 60), or for a moment before the date system's day 0 or after 9999-12-31, which no date format shows.
std::optional<double> isoDateSerial(std::string_view text, bool date1904);
