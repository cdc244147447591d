// The choice of a text file's one code page, with the document's text handed over as the export engine
// would hand its stories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/export/FileCodePage.h"
#include "model/params/NamedLanguages.h"

namespace {

// The encodings the two choosers are expected to answer, compared as plain numbers: a value
// changed in the engine has to be changed here too.
constexpr std::int32_t kLatin1 = 1280;
constexpr std::int32_t kCyrillic = 1282;
constexpr std::int32_t kGreek = 1283;
constexpr std::int32_t kSimplifiedChinese = 1057;
constexpr std::int32_t kJapanese = 1056;
constexpr std::int32_t kLatin2 = 1281;
constexpr std::int32_t kTurkish = 1284;
constexpr std::int32_t kArabic = 1286;
constexpr std::int32_t kBaltic = 1287;
constexpr std::int32_t kVietnamese = 1288;

struct ChoiceCase {
    const char* title;
    // The order counts: the languages are noted in the head as they stand here, and some ties go
    // to the first one named.
    std::vector<std::int16_t> named;
    std::int16_t defaultLanguage;  // the defaults' Latin language, 0 for none
    std::vector<std::u16string> stories;
    std::int32_t encoding;
};

// Candidates are compared by how many characters they can write over all the stories: with 1033
// and 1049 named, one accented Latin letter stands against two Cyrillic ones, and Cyrillic wins.
// ASCII counts alike for all, so plain text makes a tie. The defaults' language settles it if it
// is among those named; a default outside them leaves it to the first named; with no default,
// Windows Latin 1 wins when it is a candidate, even if named second.
TEST(FileCodePage, TheNamedCodePageThatWritesMostOfTheTextWins) {
    // The last case turns on a single letter. If the census lost even one alpha beside a surrogate
    // pair, four Greek letters would stand against four Cyrillic ones, and the tie would go to the
    // default 1049, which is Cyrillic.
    const ChoiceCase cases[] = {
        {"none named: the text decides, as a workbook's does", {}, 0, {u"\u0416\u0436\u0437 abc"}, kCyrillic},
        {"none named and Latin text: Windows Latin 1", {}, 0, {u"caf\u00e9 \u20ac"}, kLatin1},
        {"none named and no text: Windows Latin 1", {}, 0, {}, kLatin1},
        {"one named, whatever the text", {1049}, 1049, {u"abc\u00e9\u00e8"}, kCyrillic},
        {"the most characters over all stories", {1033, 1049}, 1033, {u"\u00e9 x", u"\u0416\u0436"}, kCyrillic},
        {"a character counts as often as it stands", {1049, 1032}, 0, {u"\u03b1\u03b1\u03b1\u0416\u0436"}, kGreek},
        {"CJK with Greek and Cyrillic in Chinese", {1033, 1032, 2052}, 1033, {u"\u4e2d\u6587 \u03b1 \u0416"},
         kSimplifiedChinese},
        {"a tie goes to the defaults' Latin language", {1049, 1032}, 1032, {u"ab\r\t"}, kGreek},
        {"a tie the defaults' language is not in goes to the first named", {1049, 1032}, 1033, {u"ab"}, kCyrillic},
        {"a tie with no defaults' language goes to Windows Latin 1", {1049, 1033}, 0, {u"ab"}, kLatin1},
        {"a supplementary character no code page holds decides nothing", {1049, 1032}, 1032,
         {u"\U0001F600\U0001F600 \xD800"}, kGreek},
        // Five Greek letters against four Cyrillic ones: each letter beside a pair still counts.
        {"letters beside a pair count wherever the pair lies", {1049, 1032}, 1049,
         {u"\u0416\u0416\u0416\u0416\u03b1\U0001F600\u03b1\u03b1\u03b1\U0001F600\u03b1"}, kGreek},
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.title);
        XHead head;
        initXHead(&head);
        for (const std::int16_t language : c.named) noteNamedLanguage(head, language);
        head.defaultLanguage = c.defaultLanguage;
        int reads = 0;
        // The chooser gets a function instead of the text, so it can decide without calling it;
        // reads tells whether it did.
        const std::int32_t chosen = chooseFileEncoding(head, [&](CharacterCensus& census) {
            ++reads;
            for (const std::u16string& story : c.stories) census.addUnits(story);
        });
        EXPECT_EQ(chosen, c.encoding);
        // The text is read once when there is a choice, and not at all when the languages named make none.
        EXPECT_EQ(reads, c.named.size() == 1 ? 0 : 1);
    }
}

