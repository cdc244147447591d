// A section's literal text around a number written as General, or around nothing.
#include "import/spreadsheet/numberformat/FormatTextSection.h"

#include "import/spreadsheet/numberformat/FormatWriters.h"

void applyLiteralText(std::u16string_view valueText, std::u16string_view section, FormatText& out) {
    const std::size_t start = out.size();
    const bool negative = !valueText.empty() && valueText[0] == u'-';
    const std::u16string_view magnitude = negative ? valueText.substr(1) : valueText;
    bool minusWritten = !negative;
    walkTextSection(
        section, [&](std::u16string_view text) { out.put(text); },
        [&] {
            // A negative value's minus goes before the text in front of it: '"x"General' shows -3 as "-x3".
            if (!minusWritten) out.insert(start, u'-');
            minusWritten = true;
            out.put(magnitude);
        });
}
