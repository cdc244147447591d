#include "import/spreadsheet/numberformat/PlainNumberLayout.h"

#include "import/spreadsheet/numberformat/FormatPlacement.h"
#include "import/spreadsheet/numberformat/FormatSection.h"
#include "import/spreadsheet/numberformat/FormatSpacing.h"

namespace {

// Reads one token of the text around the digits, from at on, adding what the general layout writes for
// it to text; false for a token that is no such text (a placeholder, a point, a letter, a currency
// bracket, which writes the minus itself, or a token left open at the section's end). A space's width
// ("_x") writes one space and a column's fill ("*x") nothing (FormatSpacing.h).
bool readFixedText(std::u16string_view section, std::size_t& at, std::u16string& text) {
    const char16_t c = section[at];
    switch (c) {
    case u' ': case u'$': case u'%': case u'(': case u')': case u'+': case u'-':
        text.push_back(c);
        ++at;
        return true;
    case u'\\': case u'_': case u'*': {
        const std::size_t hidden = formatCharacterLength(section, at + 1);
        if (hidden == 0) return false;
        if (c == u'\\') text.append(section.substr(at + 1, hidden));
        else if (c == u'_') text.push_back(u' ');
        at += 1 + hidden;
        return true;
    }
    case u'"': {
        const std::size_t close = section.find(u'"', at + 1);
        if (close == std::u16string_view::npos) return false;
        text.append(section.substr(at + 1, close - at - 1));
        at = close + 1;
        return true;
    }
    case u'[': {
        if (at + 1 < section.size() && section[at + 1] == u'$') return false;
        const std::size_t close = findClosingBracket(section, at);
        if (close >= section.size()) return false;
        at = close + 1;
        return true;
    }
    default:
        // A character beyond ASCII is never a code ("€", "°C"); an ASCII letter may be one.
        if (c < 0x80) return false;
        text.push_back(c);
        ++at;
        return true;
    }
}

struct DigitsBody {
    bool thousands = false;
    std::size_t decimals = 0;
};

// "0" or "#,##0", then "." and one or more zeros, or not.
std::optional<DigitsBody> readDigitsBody(std::u16string_view section, std::size_t& at) {
    constexpr std::u16string_view kGrouped = u"#,##0";
    DigitsBody body;
    if (section.substr(at).starts_with(kGrouped)) {
        body.thousands = true;
        at += kGrouped.size();
    } else if (at < section.size() && section[at] == u'0') {
        ++at;
    } else {
        return std::nullopt;
    }
    if (at < section.size() && section[at] == u'.') {
        ++at;
        while (at < section.size() && section[at] == u'0') {
            ++body.decimals;
            ++at;
        }
        // "0." writes a point the printed digits do not have.
        if (body.decimals == 0) return std::nullopt;
    }
    return body;
}

// Whether the parser read the section as the body says: the digits a cell prints for it then fill
// its placeholders one for one.
bool parsedAsBody(const FormatSectionInfo& info, const DigitsBody& body) {
    const std::uint32_t number = body.decimals > 0 ? formatkind::kDecimal : formatkind::kInteger;
    return (info.kindFlags & formatkind::kValueKinds & ~formatkind::kPercent) == number &&
           !info.has(formatkind::kText) && info.has(formatkind::kThousands) == body.thousands &&
           info.scaleCommas == 0 && info.fractionDigits == body.decimals;
}

}  // namespace

std::optional<PlainNumberLayout> readPlainNumberLayout(std::u16string_view section, const FormatSectionInfo& info) {
    PlainNumberLayout layout;
    std::size_t at = 0;
    while (at < section.size() && section[at] != u'0' && section[at] != u'#')
        if (!readFixedText(section, at, layout.before)) return std::nullopt;
    const std::optional<DigitsBody> body = readDigitsBody(section, at);
    if (!body || !parsedAsBody(info, *body)) return std::nullopt;
    while (at < section.size())
        if (!readFixedText(section, at, layout.after)) return std::nullopt;
    return layout;
}

void writePlainNumber(const PlainNumberLayout& layout, DigitText& digits, const FormatSectionInfo& info,
                      FormatText& out) {
    if (info.has(formatkind::kThousands)) insertThousands(digits);
    std::string_view shown = digits.view();
    // The minus stands before the text in front of the digits, as the general layout puts it.
    if (!shown.empty() && shown[0] == '-') {
        out.put(u'-');
        shown.remove_prefix(1);
    }
    out.put(layout.before);
    out.putAscii(shown);
    out.put(layout.after);
}