// A workbook names no language: every code page the writer writes is a candidate, and the one that
// writes the most of its cells wins.
TEST(FileCodePage, AWorkbookIsWrittenInTheCodePageOfEveryOneThatWritesTheMostOfItsCells) {
    // A character the winner cannot write does not rule it out: Arabic wins with two of the three
    // Persian letters. The sheets are added up: Shift-JIS writes the two Cyrillic letters of one
    // sheet as well, but the U+0491 of the next gives Cyrillic three against two. Two Greek and
    // three Cyrillic letters make five for Shift-JIS, while Cyrillic alone reaches three and Greek
    // two.
    const struct {
        const char* title;
        std::vector<std::u16string> sheets;
        std::int32_t encoding;
    } cases[] = {
        {"no text at all: Windows Latin 1", {}, kLatin1},
        {"ASCII, which every code page writes: the tie goes to Windows Latin 1", {u"a\tb\r1.5\t\r"}, kLatin1},
        {"Latin with the euro sign", {u"caf\u00e9\t\u20ac 3\r"}, kLatin1},
        {"Russian", {u"\u0413\u043e\u0440\u043e\u0434\t\u041c\u043e\u0441\u043a\u0432\u0430\r"}, kCyrillic},
        {"Greek", {u"\u03a0\u03cc\u03bb\u03b7\t\u0391\u03b8\u03ae\u03bd\u03b1\r"}, kGreek},
        {"Japanese with half-width katakana, which only Shift-JIS writes",
         {u"\u6771\u4eac\t\u3072\u3089\u304c\u306a\t\uff76\uff80\uff76\uff85\r"}, kJapanese},
        {"kana and kanji that GBK writes too: the tie goes to the code page listed first",
         {u"\u3072\u3089\u304c\u306a\u6771\u4eac"}, kJapanese},
        {"simplified Chinese that Shift-JIS lacks", {u"\u4e2d\u6587\u5b66\u4e60\u8fd9"}, kSimplifiedChinese},
        {"Polish letters", {u"\u0142\u00f3d\u017a"}, kLatin2},
        {"a tie without Windows Latin 1 (Latin 2, Windows-949 and Baltic) goes to the code page listed first", {u"\u0142"}, kLatin2},
        {"a dotless i, which Turkish and Windows-949 write, with a g-breve only Turkish does", {u"\u0131\u011f"},
         kTurkish},
        {"Lithuanian letters that only Windows Baltic writes", {u"\u0173\u0117 \u0161"}, kBaltic},
        {"Vietnamese letters that only Windows-1258 writes", {u"\u01a1\u01b0 \u0111"}, kVietnamese},
        {"Persian, whose Farsi yeh no code page holds as it stands", {u"\u06a9\u06cc\u0627"}, kArabic},
        {"the most characters over every sheet", {u"\u0416\u0436", u"\u0491"}, kCyrillic},
        {"Greek and Cyrillic together, which Shift-JIS writes and no single-byte code page does",
         {u"\u03b1\u03b2", u"\u0416\u0436\u0437"}, kJapanese},
        {"a supplementary character no code page holds decides nothing", {u"\U0001F600\U0001F600 \u03b1"}, kGreek},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        int reads = 0;
        const std::int32_t chosen = chooseWorkbookEncoding([&](CharacterCensus& census) {
            ++reads;
            for (const std::u16string& sheet : c.sheets) census.addUnits(sheet);
        });
        EXPECT_EQ(chosen, c.encoding);
        // The text is read even for a workbook without sheets, since no named language can settle
        // the choice beforehand.
        EXPECT_EQ(reads, 1);
    }
}

}  // namespace
