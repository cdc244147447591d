#pragma once
// Tables of (format code, cell value, text shown) for the number-format tests.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "foundation/encoding/Utf8Codec.h"
#include "import/spreadsheet/numberformat/ExFormat.h"

namespace formattest {

struct FormatCase {
    const char* code;
    double value;
    const char* text;
};

// The text the format code gives the value.
inline std::string formatted(const char* code, double value) {
    return utf16ToUtf8String(ExFormat(0, utf8ToUtf16String(code)).formatCellValue(value).text);
}

// Each value shows as its text under its code, and the format itself wrote it (no fall back to General).
inline void expectTexts(std::initializer_list<FormatCase> cases) {
    for (const FormatCase& c : cases) {
        const FormattedCell cell = ExFormat(0, utf8ToUtf16String(c.code)).formatCellValue(c.value);
        EXPECT_EQ(utf16ToUtf8String(cell.text), c.text) << "code '" << c.code << "' value " << c.value;
        EXPECT_FALSE(cell.fellBack) << "code '" << c.code << "' value " << c.value;
    }
}

}  // namespace formattest
