// A name as messages show it: what would break a line, reorder the text or is no UTF-8 is escaped, and
// everything else is shown as it is.
#include "foundation/text/ShownFileName.h"

#include <gtest/gtest.h>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/text/PascalWString.h"
#include "foundation/text/TextFormat.h"
#include "tests/support/SurrogateCases.h"

namespace {

TEST(ShownFileName, WhatCannotBeShownIsEscapedAndTheRestKept) {
    const struct {
        const char* what;
        std::u16string name;
        std::u16string shown;
    } cases[] = {
        {"plain", u"docs/report.docx", u"docs/report.docx"},
        {"letters of any script, a backslash, a character beyond the BMP", u"Отчёт \\ 日本 \U0001F600.docx",
         u"Отчёт \\ 日本 \U0001F600.docx"},
        {"line breaks and a tab", u"a\nb\rc\td.docx", u"a\\nb\\rc\\td.docx"},
        {"other control characters and DEL", u"a\x01" u"b\x1b" u"c\x7f.docx", u"a\\x01b\\x1Bc\\x7F.docx"},
        {"bytes that are not UTF-8", u"bad\xDCFF\xDC80.docx", u"bad\\xFF\\x80.docx"},
        {"a C1 control", u"a\u0085b", u"a\\u0085b"},
        {"line and paragraph separators", u"a\u2028b\u2029c", u"a\\u2028b\\u2029c"},
        {"a right-to-left override and an isolate", u"evil\u202Excod.docx\u2066", u"evil\\u202Excod.docx\\u2066"},
    };
    for (const auto& item : cases) EXPECT_EQ(shownFileName(item.name), item.shown) << item.what;
}

// A pair is a character and shows; a lone half (other than a byte the file-name mapping kept) is escaped
// by its value.
TEST(ShownFileName, LoneSurrogateHalvesAreEscaped) {
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        std::u16string shown;
        switch (c.shape) {
        case testsupport::SurrogateShape::pair:
        case testsupport::SurrogateShape::pairAcrossACut: shown = c.text; break;
        case testsupport::SurrogateShape::loneHigh: shown = u"x\\uD800y"; break;
        case testsupport::SurrogateShape::loneLow: shown = u"x\\uDC00y"; break;
        case testsupport::SurrogateShape::reversedHalves: shown = u"x\\uDE00\\uD83Dy"; break;
        case testsupport::SurrogateShape::highAtTheEnd: shown = u"x\\uD83D"; break;
        }
        EXPECT_EQ(shownFileName(c.text), shown) << c.what;
    }
}

// "%h" is where names enter messages: it shows them so, from a PascalWString or from wide text.
TEST(ShownFileName, IsWhatEveryNameInAMessageShows) {
    const PascalWString pascal = makePascal(u"new\nline\xDCFF.docx");
    const std::u16string wide = u"new\nline\xDCFF.docx";
    EXPECT_EQ(formatUniToString(u"'%h'", pascal), u"'new\\nline\\xFF.docx'");
    EXPECT_EQ(formatUniToString(u"'%h'", wide.c_str()), u"'new\\nline\\xFF.docx'");
    EXPECT_EQ(formatUniToString(u"'%u'", wide.c_str()), u"'" + wide + u"'") << "%u is text, not a name";
}

}  // namespace
