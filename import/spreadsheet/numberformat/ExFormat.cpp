#include "import/spreadsheet/numberformat/ExFormat.h"

#include <algorithm>
#include <cmath>

#include "import/spreadsheet/numberformat/FormatDigits.h"
#include "import/spreadsheet/numberformat/FormatSection.h"
#include "import/spreadsheet/numberformat/FormatStrings.h"
#include "import/spreadsheet/numberformat/FormatWriters.h"
#include "import/spreadsheet/numberformat/SystemDateFormats.h"

namespace {
bool gWorkbookDate1904 = false;

constexpr int kMostSubsecondDigits = 3;
// What a cell shows for a value that is not a number (NaN or an infinity).
constexpr std::u16string_view kNotANumberText = u"#NUM!";

// General's width: a column's characters less one, as an unsigned 16-bit count, so a width below one
// character leaves no limit.
std::uint16_t generalWidth(std::uint16_t columnWidth) {
    return static_cast<std::uint16_t>(columnWidth / 256 - 1);
}

// Whether the section holds '@' outside quotes and brackets.
bool holdsTextMark(std::u16string_view section) {
    for (std::size_t k = 0; k < section.size(); ++k) {
        const char16_t c = section[k];
        if (c == u'@') return true;
        if (c == u'"') k = skipQuoted(section, k) - 1;
        else if (hidesNextCharacter(c)) ++k;
        else if (c == u'[') k = findClosingBracket(section, k);
    }
    return false;
}

// How many of the code's sections are for numbers: a last section of two or three that holds '@' is the
// text section, as the fourth is ("0;@", "m/d;@" as date formats end, "0;(0);@"), so a negative value
// takes the first section with its sign, or the second of three without it, never the text's.
int numberSectionCount(std::u16string_view held, const SectionStarts& starts, int count) {
    if (count == 2 || count == 3) {
        if (holdsTextMark(sectionText(held, starts, static_cast<std::size_t>(count - 1)))) return count - 1;
    }
    return count;
}

void writeGeneral(double value, std::uint16_t width, FormatText& out) {
    DigitText digits;
    formatGeneralDigits(value, width, digits);
    out.putAscii(digits.view());
}

// False, with nothing written, for a value no date shows (before day 0, past 9999-12-31): negative values
// under a date format are common (a difference of dates, "m/d/yyyy;@" on a column of amounts), and the
// cell then shows General; telling it by the answer, not by a failure, keeps such a cell as cheap as a date.
bool writeDateTime(double value, bool date1904, std::u16string_view section, FormatSectionInfo& info,
                   FormatText& out) {
    int subsecondDigits = 0;
    if (info.has(formatkind::kTime) && info.has(formatkind::kFractionSeconds))
        subsecondDigits = std::min<int>(info.fractionDigits, kMostSubsecondDigits);
    DateTimeFields fields;
    if (!serialToDateTime(value, date1904, subsecondDigits, fields)) return false;
    formatDateTime(fields, section, info, out);
    return true;
}

// The printed digits laid into the section: by its plain layout when it has one, read once for the
// format, else by reading the section's code.
void layDigits(double value, DigitText& digits, std::u16string_view section, const FormatSectionInfo& info,
               const PlainNumberLayout* plainLayout, FormatText& out) {
    if (plainLayout != nullptr) writePlainNumber(*plainLayout, digits, info, out);
    else applyNumberFormat(value, digits, section, info, out);
}

// False, with nothing written, where the section cannot show the value (a date out of range); a code
// the section cannot be written with fails as ever.
bool writeValue(double value, std::uint16_t width, bool date1904, std::u16string_view section,
                FormatSectionInfo& info, const PlainNumberLayout* plainLayout, FormatText& out) {
    DigitText digits;
    if (info.has(formatkind::kText)) {
        // A number under a text section shows as General; the section's own text is for text cells.
        writeGeneral(value, width, out);
    } else if (info.has(formatkind::kGeneral)) {
        formatGeneralDigits(value, width, digits);
        FormatText general;
        general.putAscii(digits.view());
        applyLiteralText(general.view(), section, out);
    } else if (info.has(formatkind::kDate | formatkind::kTime)) {
        return writeDateTime(value, date1904, section, info, out);
    } else if (info.has(formatkind::kScientific)) {
        printScientific(value, info, exponentStep(section, info), digits);
        applyNumberFormat(value, digits, section, info, out);
    } else if (info.has(formatkind::kDecimal)) {
        printFixed(value, info.fractionDigits, digits);
        layDigits(value, digits, section, info, plainLayout, out);
    } else if (info.has(formatkind::kFraction)) {
        formatFraction(value, section, info, out);
    } else if (info.has(formatkind::kInteger)) {
        printRoundedWhole(value, digits);
        layDigits(value, digits, section, info, plainLayout, out);
    } else {
        applyLiteralText(u"", section, out);
    }
    return true;
}

// The digits of the locale code's numeral system replace the Western ones, a number's under a text section
// too, as spreadsheet programs show it; numerals that are not written leave them, and the cell says so.
void writeNativeDigits(const FormatSectionInfo& info, FormatText& out, FormattedCell& cell) {
    if (info.has(formatkind::kNativeDigits)) out.replaceDigits(info.nativeZero);
    if (info.has(formatkind::kNativeNumerals) && !info.has(formatkind::kText)) {
        cell.westernDigits = true;
        out.markWesternDigits();
    }
}

// The cell shows General, and says so: its code, or its value under it, could not be written.
void writeInGeneral(double value, std::uint16_t width, FormatText& out, FormattedCell& cell) {
    out.clear();
    writeGeneral(value, width, out);
    cell = FormattedCell();
    cell.fellBack = true;
    out.markFellBack();
}
}  // namespace

