#include "export/LeftOutCharacters.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "foundation/text/ShownFileName.h"
#include "foundation/text/TextFormat.h"
#include "model/params/XParamBlock.h"
#include "model/story/StoryKinds.h"

namespace {

constexpr WarningKind kKind = WarningKind::charactersLeftOut;
constexpr std::uint16_t kManyInSheet = sentenceOf(kKind, WarningSentence::many);
constexpr std::uint16_t kManyInParagraph = sentenceOf(kKind, WarningSentence::manyInParagraph);
constexpr std::uint16_t kOneInSheet = sentenceOf(kKind, WarningSentence::one);
constexpr std::uint16_t kOneInParagraph = sentenceOf(kKind, WarningSentence::oneInParagraph);
constexpr std::int32_t kWarningUnits = 1024;
constexpr char16_t kReplacement = 0xFFFD;

// A count in the message; a figure past what it can show is shown as its largest.
std::int32_t shownCount(std::int64_t count) {
    return static_cast<std::int32_t>(std::min<std::int64_t>(count, std::numeric_limits<std::int32_t>::max()));
}

// "A1" from a column and a row counting from 1: the column in letters, bijective base 26.
std::string cellName(std::int64_t column, std::int64_t row) {
    std::string letters;
    for (std::int64_t left = column; left > 0; left = (left - 1) / 26)
        letters.insert(letters.begin(), static_cast<char>('A' + (left - 1) % 26));
    return letters + std::to_string(row);
}

// The character as text for the message, shown as a file name is (ShownFileName.h): one that would break
// the message's line or reorder it (a line separator, a direction mark) as its escape. A lone surrogate,
// which is no character, is shown as U+FFFD: as a name's unit it would read as a byte that is not UTF-8.
std::u16string characterText(char32_t character) {
    if (character >= 0x10000) {
        const char32_t offset = character - 0x10000;
        return {static_cast<char16_t>(0xD800 + (offset >> 10)), static_cast<char16_t>(0xDC00 + (offset & 0x3FF))};
    }
    if (character >= 0xD800 && character <= 0xDFFF) return {kReplacement};
    const char16_t unit = static_cast<char16_t>(character);
    return shownFileName(std::u16string_view(&unit, 1));
}

}  // namespace

void LeftOutCharacters::beginSheet(std::string sheetName) {
    sheet = std::move(sheetName);
    paragraphEnds = 0;
    tabsInParagraph = 0;
}

void LeftOutCharacters::noteRun(std::u16string_view units, const CodePageText& converted) {
    if (total > 0) {
        // Only the first is told where it stood: the position need not be followed any more.
        total += converted.leftOut;
        return;
    }
    if (converted.leftOut > 0) {
        const auto at = static_cast<std::size_t>(std::max(converted.firstLeftOutAt, 0));
        move(units.substr(0, std::min(at, units.size())));
        first = converted.firstLeftOut;
        firstSheet = sheet;
        firstParagraph = paragraphEnds + 1;
        firstColumn = tabsInParagraph + 1;
        total = converted.leftOut;
        return;
    }
    move(units);
}

// Passes with no branch per unit, which the compiler runs many units a step: most runs hold neither code,
// which the first tells; then the codes are counted. Only a run that ends a paragraph and holds tabs is
// walked back to count those after its last paragraph end.
void LeftOutCharacters::move(std::u16string_view units) {
    static_assert(storycode::kTab < storycode::kParagraphEnd, "one comparison tells both codes");
    char16_t holdsCodes = 0;
    for (const char16_t unit : units) holdsCodes |= static_cast<char16_t>(unit <= storycode::kParagraphEnd);
    if (holdsCodes == 0) return;
    std::int32_t ends = 0;
    std::int32_t tabs = 0;
    for (const char16_t unit : units) {
        ends += unit == storycode::kParagraphEnd;
        tabs += unit == storycode::kTab;
    }
    if (ends == 0) {
        tabsInParagraph += tabs;
        return;
    }
    paragraphEnds += ends;
    tabsInParagraph = 0;
    if (tabs == 0) return;
    for (auto unit = units.rbegin(); *unit != storycode::kParagraphEnd; ++unit)
        tabsInParagraph += *unit == storycode::kTab;
}

void LeftOutCharacters::tell(XParamBlock& block) const {
    if (total > 0) addWarning(block, kKind, std::string(), warning());
}

std::u16string LeftOutCharacters::warning() const {
    if (total == 0) return {};
    char code[16];
    std::snprintf(code, sizeof code, "%04X", static_cast<unsigned>(first));
    const std::u16string shown = characterText(first);
    char16_t line[kWarningUnits];
    if (!firstSheet.empty()) {
        const std::string cell = cellName(firstColumn, firstParagraph);
        if (total == 1) return formatUniResource(line, kOneInSheet, code, shown.c_str(), firstSheet.c_str(), cell.c_str());
        return formatUniResource(line, kManyInSheet, shownCount(total), code, shown.c_str(), firstSheet.c_str(),
                                 cell.c_str());
    }
    const std::int32_t paragraph = shownCount(firstParagraph);
    if (total == 1) return formatUniResource(line, kOneInParagraph, code, shown.c_str(), paragraph);
    return formatUniResource(line, kManyInParagraph, shownCount(total), code, shown.c_str(), paragraph);
}
