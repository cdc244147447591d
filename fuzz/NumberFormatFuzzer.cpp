// The number-format engine. The first 8 bytes are the value (any bit pattern: NaN, infinities, -0,
// subnormals), the next byte picks the 1904 date system and a built-in id, the rest is the format code
// as UTF-8. Besides the sanitizers' checks, the engine's promises are checked and a broken one traps:
// it answers for every code and value, with at most 256 units of text, and a cell that fell back shows
// exactly the General text of its value. The quick ways are held to the general ones: a cell formatted
// into a used buffer shows its own text, the quick fixed and exponent digits are those of the shortest
// decimal rounded (the byte's low four bits give the decimals), the code's text read as a cell's value
// is read as parseDouble reads it (but a number past the double's range, an infinity), and the section the engine writes the value with, read as plain,
// lays the value's digits down exactly as the general layout does.
#include <cmath>
#include <cstdint>
#include <optional>
#include <cstring>
#include <string>
#include <string_view>

#include "foundation/encoding/Utf8Codec.h"
#include "import/spreadsheet/numberformat/ExFormat.h"
#include "import/spreadsheet/numberformat/FormatDigits.h"
#include "import/spreadsheet/numberformat/FormatSection.h"
#include "import/spreadsheet/numberformat/FormatWriters.h"
#include "import/spreadsheet/numberformat/PlainNumberLayout.h"
#include "import/spreadsheet/sheets/CellNumber.h"
#include "package/xml/XmlNodeHelpers.h"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// The section the engine writes the value with, when it is a plain one: its copied digits against the
// general layout.
void checkPlainLayout(const ExFormat& format, double value) {
    std::u16string_view section;
    FormatSectionInfo info;
    try {
        const std::optional<std::u16string_view> chosen = format.sectionFor(value);
        if (!chosen) return;
        section = *chosen;
        info = parseSection(section);
    } catch (const CFail&) {
        return;
    }
    const std::optional<PlainNumberLayout> layout = readPlainNumberLayout(section, info);
    if (!layout) return;
    const auto printed = [&](DigitText& digits) {
        if (info.has(formatkind::kDecimal)) printFixed(value, info.fractionDigits, digits);
        else printRoundedWhole(value, digits);
    };
    // Both write the same text, or both find it too long for a cell.
    FormatText plain;
    FormatText general;
    bool plainFailed = false;
    bool generalFailed = false;
    DigitText digits;
    try {
        printed(digits);
        writePlainNumber(*layout, digits, info, plain);
    } catch (const CFail&) {
        plainFailed = true;
    }
    try {
        printed(digits);
        applyNumberFormat(value, digits, section, info, general);
    } catch (const CFail&) {
        generalFailed = true;
    }
    check(plainFailed == generalFailed && (plainFailed || plain.view() == general.view()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 9 || size > 4096) return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const std::uint8_t options = data[8];
    const std::u16string code =
        utf8ToUtf16String(std::string_view(reinterpret_cast<const char*>(data + 9), size - 9));

    setWorkbookDate1904((options & 0x80) != 0);
    const ExFormat format(static_cast<std::uint16_t>(options & 0x3F), code);
    const FormattedCell cell = format.formatCellValue(value);
    check(cell.text.size() <= 256);
    if (cell.fellBack) check(cell.text == ExFormat(0, u"").formatCellValue(value).text);

    FormatText used;
    used.put(code.substr(0, 200));
    check(format.formatCellText(value, used) == cell.text && used.fellBack() == cell.fellBack);
    checkPlainLayout(format, value);

    const int decimals = options & 0x0F;
    if (std::isfinite(value)) {
        DigitText quick;
        DigitText slow;
        printFixed(value, decimals, quick);
        printFixedFromShortestDecimal(value, decimals, slow);
        check(quick.view() == slow.view());
        printExponent(value, decimals, quick);
        printExponentFromShortestDecimal(value, decimals, slow);
        check(quick.view() == slow.view());
    }

    std::string ascii;
    for (char16_t unit : code) ascii.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    const double read = readCellNumber(code);
    const double general = parseDouble(ascii.c_str());
    // A number past the double's range, which parseDouble reads as 0, is an infinity of its sign.
    check(std::memcmp(&read, &general, sizeof read) == 0 || (general == 0 && std::isinf(read)));
    setWorkbookDate1904(false);
    return 0;
}
