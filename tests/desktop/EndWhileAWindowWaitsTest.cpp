// The program on the test's X server, told to end (SIGTERM) while each of its windows waits for the
// person: the first-run question, the tour, File > Open..., Open Folder..., About, the preferences, the
// folder chooser of "Choose while converting", and a start's own summary and failure message. Each time
// the program ends by itself, with the status of what it had in hand: 1 when a file was left
// unconverted, 0 otherwise. The signal comes once the window is known to wait: it shows and has drawn
// itself. The time from the signal to the end is printed ("ended after"), which bench/sigterm_windows.sh
// gathers into a table; the tests only catch a program that hangs (a minute, however loaded the machine).
#include <gtest/gtest.h>
#include <signal.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/Preferences.h"
#include "tests/desktop/ProgramOnTheDisplay.h"

namespace {

namespace fs = std::filesystem;
using desktoptest::kAChooser;

enum class Document { none, converts, broken };

struct WindowCase {
    const char* name;
    bool firstRunDone;             // the first-run question was answered on an earlier start
    std::uint16_t notifyFlags;     // kNotifyShowSummary: a summary after a batch
    std::int16_t saveMode;         // where the converted files go
    Document document;             // the file the program is started with, if any
    const char* mainWindowKeys;    // the keys given to the main window once it shows (see keysOf)
    bool answerYes;                // the first-run question is answered Yes (its right-hand button)
    const char* waitingWindow;     // the title of the window that waits when the signal comes
    int status;
};

// The keys that walk the menu bar: F10, Down, Up, Left, Right and Return.
std::vector<unsigned long> keysOf(const char* keys) {
    std::vector<unsigned long> symbols;
    for (const char* key = keys; key != nullptr && *key != '\0'; ++key) {
        switch (*key) {
        case 'F': symbols.push_back(XK_F10); break;
        case 'D': symbols.push_back(XK_Down); break;
        case 'U': symbols.push_back(XK_Up); break;
        case 'L': symbols.push_back(XK_Left); break;
        case 'R': symbols.push_back(XK_Right); break;
        case 'E': symbols.push_back(XK_Return); break;
        default: break;
        }
    }
    return symbols;
}

// F10 opens the File menu; Down reaches its first item, Up its last; Left and Right the menus beside it.
const WindowCase kWindowCases[] = {
    {"FirstRunQuestion", false, 0, kSaveBesideOriginal, Document::none, nullptr, false, "Message", 0},
    {"Tour", false, 0, kSaveBesideOriginal, Document::none, nullptr, true, "Guided tour", 0},
    {"FileOpen", true, 0, kSaveBesideOriginal, Document::none, "FDE", false, kAChooser, 0},
    {"OpenFolder", true, 0, kSaveBesideOriginal, Document::none, "FDDE", false, kAChooser, 0},
    {"About", true, 0, kSaveBesideOriginal, Document::none, "FLUE", false, "About Vostrandimeko", 0},
    {"Preferences", true, 0, kSaveBesideOriginal, Document::none, "FRUE", false, "Preferences", 0},
    {"FolderChooserDuringABatch", true, kNotifyShowSummary, kSaveChooseWhileConverting, Document::converts, nullptr,
     false, kAChooser, 1},
    {"StartsSummary", true, kNotifyShowSummary, kSaveBesideOriginal, Document::converts, nullptr, false, "Message", 0},
    {"StartsFailureMessage", true, 0, kSaveBesideOriginal, Document::broken, nullptr, false, "Message", 1},
};

// The case's name stands for it in the test's messages.
void PrintTo(const WindowCase& test, std::ostream* out) {
    *out << test.name;
}

class EndWhileAWindowWaitsTest : public desktoptest::ProgramOnTheDisplayTest, public ::testing::WithParamInterface<WindowCase> {
protected:
    void prepare(const WindowCase& test) {
        if (!test.firstRunDone) return;
        Preferences preferences{};
        clearPreferences(preferences);
        preferences.notifyFlags = test.notifyFlags;
        preferences.wordProcessing.saveMode = test.saveMode;
        preferences.wordProcessing.openMode = kOpenNever;
        preferences.spreadsheet.openMode = kOpenNever;
        savePreferences(preferences);
        ASSERT_TRUE(testsupport::writeBytes(configFolder() + "Vostrandimeko.1st", ""));
    }

    // Starts the program on the display with the case's file, if any.
    void startWith(Document document) {
        if (document == Document::converts) {
            ASSERT_TRUE(testsupport::writeBytes(temporary.file("letter.xml"), desktoptest::kLetter));
            start({temporary.file("letter.xml")});
        } else if (document == Document::broken) {
            ASSERT_TRUE(testsupport::writeBytes(temporary.file("broken.docx"), "not a package"));
            start({temporary.file("broken.docx")});
        } else {
            start({});
        }
    }
};

TEST_P(EndWhileAWindowWaitsTest, SigtermEndsTheProgramWithTheStatusOfWhatItHadInHand) {
    const WindowCase& test = GetParam();
    prepare(test);
    startWith(test.document);
    // Clicks and keys go to a window once it has drawn itself: pressed once, they are taken however late.
    if (test.answerYes) {
        ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Message"); })) << "no first-run question: " << output();
        ASSERT_TRUE(windows.clickFromBottomRight("Message", 60, 30)) << "the question never drew: " << output();
    }
    if (test.mainWindowKeys != nullptr) {
        ASSERT_TRUE(apptest::eventually([&] { return windows.shows("Vostrandimeko"); })) << "no main window: " << output();
        ASSERT_TRUE(windows.pressKeys("Vostrandimeko", keysOf(test.mainWindowKeys))) << "the main window never drew: " << output();
    }
    std::string seen;  // the title of the window that waits
    ASSERT_TRUE(apptest::eventually([&] {
        seen = waitingWindow(test.waitingWindow);
        return !seen.empty() || !running();
    }))
        << "the window never showed; shown:" << shownTitles() << "\n" << output();
    ASSERT_TRUE(running()) << "the program ended before its window waited: " << output();
    // A toolkit's file chooser of a sanitized build on a loaded machine was seen to show and then not
    // draw itself for minutes: the signal then comes while it shows, which the program must end all the
    // same.
    if (!windows.drawn(seen, std::chrono::minutes(1))) {
        std::printf("\"%s\" showed but had not drawn itself after a minute; SIGTERM comes all the same\n", seen.c_str());
    }

    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, SIGTERM);
    const bool ended = ends();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ASSERT_TRUE(ended) << "still running a minute after SIGTERM: " << output();
    std::printf("SIGTERM while %s waits (\"%s\"): ended after %lld ms, status %d\n", test.name, seen.c_str(),
                static_cast<long long>(took.count()), status);
    EXPECT_EQ(status, test.status) << output();
    // A file left unconverted leaves nothing behind, and a status of 0 means the file was written whole.
    if (test.document == Document::converts) {
        EXPECT_EQ(fs::exists(temporary.file("letter.rtf")), test.status == 0);
    }
    // The first start is over once its question was answered, and only then.
    if (!test.firstRunDone) {
        EXPECT_EQ(fs::exists(configFolder() + "Vostrandimeko.1st"), test.answerYes) << "first-run question answered: " << test.answerYes;
    }
}

INSTANTIATE_TEST_SUITE_P(EachWindow, EndWhileAWindowWaitsTest, ::testing::ValuesIn(kWindowCases),
                         [](const ::testing::TestParamInfo<WindowCase>& param) { return std::string(param.param.name); });

}  // namespace
