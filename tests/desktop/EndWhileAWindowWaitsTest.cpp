// The program on the test's X server, told to end (SIGTERM, SIGINT or SIGHUP) while each of its windows
// waits for the person: the first-run question, the tour, File > Open..., the toolkit's own message
// inside it when the name typed is no file, Open Folder..., About, the preferences, the folder chooser of
// "Choose while converting", and a start's own summary and failure message. Each time the program ends
// by itself, with the status of what it had in hand: 1 when a file was left unconverted, 0 otherwise. The
// signal comes once the window is known to wait: it shows and has drawn itself. The time from the signal
// to the end is printed ("ended after"), which bench/sigterm_windows.sh gathers into a table; the tests
// only catch a program that hangs (a minute, however loaded the machine).
#include <gtest/gtest.h>
#include <signal.h>

#include <X11/keysym.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "engine/Preferences.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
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
    const char* chooserTyping;     // typed into the chooser that the keys opened, then Return; null: none
    bool answerYes;                // the first-run question is answered Yes (its right-hand button)
    const char* waitingWindow;     // the title of the window that waits when the signal comes
    int status;
    // SIGINT and SIGHUP come too, not only SIGTERM: for the windows whose loops differ (a modal window
    // of the main window, the toolkit's own loop, a command-line start's window, a batch's chooser). The
    // bench sends every signal to every window (VDK_EVERY_SIGNAL=1).
    bool everySignal;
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

// The title of the message the toolkit shows on its own when the name typed in its file chooser is no file.
constexpr const char* kToolkitsMessage = "Error";

// F10 opens the File menu; Down reaches its first item, Up its last; Left and Right the menus beside it.
const WindowCase kWindowCases[] = {
    {"FirstRunQuestion", false, 0, kSaveBesideOriginal, Document::none, nullptr, nullptr, false, "Message", 0, false},
    {"Tour", false, 0, kSaveBesideOriginal, Document::none, nullptr, nullptr, true, "Guided tour", 0, false},
    {"FileOpen", true, 0, kSaveBesideOriginal, Document::none, "FDE", nullptr, false, kAChooser, 0, false},
    {"ToolkitsMessageInFileOpen", true, 0, kSaveBesideOriginal, Document::none, "FDE", "/zzqqnone", false,
     kToolkitsMessage, 0, true},
    {"OpenFolder", true, 0, kSaveBesideOriginal, Document::none, "FDDE", nullptr, false, kAChooser, 0, false},
    {"About", true, 0, kSaveBesideOriginal, Document::none, "FLUE", nullptr, false, "About Vostrandimeko", 0, false},
    {"Preferences", true, 0, kSaveBesideOriginal, Document::none, "FRUE", nullptr, false, "Preferences", 0, true},
    {"FolderChooserDuringABatch", true, kNotifyShowSummary, kSaveChooseWhileConverting, Document::converts, nullptr,
     nullptr, false, kAChooser, 1, true},
    {"StartsSummary", true, kNotifyShowSummary, kSaveBesideOriginal, Document::converts, nullptr, nullptr, false,
     "Message", 0, false},
    {"StartsFailureMessage", true, 0, kSaveBesideOriginal, Document::broken, nullptr, nullptr, false, "Message", 1,
     true},
};

// The keys that type the text (a slash, lower-case letters and digits), then Return.
std::vector<unsigned long> typing(const char* text) {
    std::vector<unsigned long> symbols;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '/') {
            symbols.push_back(XK_slash);
        } else if (*c >= 'a' && *c <= 'z') {
            symbols.push_back(XK_a + static_cast<unsigned long>(*c - 'a'));
        } else if (*c >= '0' && *c <= '9') {
            symbols.push_back(XK_0 + static_cast<unsigned long>(*c - '0'));
        }
    }
    symbols.push_back(XK_Return);
    return symbols;
}

struct EndingSignal {
    int number;
    const char* name;
};
const EndingSignal kEndingSignals[] = {{SIGTERM, "SIGTERM"}, {SIGINT, "SIGINT"}, {SIGHUP, "SIGHUP"}};

using EndCase = std::tuple<WindowCase, EndingSignal>;

// Every window with SIGTERM, and the other signals where the window asks for them; every pair when the
// bench asks (VDK_EVERY_SIGNAL=1). The cases not wanted are not made at all rather than skipped.
std::vector<EndCase> endCases() {
    const char* every = std::getenv("VDK_EVERY_SIGNAL");
    const bool everyPair = every != nullptr && std::string(every) == "1";
    std::vector<EndCase> cases;
    for (const WindowCase& window : kWindowCases) {
        for (const EndingSignal& signal : kEndingSignals) {
            if (signal.number == SIGTERM || window.everySignal || everyPair) cases.emplace_back(window, signal);
        }
    }
    return cases;
}

// The case's name stands for it in the test's messages.
void PrintTo(const WindowCase& test, std::ostream* out) {
    *out << test.name;
}

void PrintTo(const EndingSignal& signal, std::ostream* out) {
    *out << signal.name;
}

class EndWhileAWindowWaitsTest : public desktoptest::ProgramOnTheDisplayTest, public ::testing::WithParamInterface<EndCase> {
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

    // The screen as the signal comes, to look at the window that waits.
    void savePictureOfTheScreen(const std::string& name) {
        EXPECT_TRUE(windows.saveScreen(desktoptest::pictureFolder() + "EndWhileAWindowWaits-" + name + ".png")) << name;
    }
};

TEST_P(EndWhileAWindowWaitsTest, ASignalEndsTheProgramWithTheStatusOfWhatItHadInHand) {
    const auto& [test, signal] = GetParam();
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
    if (test.chooserTyping != nullptr) {
        std::string chooser;
        ASSERT_TRUE(apptest::eventually([&] {
            chooser = waitingWindow(kAChooser);
            return !chooser.empty() || !running();
        })) << "no chooser; shown:" << shownTitles() << "\n" << output();
        // The toolkit's chooser of a sanitized build on a loaded machine was seen to show and then not draw
        // itself for minutes (see below). Keys given to it then are lost, so the message they would bring up
        // cannot be had on this run: the case is told as not tried, never as passed.
        if (!windows.drawn(chooser)) {
            GTEST_SKIP() << "the chooser \"" << chooser << "\" showed but never drew itself, so the keys that bring "
                         << "up its message could not be given: " << output();
        }
        ASSERT_TRUE(windows.typeInto(chooser, typing(test.chooserTyping))) << "the chooser went: " << output();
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
        std::printf("\"%s\" showed but had not drawn itself after a minute; %s comes all the same\n", seen.c_str(),
                    signal.name);
    }
    savePictureOfTheScreen(std::string(test.name) + "-" + signal.name);

    const auto sent = std::chrono::steady_clock::now();
    ::kill(pid, signal.number);
    const bool ended = ends();
    const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - sent);
    ASSERT_TRUE(ended) << "still running a minute after " << signal.name << ": " << output();
    std::printf("%s while %s waits (\"%s\"): ended after %lld ms, status %d\n", signal.name, test.name, seen.c_str(),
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

INSTANTIATE_TEST_SUITE_P(EachWindow, EndWhileAWindowWaitsTest,
                         ::testing::ValuesIn(endCases()),
                         [](const ::testing::TestParamInfo<EndCase>& param) {
                             return std::string(std::get<0>(param.param).name) + "_" + std::get<1>(param.param).name;
                         });

}  // namespace
