/*
 * Checks how a failure report reaches the message windows and which answer comes back, using a
 * fake that records each message and presses a preset button. The fixture installs the fake
 * through setReportWindows before each test, and the reporting functions, which are handed no
 * window object, find it through that shared setting. Tests set the button, make the call, then
 * compare the recorded text, detail and flags.
 */
#include "app/FailureReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WindowQuestions.h"
#include "foundation/CFail.h"
#include "foundation/encoding/Utf8Codec.h"
#include "resources/UIStringIds.h"

namespace {

// Message windows that record what they were asked to show and press a chosen button.
class PressingWindows : public MessageWindows {
public:
    std::int16_t showMessage(const char16_t* text, const char16_t* detail, std::uint32_t flags) override {
        texts.push_back(utf16ToUtf8String(text));
        details.push_back(detail != nullptr ? utf16ToUtf8String(detail) : "<none>");
        shownFlags.push_back(flags);
        return press;
    }
    void showNotification(const char16_t*, std::int16_t) override {}

    std::int16_t press = 0;
    std::vector<std::string> texts;
    std::vector<std::string> details;
    std::vector<std::uint32_t> shownFlags;
};

class FailureReportTest : public ::testing::Test {
protected:
    void SetUp() override { setReportWindows(&windows); }
    // The fake is a member of the fixture and dies with it, so the shared pointer is cleared
    // first.
    void TearDown() override { setReportWindows(nullptr); }
    PressingWindows windows;
};

TEST_F(FailureReportTest, ButtonsAnswerOneThreeTwoAndAnythingElseAsItCame) {
    const struct {
        std::int16_t pressed;
        std::int32_t answer;
    } cases[] = {{6203, 1}, {6204, 3}, {6205, 2}, {0, 0}, {6102, 6102}};
    for (const auto& c : cases) {
        windows.press = c.pressed;
        EXPECT_EQ(reportFailureText(nullptr, u"Go on?", 9), c.answer) << c.pressed;
    }
}

TEST_F(FailureReportTest, DetailLineOnlyWithAFailure) {
    const CFail failure(32003, 417, "C:BEngine");
    const PascalWString name = makePascal(u"report.docx");
    reportFailureResource(&failure, uistring::kInaccessibleMessage, 1, name);
    // The 2 is the flags value and the 3 fills %d, while %% comes out as one percent sign.
    reportFailureText(nullptr, u"%d files, 100%% done", 2, 3);
    ASSERT_EQ(windows.texts.size(), 2u);
    EXPECT_EQ(windows.texts[0],
              "Could not convert the file 'report.docx' because it is inaccessible. It is probably being used by "
              "another application.");
    // The "C:" of "C:BEngine" is not shown, and 417 follows the name.
    EXPECT_EQ(windows.details[0], "error 32003 at BEngine:417");
    EXPECT_EQ(windows.texts[1], "3 files, 100% done");
    EXPECT_EQ(windows.details[1], "<none>");
    EXPECT_EQ(windows.shownFlags[1], 2u);
}

TEST_F(FailureReportTest, EngineMessagesKeepTheirPercentSignsAndQuestionsAreNoUnlessYes) {
    WindowQuestions questions;
    const CFail failure(22, 9, "BEngineImp");
    // This text is already complete, so its "%d" must not be read as a format.
    questions.showMessage(&failure, uistring::kFileFailedMessage, 1, u"Could not convert '100%d.docx'");
    EXPECT_EQ(windows.texts.back(), "Could not convert '100%d.docx'");
    EXPECT_EQ(windows.details.back(), "error 22 at BEngineImp:9");

    const struct {
        std::int16_t pressed;
        std::int16_t answer;
    } cases[] = {{6203, 1}, {6204, 0}, {0, 0}};
    // Button 6204 answers 3 through reportFailureText but 0 here: only 6203 counts as yes.
    for (const auto& c : cases) {
        windows.press = c.pressed;
        std::int16_t box = 0;
        EXPECT_EQ(questions.showConfirmation(uistring::kLargeBatchQuestion, u"Open them all?", 1, &box), c.answer)
            << c.pressed;
    }
}

TEST(FailureReportWithoutWindows, ShowsNothingAndAnswersNone) {
    setReportWindows(nullptr);
    EXPECT_EQ(reportFailureText(nullptr, u"Nobody sees this", 1), 0);
    EXPECT_EQ(mainWindowHandle(), nullptr);
}

}  // namespace
