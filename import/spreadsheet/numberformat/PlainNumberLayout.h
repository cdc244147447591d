#pragma once
// The number sections workbooks use nearly everywhere ("0", "0.00", "#,##0", "#,##0.00_)", "0.0%",
// "\"$\"#,##0.00") show the printed digits exactly as they are printed, between text that never
// changes: every digit has a placeholder or stands before the first one, and the minus sign goes before
// the first digit, right after the text in front. Such a section is recognised once per format; each
// cell then costs a copy, where the general layout (applyNumberFormat) reads the section's code again
// for every cell. The two must give the same text, which the tests and the number-format fuzz target
// hold them to.
#include <optional>
#include <string>
#include <string_view>

#include "import/spreadsheet/numberformat/FormatSectionInfo.h"
#include "import/spreadsheet/numberformat/FormatText.h"

struct PlainNumberLayout {
    std::u16string before;  // the text the section writes in front of the digits
    std::u16string after;   // and after them
};

// The layout of a number section (info is what parseSection read from it) whose placeholders are "0"
// or "#,##0", with "." and zeros or not, and whose other tokens are text, spacing ("_x"), fills ("*x"),
// colours and escaped or quoted characters; nullopt for any other section, which the general layout writes.
std::optional<PlainNumberLayout> readPlainNumberLayout(std::u16string_view section, const FormatSectionInfo& info);

// The text applyNumberFormat writes for the digits in a section readPlainNumberLayout accepted.
void writePlainNumber(const PlainNumberLayout& layout, DigitText& digits, const FormatSectionInfo& info,
                      FormatText& out);
