#include "export/CodePageStandIns.h"

#include <algorithm>
#include <iterator>

#include "model/story/StoryKinds.h"

namespace {

// A row gives every character from first to last the same stand-ins, or, counting, the character of its
// run that stands as far from the run's start as the character from first (U+06F3 to "3").
enum class Step : bool { kSame, kCounting };

struct StandInRow {
    char16_t first;
    char16_t last;
    Step step;
    std::u16string_view standIn;
    std::u16string_view otherwise = {};
};

constexpr char16_t kLineEnd[] = {storycode::kLineBreak, 0};
constexpr std::u16string_view kDigits = u"0123456789";
constexpr std::u16string_view kAscii = u"!\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";

// Ordered by first character, without overlaps: the look-up halves the table.
constexpr StandInRow kRows[] = {
    // A no-break space and a soft hyphen, which the East Asian code pages lack.
    {0x00A0, 0x00A0, Step::kSame, u" "},
    {0x00AD, 0x00AD, Step::kSame, u"-"},
    // Digits of Arabic script: a reader of Windows-1256 text reads them as the digits they are.
    {0x0660, 0x0669, Step::kCounting, kDigits},
    // Farsi yeh, the commonest letter of Persian and Urdu, which Windows-1256 holds only as Arabic yeh.
    {0x06CC, 0x06CC, Step::kSame, u"\u064A"},
    {0x06F0, 0x06F9, Step::kCounting, kDigits},
    // Spaces of other widths.
    {0x2000, 0x200A, Step::kSame, u" "},
    // Hyphens that only keep their words together, and dashes: the code page's own dash, else a hyphen.
    {0x2010, 0x2013, Step::kSame, u"-"},
    {0x2014, 0x2014, Step::kSame, u"\u2015", u"-"},
    {0x2015, 0x2015, Step::kSame, u"\u2014", u"-"},
    // A double vertical line, which Chinese and Korean pages hold as the parallel sign.
    {0x2016, 0x2016, Step::kSame, u"\u2225"},
    // A bullet, which the East Asian pages hold as a middle dot.
    {0x2022, 0x2022, Step::kSame, u"\u00B7", u"\u30FB"},
    // Line and paragraph separators end a line, as a line break does.
    {0x2028, 0x2029, Step::kSame, kLineEnd},
    {0x202F, 0x202F, Step::kSame, u" "},
    {0x205F, 0x205F, Step::kSame, u" "},
    {0x2212, 0x2212, Step::kSame, u"-"},
    // The ideographic space outside the East Asian pages, and the wave dash that Chinese and Korean pages
    // hold as the fullwidth tilde.
    {0x3000, 0x3000, Step::kSame, u" "},
    {0x301C, 0x301C, Step::kSame, u"\uFF5E"},
    // Latin ligatures, as their letters.
    {0xFB00, 0xFB00, Step::kSame, u"ff"},
    {0xFB01, 0xFB01, Step::kSame, u"fi"},
    {0xFB02, 0xFB02, Step::kSame, u"fl"},
    {0xFB03, 0xFB03, Step::kSame, u"ffi"},
    {0xFB04, 0xFB04, Step::kSame, u"ffl"},
    {0xFB05, 0xFB06, Step::kSame, u"st"},
    // Fullwidth ASCII, as ASCII, where the code page has no fullwidth forms.
    {0xFF01, 0xFF5E, Step::kCounting, kAscii},
};

constexpr bool rowsInOrder() {
    for (std::size_t at = 0; at < std::size(kRows); ++at) {
        if (kRows[at].last < kRows[at].first) return false;
        if (at > 0 && kRows[at].first <= kRows[at - 1].last) return false;
        const std::size_t width = static_cast<std::size_t>(kRows[at].last - kRows[at].first) + 1;
        if (kRows[at].step == Step::kCounting && kRows[at].standIn.size() != width) return false;
    }
    return true;
}
static_assert(rowsInOrder(), "the stand-in rows must be ordered and apart, a counting row as wide as its run");

}  // namespace

StandInChoices standInsOf(char16_t character) {
    const auto after = std::upper_bound(std::begin(kRows), std::end(kRows), character,
                                        [](char16_t wanted, const StandInRow& row) { return wanted < row.first; });
    if (after == std::begin(kRows)) return {};
    const StandInRow& row = *std::prev(after);
    if (character > row.last) return {};
    if (row.step == Step::kCounting) return {row.standIn.substr(static_cast<std::size_t>(character - row.first), 1), {}};
    return {row.standIn, row.otherwise};
}
