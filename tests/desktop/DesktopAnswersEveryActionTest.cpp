// Every action at the window is answered, on a real display (an X server of the test's own, 1024 x 768):
// Stop with the summary off tells what became of the batch; a help page with no opener is named and its
// item stays usable; a deleted recent file is told as it leaves the list; a close or Exit during a batch
// ends the program once the batch has ended, the progress window saying so meanwhile; Escape answers every
// window as its Cancel or No does; and a saved place that does not fit the screen leaves the main window
// centred. A picture of each window told.
#include <gtest/gtest.h>
#include <X11/keysym.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/windows/CAboutWindow.h"
#include "app/windows/CMainWindow.h"
#include "app/windows/CMessageWindow.h"
#include "app/windows/CNotificationWindow.h"
#include "app/windows/CProgWindow.h"
#include "app/windows/CReportWindow.h"
#include "app/windows/CConfirmWindow.h"
#include "app/windows/GuidedTour.h"
#include "foundation/CFail.h"
#include "platform/files/Folders.h"
#include "platform/shell/Launcher.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
#include "tests/support/ReplacedFolders.h"

namespace {

using desktoptest::pictureFolder;

// Answers each modal window by pressing its button once it has drawn, and keeps what each told.
struct AnswerEachWindow : platform::WindowObserver {
    std::string picture;  // the name of the first window's picture; empty: none
    std::vector<std::string> names;
    std::vector<std::string> texts;
    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        platform::WindowSystem* system = platform::windowSystem();
        names.push_back(name);
        if (name == "MessageWindow") texts.push_back(system->itemText(dialog, messagewindow::kText));
        desktoptest::waitUntilDrawn(dialog);
        if (!picture.empty()) {
            EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + picture + ".png")) << picture;
            picture.clear();
        }
        system->postClick(dialog, name == "NotificationWindow" ? notificationwindow::kOk : messagewindow::kFirstButton);
    }
};

class DesktopAnswersEveryActionTest : public desktoptest::DesktopWindowSystemTest {
protected:
    testsupport::TemporaryFolder folder;
};

// Stop pressed on the second of three files, with the preferences as shipped (no summary, no log): one
// message says the batch was stopped and how many files it converted and left, with the icon of a batch
// that left files.
TEST_F(DesktopAnswersEveryActionTest, StopWithTheSummaryOffTellsWhatBecameOfTheBatch) {
    testsupport::StopOnSecondFile stopper;
    std::vector<std::string> told;
    platform::IconName icon = platform::IconName::none;
    stopper.onDialog = [&](platform::Dialog* dialog, const std::string& name) {
        platform::WindowSystem* system = platform::windowSystem();
        if (name == "MessageWindow") {
            told.push_back(system->itemText(dialog, messagewindow::kText));
            icon = system->itemIcon(dialog, messagewindow::kIcon);
        }
        desktoptest::waitUntilDrawn(dialog);
        EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + "Answers-StoppedWithoutSummary.png"));
        system->postClick(dialog, messagewindow::kFirstButton);
    };
    std::vector<std::string> paths;
    for (const char* name : {"first.xml", "second.xml", "third.xml"}) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::kSmallDocument));
        paths.push_back(folder.file(name));
    }
    EXPECT_EQ(testsupport::convertWithWindows(paths, stopper, 0), 1);
    EXPECT_TRUE(stopper.stopClicked);
    EXPECT_EQ(stopper.shownDialogs, std::vector<std::string>{"MessageWindow"});
    EXPECT_EQ(told, std::vector<std::string>{"The batch was stopped. Files converted: 1. Files left unconverted: 2."});
    EXPECT_EQ(icon, platform::IconName::warning);
}

// The main window over a Help folder of its own, with a desktop opener that is not there.
class MainWindowWithoutOpener : public DesktopAnswersEveryActionTest {
protected:
    void SetUp() override {
        DesktopAnswersEveryActionTest::SetUp();
        if (IsSkipped()) return;
        std::filesystem::create_directories(folder.file("program/Help"));
        ASSERT_TRUE(testsupport::writeBytes(folder.file("program/Help/User Guide.html"), "<html></html>"));
        ASSERT_TRUE(testsupport::writeBytes(folder.file("program/Help/Questions or Problems.html"), "<html></html>"));
        testsupport::replaceFolder(platform::Folder::Program, folder.file("program/"));
        platform::setDesktopOpenerForTesting(folder.file("no-opener"));
    }
    void TearDown() override {
        platform::setDesktopOpenerForTesting("");
        testsupport::replaceFolder(platform::Folder::Program, "");
        DesktopAnswersEveryActionTest::TearDown();
    }
};

