#pragma once
// The text a section writes around its value: a text section ('"x"@', '@" kg"', "@@") around a text
// cell's text, and a section of literal text or "General" around a number. '@' (or the keyword
// "General") marks each place of the value; every other character that is no code is written as it
// stands, whatever its script. Quoted text and an escaped character are written without their marks;
// a space's width ("_x") writes one space, and a column's fill ("*x") and brackets (colours,
// conditions, a locale) write nothing (FormatSpacing.h).
#include <string_view>

#include "import/spreadsheet/numberformat/FormatSection.h"
#include "import/spreadsheet/numberformat/FormatSpacing.h"
#include "import/spreadsheet/numberformat/FormatText.h"

// Calls putLiteral(std::u16string_view) with each piece of literal text and putValue() at each place of
// the value, in the section's order.
template <typename PutLiteral, typename PutValue>
void walkTextSection(std::u16string_view section, PutLiteral&& putLiteral, PutValue&& putValue) {
    for (std::size_t i = 0; i < section.size() && section[i] != u';'; ++i) {
        const char16_t c = section[i];
        if (c == u'"') {
            const std::size_t end = skipQuoted(section, i);
            const bool closed = end > i + 1 && section[end - 1] == u'"';
            putLiteral(section.substr(i + 1, (closed ? end - 1 : end) - i - 1));
            i = end - 1;
        } else if (c == u'@') {
            putValue();
        } else if (generalKeywordAt(section, i)) {
            i += kGeneralKeywordLength - 1;
            putValue();
        } else if (c == u'\\') {
            if (i + 1 < section.size()) putLiteral(section.substr(++i, 1));
        } else if (c == u'_') {
            const std::size_t hidden = formatCharacterLength(section, i + 1);
            if (hidden > 0) putLiteral(u" ");
            i += hidden;
        } else if (c == u'*') {
            i = skipColumnFill(section, i);
        } else if (c == u'[') {
            i = findClosingBracket(section, i);
        } else {
            putLiteral(section.substr(i, 1));
        }
    }
}

// Whether a text cell shows its text as it stands under the section: "@" alone.
inline bool showsTextAsWritten(std::u16string_view section) {
    return section == u"@";
}
