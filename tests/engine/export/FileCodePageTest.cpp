// The choice of a text file's one code page, with the document's text handed over as the export engine
// would hand its stories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/export/FileCodePage.h"
#include "model/params/NamedLanguages.h"

namespace {

constexpr std::int32_t kLatin1 = 1280;
constexpr std::int32_t kCyrillic = 1282;
constexpr std::int32_t kGreek = 1283;
constexpr std::int32_t kSimplifiedChinese = 1057;

struct ChoiceCase {
    const char* title;
    std::vector<std::int16_t> named;
    std::int16_t defaultLanguage;  // the defaults' Latin language, 0 for none
    std::vector<std::u16string> stories;
    std::int32_t encoding;
};

TEST(FileCodePage, TheNamedCodePageThatWritesMostOfTheTextWins) {
    const ChoiceCase cases[] = {
        {"none named", {}, 0, {u"\u0416\u0436\u0437"}, kLatin1},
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
    };
    for (const ChoiceCase& c : cases) {
        SCOPED_TRACE(c.title);
        XHead head;
        initXHead(&head);
        for (const std::int16_t language : c.named) noteNamedLanguage(head, language);
        head.defaultLanguage = c.defaultLanguage;
        int reads = 0;
        const std::int32_t chosen = chooseFileEncoding(head, [&](const std::function<void(std::u16string_view)>& take) {
            ++reads;
            for (const std::u16string& story : c.stories) take(story);
        });
        EXPECT_EQ(chosen, c.encoding);
        // The text is read once when there is a choice, and not at all when there is none.
        EXPECT_EQ(reads, c.named.size() > 1 ? 1 : 0);
    }
}

}  // namespace
