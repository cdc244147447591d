// A recent file's path as its menu item shows it: whole when short, shortened in its middle when long so
// that the file's name (its end) shows and names alike in their start still differ; '&' doubled and
// units that are no character shown as U+FFFD either way.
#include <gtest/gtest.h>

#include <string>

#include "app/windows/MenuPathText.h"
#include "foundation/encoding/Utf8Codec.h"
#include "tests/support/SurrogateCases.h"

namespace {

TEST(MenuPathTextTest, LongPathsAreShortenedInTheirMiddle) {
    const std::u16string longName =
        u"/home/ana/Minutes of the regional planning committee, joint session with the water board, second draft "
        u"for comment 17.docx";
    const struct {
        const char* what;
        std::u16string path;
        std::size_t longest;
        std::string shown;
    } cases[] = {
        {"short", u"/home/ana/Q&A.docx", 64, "/home/ana/Q&&A.docx"},
        {"exactly the longest", u"/a/0123456789.docx", 18, "/a/0123456789.docx"},
        {"one over", u"/a/0123456789x.docx", 18, "/a/01\u2026456789x.docx"},
        {"long", longName, 64, "/home/ana/Minutes of \u2026er board, second draft for comment 17.docx"},
        {"a pair of surrogates kept whole at the cut", u"/\U0001F600\U0001F600\U0001F600/abcdefghij.docx", 12,
         "/\U0001F600\U0001F600\u2026hij.docx"},
        {"bytes of a name that is not UTF-8, as the file-name mapping keeps them", u"/a/\xDCE9t\xDCE9.docx", 64,
         "/a/\uFFFDt\uFFFD.docx"},
        {"'&' at the end doubled", u"/folder/a very long name/R&D.docx", 16, "/fold\u2026e/R&&D.docx"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(menuTextOf(c.path, c.longest), c.shown) << c.what;
    }
}

// A pair shows as its character; a lone half, which no menu can show, as U+FFFD.
TEST(MenuPathTextTest, LoneSurrogateHalvesShowAsTheReplacementCharacter) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        std::string shown;
        switch (c.shape) {
        case testsupport::SurrogateShape::pair:
        case testsupport::SurrogateShape::pairAcrossACut: shown = "x\U0001F600y"; break;
        case testsupport::SurrogateShape::loneHigh:
        case testsupport::SurrogateShape::loneLow: shown = "x\uFFFDy"; break;
        case testsupport::SurrogateShape::reversedHalves: shown = "x\uFFFD\uFFFDy"; break;
        case testsupport::SurrogateShape::highAtTheEnd: shown = "x\uFFFD"; break;
        }
        EXPECT_EQ(menuTextOf(u"/a/" + c.text, 64), "/a/" + shown) << c.what;
    }
}

// Two long names that differ only at their end differ in the menu.
TEST(MenuPathTextTest, LongNamesAlikeInTheirStartStillDiffer) {
    const std::u16string start(170, u'x');
    EXPECT_NE(menuTextOf(u"/" + start + u" 1.docx"), menuTextOf(u"/" + start + u" 2.docx"));
    EXPECT_EQ(utf8ToUtf16String(menuTextOf(u"/" + start + u" 1.docx")).size(), kLongestMenuPath);
}

}  // namespace