void setWorkbookDate1904(bool on) {
    gWorkbookDate1904 = on;
}

bool workbookDate1904() {
    return gWorkbookDate1904;
}

ExFormat::ExFormat(std::uint16_t id, const char16_t* text)
    : ExFormat(id, text != nullptr ? std::u16string_view(text) : std::u16string_view()) {}

ExFormat::ExFormat(std::uint16_t id, std::u16string_view text) : formatId(id), code(text) {}

void ExFormat::setFormat(std::uint16_t id, std::u16string_view text) {
    formatId = id;
    code = text;
    sections = ReadSections{};
}

// A code that cannot be counted, or whose conditions cannot be read, fails every time it is asked, as it
// would uncached. The choice is cached by section, not by sign: the conditions decide which one a value
// takes.
void ExFormat::countOnce(std::u16string_view held) const {
    if (!sections.counted) {
        const int count = countSections(held, sections.starts);
        sections.rule = SectionRule(held, sections.starts, numberSectionCount(held, sections.starts, count));
        sections.count = count;
        for (std::size_t number = 0; number < sections.numberSections.size(); ++number) {
            const std::u16string_view section = sectionText(held, sections.starts, number);
            SectionChoice& choice = sections.numberSections[number];
            choice.start = section.empty() ? held.size() : static_cast<std::size_t>(section.data() - held.data());
            choice.length = section.size();
            choice.number = number;
        }
        sections.counted = true;
    }
}

const ExFormat::SectionChoice* ExFormat::chooseSectionFor(std::u16string_view held, double value) const {
    countOnce(held);
    const int number = sections.rule.sectionFor(value);
    if (number == SectionRule::kNoSection) return nullptr;
    return &sections.numberSections[static_cast<std::size_t>(number)];
}

std::u16string_view ExFormat::heldCode() const {
    return code.empty() ? builtInFormatCode(formatId) : std::u16string_view(code);
}

std::optional<std::u16string_view> ExFormat::sectionFor(double value) const {
    const std::u16string_view held = heldCode();
    if (!std::isfinite(value) || held.empty()) return std::nullopt;
    const SectionChoice* choice = chooseSectionFor(held, value);
    if (choice == nullptr) return std::nullopt;
    return held.substr(choice->start, choice->length);
}

std::optional<std::u16string_view> ExFormat::textSection() const {
    const std::u16string_view held = heldCode();
    if (held.empty()) return std::nullopt;
    if (sections.textNumber == kTextSectionUnread) {
        try {
            countOnce(held);
        } catch (const CFail&) {
            return std::nullopt;  // text shows as it stands, as it would under General
        }
        sections.textNumber = kNoTextSection;
        const int first = sections.count == 4 ? 3 : 0;
        for (int number = first; number < sections.count && sections.textNumber == kNoTextSection; ++number) {
            const std::u16string_view section = sectionText(held, sections.starts, static_cast<std::size_t>(number));
            if (number == 3 || holdsTextMark(section)) sections.textNumber = static_cast<std::int8_t>(number);
        }
    }
    if (sections.textNumber == kNoTextSection) return std::nullopt;
    return sectionText(held, sections.starts, static_cast<std::size_t>(sections.textNumber));
}