// The guide and "Questions or Problems?" are each named when nothing can open them, and their items stay
// usable: a second choice tells it again.
TEST_F(MainWindowWithoutOpener, HelpThatCannotOpenIsNamedAndStaysUsable) {
    testsupport::MainWindowSession session;
    session.open();
    const struct {
        std::uint16_t command;
        const char* page;
        const char* picture;
    } cases[] = {
        {mainwindow::kFirstHelpDocument, "User Guide.html", "Answers-GuideWithoutOpener"},
        {mainwindow::kQuestions, "Questions or Problems.html", "Answers-QuestionsWithoutOpener"},
    };
    platform::WindowSystem* system = platform::windowSystem();
    for (const auto& c : cases) {
        AnswerEachWindow answers;
        answers.picture = c.picture;
        desktop->setObserver(&answers);
        for (int time = 0; time < 2; ++time) {
            ASSERT_TRUE(system->menuItemEnabled(session.dialog(), c.command)) << c.page;
            system->postCommand(session.dialog(), c.command);
            ASSERT_TRUE(testsupport::pumpUntil([&] { return answers.texts.size() == static_cast<std::size_t>(time + 1); }));
        }
        desktop->setObserver(nullptr);
        const std::string expected = "The desktop has nothing to open '" + folder.file("program/Help/") + c.page + "' with.";
        EXPECT_EQ(answers.texts, (std::vector<std::string>{expected, expected}));
    }
}

// A recent file deleted since it was converted: choosing it says so, and its entry leaves the menu.
TEST_F(DesktopAnswersEveryActionTest, ADeletedRecentFileIsToldAsItLeavesTheList) {
    testsupport::MainWindowSession session;
    session.open();
    platform::WindowSystem* system = platform::windowSystem();
    const std::string letter = session.document("letter.xml");
    system->postDrop(session.dialog(), {letter});
    ASSERT_TRUE(testsupport::pumpUntil([&] { return std::filesystem::exists(session.folder.file("letter.rtf")); }));
    const std::uint16_t entry = testsupport::recentCommandFor(session.dialog(), letter);
    ASSERT_NE(entry, 0);
    std::filesystem::remove(letter);
    AnswerEachWindow answers;
    answers.picture = "Answers-DeletedRecentFile";
    desktop->setObserver(&answers);
    system->postCommand(session.dialog(), entry);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !answers.texts.empty(); }));
    desktop->setObserver(nullptr);
    EXPECT_EQ(answers.texts, std::vector<std::string>{"'" + letter + "' is no longer there and was taken off the list."});
    EXPECT_EQ(testsupport::recentCommandFor(session.dialog(), letter), 0);
}

// Closing the main window, or Exit, while the second of three files converts: the batch goes on to its
// end, the progress window says the program will close, and then the program ends.
TEST_F(DesktopAnswersEveryActionTest, ACloseDuringABatchEndsTheProgramOnceTheBatchEnds) {
    enum class Asked { closeBox, exit };
    for (const Asked asked : {Asked::closeBox, Asked::exit}) {
        SCOPED_TRACE(asked == Asked::closeBox ? "the close box" : "Exit");
        testsupport::MainWindowSession session;
        bool quit = false;
        MainWindowActions actions = mainWindowActions(session.program);
        actions.quit = [&quit] { quit = true; };
        session.window = std::make_unique<CMainWindow>(*session.launcher, actions, 0);
        desktoptest::OtherProgramWindows server;
        struct CloseOnSecondFile : platform::WindowObserver {
            std::function<void()> close;
            std::vector<std::string> statusLines;
            bool asked = false;
            bool pictured = false;
            void itemTextChanged(platform::Dialog* dialog, const std::string& name, std::uint16_t id,
                                 const std::string& text) override {
                if (name != "ProgWindow") return;
                if (id == progwindow::kStatus && !text.empty()) statusLines.push_back(text);
                if (id == progwindow::kStatus && text.find("will close") != std::string::npos && !pictured) {
                    pictured = true;
                    platform::windowSystem()->repaint(dialog);
                    EXPECT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + "Answers-CloseDuringBatch.png"));
                }
                if (id == progwindow::kFileLine && !asked && text.find("second.xml") != std::string::npos) {
                    asked = true;
                    close();
                }
            }
        } closer;
        platform::WindowSystem* system = platform::windowSystem();
        closer.close = [&] {
            if (asked == Asked::exit) {
                system->postCommand(session.dialog(), mainwindow::kExit);
            } else {
                EXPECT_TRUE(server.close("Vostrandimeko"));
            }
        };
        std::vector<std::string> paths;
        for (const char* name : {"first.xml", "second.xml", "third.xml"}) paths.push_back(session.document(name));
        desktop->setObserver(&closer);
        system->postDrop(session.dialog(), paths);
        ASSERT_TRUE(testsupport::pumpUntil([&] { return quit; })) << "the program never ended";
        desktop->setObserver(nullptr);
        EXPECT_TRUE(closer.asked);
        for (const char* converted : {"first.rtf", "second.rtf", "third.rtf"}) {
            EXPECT_TRUE(std::filesystem::exists(session.folder.file(converted))) << converted << ": the batch ended first";
        }
        ASSERT_FALSE(closer.statusLines.empty());
        EXPECT_EQ(closer.statusLines.back(), "Vostrandimeko will close when this batch ends.");
    }
}

