// The document's stored text counted for a writer that chooses its code page by it: read where the
// storage holds it, it counts as the same text decoded would, pairs, lone halves and control codes alike.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/export/CharacterCensus.h"
#include "engine/export/stories/StoryOnDemand.h"
#include "tests/engine/export/ExportTestSupport.h"

namespace exporttest {
namespace {

std::u16string longTextWithPairs() {
    std::u16string text(65535, u'a');
    while (text.size() < 300000) text += u"\U0001F600 word\r";
    return text;
}

TEST_F(ExportEngineTest, TheDocumentTextCountsAsItsUnitsDo) {
    const struct {
        const char* title;
        std::u16string text;
    } cases[] = {
        {"a long text with pairs past its first piece", longTextWithPairs()},
        {"scripts beside ASCII, controls and escaped ASCII",
         u"\u041f\u0440\u0438\u0432\u0435\u0442, \u03b1\u03b2\u03b3! \u4e2d\u6587\u5b57\t50%+<&>\r\u00e9\u00df\x1f\u20ac"},
        {"lone halves and pairs side by side", u"a\xD800 b\xDC00\xD800\U0001F600\xDBFF\xDFFF c\xDC00"},
        {"text beyond ASCII alone", std::u16string(5000, u'\u0436')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        useMainStory(c.text);
        CharacterCensus expected;
        expected.addUnits(c.text);
        CharacterCensus counted(PlainAscii::counted);
        CharacterCensus leftOut(PlainAscii::leftOut);
        bool read = false;
        log.onText = [&](XParamBlock&) {
            if (read) return;
            read = true;
            currentStoryOnDemand()->readDocumentText(counted);
            currentStoryOnDemand()->readDocumentText(leftOut);
        };
        ASSERT_EQ(runEngine(), 0);
        EXPECT_TRUE(counted == expected);
        // Left out, plain ASCII may count less; every other character counts the same.
        for (char32_t unit = 0; unit < 0x10000; ++unit) {
            const auto character = static_cast<char16_t>(unit);
            if (unit >= 0x20 && unit < 0x80) continue;
            ASSERT_EQ(leftOut.count(character), expected.count(character)) << "U+" << std::hex << static_cast<std::uint32_t>(unit);
        }
    }
}

}  // namespace
}  // namespace exporttest