// A section that cannot be read is read (and fails) again each time.
const ExFormat::ReadSection& ExFormat::readSection(const SectionChoice& choice, std::u16string_view section) const {
    std::optional<ReadSection>& read = sections.parsed[choice.number];
    if (!read) {
        FormatSectionInfo info = parseSection(section);
        std::u16string_view sectionCode = section;
        const std::optional<std::u16string_view> system = systemDateTimeCode(info.localeId);
        if (system && info.has(formatkind::kDate | formatkind::kTime)) {
            // The section's own letters are a stand-in for the system's format; its colour holds.
            const FormatSectionInfo written = info;
            sectionCode = *system;
            info = parseSection(sectionCode);
            info.colour = written.colour;
            info.kindFlags |=
                written.kindFlags & (formatkind::kColour | formatkind::kNativeDigits | formatkind::kNativeNumerals);
            info.nativeZero = written.nativeZero;
        }
        read = ReadSection{info, sectionCode, readPlainNumberLayout(sectionCode, info)};
    }
    return *read;
}

FormattedCell ExFormat::formatCellValue(double value, std::uint16_t columnWidth, bool allowDate1904) const {
    FormattedCell cell;
    FormatText out;
    format(value, columnWidth, allowDate1904, out, cell);
    cell.text.assign(out.view());
    return cell;
}

std::u16string_view ExFormat::formatCellText(double value, FormatText& out, std::uint16_t columnWidth,
                                             bool allowDate1904) const {
    FormattedCell cell;
    format(value, columnWidth, allowDate1904, out, cell);
    return out.view();
}

void ExFormat::format(double value, std::uint16_t columnWidth, bool allowDate1904, FormatText& out,
                      FormattedCell& cell) const {
    out.clear();
    const std::uint16_t width = generalWidth(columnWidth);
    if (!std::isfinite(value)) {
        out.put(kNotANumberText);
        return;
    }
    if (value == 0) value = 0;  // -0 is written as 0
    const std::u16string_view held = heldCode();
    try {
        if (held.empty()) {
            writeGeneral(value, width, out);
        } else {
            const SectionChoice* choice = chooseSectionFor(held, value);
            if (choice == nullptr) {
                writeGeneral(std::fabs(value), width, out);
                return;
            }
            const std::u16string_view section = held.substr(choice->start, choice->length);
            // A section for negative values writes its own signs.
            double shown = value < 0 && sections.rule.dropsSign(static_cast<int>(choice->number)) ? -value : value;
            const ReadSection& read = readSection(*choice, section);
            FormatSectionInfo info = read.info;
            if (info.has(formatkind::kParentheses) && !(value < 0)) {
                info.kindFlags = (info.kindFlags & ~formatkind::kParentheses) | formatkind::kLiteral;
            }
            if (!info.has(formatkind::kText | formatkind::kFraction)) {
                for (int comma = 0; comma < info.scaleCommas; ++comma) shown /= 1000;
            }
            if (!info.has(formatkind::kText) && info.has(formatkind::kPercent)) {
                if (info.has(formatkind::kTime) && !info.has(formatkind::kDate)) failFormatCode(__LINE__);
                shown *= 100;
            }
            if (!std::isfinite(shown)) failFormatCode(__LINE__);
            cell.date1904 = allowDate1904 && gWorkbookDate1904 && info.has(formatkind::kDate | formatkind::kTime);
            const PlainNumberLayout* plainLayout = read.plainLayout ? &*read.plainLayout : nullptr;
            if (!writeValue(shown, width, cell.date1904, read.code, info, plainLayout, out)) {
                writeInGeneral(value, width, out, cell);
                return;
            }
            cell.colour = info.has(formatkind::kText) ? kNoFormatColour : info.colour;
            cell.section = info;
            if (info.has(formatkind::kNativeDigits | formatkind::kNativeNumerals)) writeNativeDigits(info, out, cell);
        }
    } catch (const CFail&) {
        // This cell's code, or this value under it, cannot be written: the cell shows General.
        writeInGeneral(value, width, out, cell);
    }
}
