// Words gathered into one write come out as they would word by word, however many there are and however
// long: past the line's room the gathered words go first, and a word longer than the line goes alone.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "export/rtf/text/RTFWordLine.h"
#include "tests/export/rtf/RTFCaptureEmitter.h"

namespace rtftest {
namespace {

class RTFWordLineTest : public ::testing::Test, protected CaptureFixture {};

TEST_F(RTFWordLineTest, GatheredWordsComeOutInTheirOrderWhateverTheirLength) {
    const std::string longWord = "\\" + std::string(300, 'w');
    struct Case {
        const char* what;
        int words;
        std::string word;
    };
    const Case cases[] = {
        {"a few short words", 3, "\\b"},
        {"more than the line holds", 200, "\\kerning"},
        {"a word longer than the line", 2, longWord},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string expected;
        RTFWordLine line(*emitter);
        for (int i = 0; i < c.words; ++i) {
            line.add(c.word);
            line.add(c.word, i - 1);
            expected += c.word + c.word + std::to_string(i - 1);
        }
        line.send();
        EXPECT_EQ(emitter->take(), expected);
    }
}

TEST_F(RTFWordLineTest, NumbersKeepTheirSignAndEveryDigit) {
    RTFWordLine line(*emitter);
    line.add("\\dn", LLONG_MIN);
    line.add("\\up", LLONG_MAX);
    line.add("\\fs", 0);
    EXPECT_EQ(emitter->take(), "") << "nothing is written before send";
    line.send();
    line.send();
    EXPECT_EQ(emitter->take(), "\\dn-9223372036854775808\\up9223372036854775807\\fs0");
}

TEST_F(RTFWordLineTest, TheEmitterWritesAWordAndItsNumberAsTheFormatterWould) {
    const std::string longWord = "\\" + std::string(100, 'x');
    emitter->writeWord("\\cellx", -1440);
    emitter->writeWord(longWord, 7);
    emitter->writeWord("");
    emitter->writeFormat("\\cellx%d%s%d", -1440, longWord.c_str(), 7);
    const std::string written = emitter->take();
    ASSERT_EQ(written.size() % 2, 0u);
    EXPECT_EQ(written.substr(0, written.size() / 2), written.substr(written.size() / 2));
}

}  // namespace
}  // namespace rtftest
