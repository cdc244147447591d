#pragma once
// The month and day names of the number formats' languages, compiled into the program from
// resources/numberformats/DateNames.txt. Read with parseDateNamesTable
// (import/spreadsheet/numberformat/DateNames.h).
#include <string_view>

std::string_view dateNamesTableSource();