// Escape, pressed on the display, answers each of the program's windows as its Cancel or No does: a
// question answers No, a message and About their OK, the preferences and the tour Cancel, the report
// "Don't Send", the confirmation No; the progress window stops its batch. Asked for, the tour shows
// without a question first.
TEST_F(DesktopAnswersEveryActionTest, EscapeAnswersEveryWindowAsItsCancelOrNoDoes) {
    desktoptest::OtherProgramWindows server;
    struct PressEscape : platform::WindowObserver {
        desktoptest::OtherProgramWindows* server = nullptr;
        std::vector<std::string> shown;
        void dialogShown(platform::Dialog* dialog, const std::string& name) override {
            shown.push_back(name);
            desktoptest::waitUntilDrawn(dialog);
            EXPECT_TRUE(server->typeInto(platform::windowSystem()->title(dialog), {XK_Escape})) << name;
        }
    } escape;
    escape.server = &server;
    desktop->setObserver(&escape);
    CTranslator exporters(exporterTable, TranslatorDirection::exporters);
    testsupport::MainWindowSession session;

    EXPECT_EQ(session.layer.showMessage(u"Convert these 300 files?", nullptr, messageflags::kYesNo), messagebutton::kSecond);
    EXPECT_EQ(session.layer.showMessage(u"Something to read.", nullptr, messageflags::kStopOk), messagebutton::kFirst);
    std::int16_t boxState = 0;
    EXPECT_EQ(session.layer.showConfirmation(0, u"Go on?", 1, &boxState), 0) << "No";
    showAboutWindow();
    EXPECT_FALSE(showPreferences(nullptr, nullptr, &exporters));
    runGuidedTour(*session.launcher, 0);
    const CFail failure(5, __LINE__, "BTest");
    EXPECT_EQ(showFailureReport(failure), reportwindow::kDontSend);
    EXPECT_EQ(escape.shown, (std::vector<std::string>{"MessageWindow", "MessageWindow", "ConfirmWindow", "AboutWindow",
                                                       "PrefWindow", "DemoWindow", "ReportWindow"}));

    desktop->setObserver(nullptr);
    CProgWindow progress;
    desktoptest::waitUntilDrawn(progress.dialogHandle());
    ASSERT_TRUE(server.typeInto("Progress", {XK_Escape}));
    EXPECT_TRUE(testsupport::pumpUntil([&] { return progress.pumpMessage() == 1; })) << "Escape did not stop the batch";
}

// A place saved on another screen or at another scale: the main window is used where it fits whole in
// the work area, and is centred in it otherwise.
TEST_F(DesktopAnswersEveryActionTest, ASavedPlaceIsUsedOnlyWhereTheWindowFitsWhole) {
    platform::WindowSystem* system = platform::windowSystem();
    const struct {
        std::int16_t left;
        std::int16_t top;
        bool used;
    } cases[] = {
        {40, 30, true},       // saved on this screen
        {1700, 900, false},   // saved on a 2560 x 1440 screen
        {700, 500, false},    // fits its corner on this screen, but not the whole window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.left) + ", " + std::to_string(c.top));
        testsupport::MainWindowSession session;
        gPreferences.placementSaved = 1;
        gPreferences.diagnosticCopy = 0;
        gPreferences.windowLeft = c.left;
        gPreferences.windowTop = c.top;
        session.open();
        desktoptest::waitUntilDrawn(session.dialog());
        const platform::PixelRect window = system->windowRect(session.dialog());
        const platform::PixelRect area = system->workArea(session.dialog());
        EXPECT_GE(window.left, area.left);
        EXPECT_GE(window.top, area.top);
        EXPECT_LE(window.right, area.right);
        EXPECT_LE(window.bottom, area.bottom);
        if (c.used) {
            EXPECT_EQ(window.left, c.left);
            EXPECT_EQ(window.top, c.top);
        } else {
            EXPECT_LE(std::abs((window.left - area.left) - (area.right - window.right)), 2) << "centred across";
        }
    }
}

}  // namespace
