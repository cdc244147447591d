// The preferences window on the headless window system: what it lists, what each control stores in
// the record, Cancel and "This time only", and the record it writes read by the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/conversion/TranslatorTables.h"
#include "app/settings/PreferencesFile.h"
#include "app/windows/CPrefWindow.h"
#include "engine/ProgramPreferences.h"
#include "engine/translators/CTranslator.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/app/windows/DesktopWithRtfApplication.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
namespace id = prefwindow;
using platform::HeadlessWindowSystem;

// Runs a step on the preferences window once it shows; the step posts what a person would do.
class OnPreferences : public platform::WindowObserver {
public:
    // Assign this before each showPreferences call, since the call runs the step from inside
    // itself once the window shows. While it is empty the window shows without anything being
    // posted, and windows of other names never reach it.
    std::function<void(platform::Dialog*)> step;
    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        if (name == "PrefWindow" && step) step(dialog);
    }
};

// Holds one headless screen, one observer and one preferences record per test. A test sets
// observer.step, calls showPreferences, then checks the record. Controls can be read only inside
// the step, while the dialog exists.
class PrefWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setWindowSystem(&windows);
        windows.setObserver(&observer);
        // Preferences are written to the temporary folder from here on, so a test neither reads
        // nor changes those of the person running it.
        testsupport::replaceFolder(platform::Folder::ApplicationData, folder.file("config/"));
        clearPreferences(record);
        // A folder that does not exist leaves the list of sounds empty, while the record still
        // names a chosen sound. OkStoresEachControlInItsField depends on that combination.
        record.soundsFolder = makePascal(u"/nonexistent/sounds/");
        record.soundName = makePascal(u"Chime.wav");
    }
    // The window system and the observer are members of the fixture, so the global pointers to
    // them are dropped here, before the members are destroyed.
    void TearDown() override {
        windows.setObserver(nullptr);
        platform::setWindowSystem(nullptr);
        testsupport::replaceFolder(platform::Folder::ApplicationData, "");
    }

    // Finds an entry by its text, so a test does not depend on the order of the list. The position
    // counts from zero and is -1 when no entry has exactly this text.
    std::int32_t entryOf(platform::Dialog* dialog, std::uint16_t control, const std::string& text) {
        const auto entries = windows.comboTexts(dialog, control);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i] == text) return static_cast<std::int32_t>(i);
        }
        return -1;
    }

    HeadlessWindowSystem windows;
    OnPreferences observer;
    testsupport::TemporaryFolder folder;
    CTranslator exporters{exporterTable, TranslatorDirection::exporters};
    Preferences record{};
};

TEST_F(PrefWindowTest, ListsTheOfferedFormatsAndShowsOneTabAtATime) {
    observer.step = [&](platform::Dialog* dialog) {
        EXPECT_EQ(windows.comboTexts(dialog, id::kWordProcessingFirst + id::kConvertTo),
                  (std::vector<std::string>{"RTF", "Text", "Unicode"}));
        EXPECT_EQ(windows.comboTexts(dialog, id::kSpreadsheetFirst + id::kConvertTo),
                  (std::vector<std::string>{"CSV", "Text", "Unicode"}));
        EXPECT_EQ(windows.comboSelection(dialog, id::kWordProcessingFirst + id::kConvertTo), 0);
        EXPECT_TRUE(windows.itemVisible(dialog, id::kWordProcessingFirst + id::kConvertTo));
        EXPECT_FALSE(windows.itemVisible(dialog, id::kSpreadsheetFirst + id::kConvertTo));
        EXPECT_FALSE(windows.itemVisible(dialog, id::kAskManyFiles));
        // Setting the selection alone does not switch the controls here, so showTab is called
        // directly. Tabs count from zero: 3 holds the questions to ask, while the box for keeping
        // logs is on tab 2 and must stay hidden.
        windows.setTabSelection(dialog, id::kTabs, 3);
        static_cast<CPrefWindow*>(windowFromHandle(dialog))->showTab();
        EXPECT_TRUE(windows.itemVisible(dialog, id::kAskManyFiles));
        EXPECT_FALSE(windows.itemVisible(dialog, id::kWordProcessingFirst + id::kConvertTo));
        EXPECT_FALSE(windows.itemVisible(dialog, id::kKeepLogs));
        windows.postClick(dialog, id::kCancel);
    };
    showPreferences(&record, nullptr, &exporters);
}

// Cancel, or the close box, after changing everything leaves the record byte for byte as it was.
TEST_F(PrefWindowTest, CancelAndTheCloseBoxLeaveTheRecordAsItWas) {
    // With 0 the step posts nothing that ends the window, which stands for the close box;
    // showPreferences must still return, and return false.
    for (const std::uint16_t ending : {id::kCancel, std::uint16_t{0}}) {
        std::uint8_t before[kPreferencesBytes];
        // The record is compared in its encoded form, so padding bytes inside the struct cannot
        // make two equal records look different.
        encodePreferences(record, before);
        observer.step = [&](platform::Dialog* dialog) {
            windows.postComboChoice(dialog, id::kWordProcessingFirst + id::kConvertTo, 1);
            windows.postClick(dialog, id::kWordProcessingFirst + id::kOpenConverted);
            windows.postComboChoice(dialog, id::kTabs, 2);
            windows.postClick(dialog, id::kKeepLogs);
            windows.postClick(dialog, id::kDisplayAlert);
            windows.postComboChoice(dialog, id::kTabs, 3);
            windows.postClick(dialog, id::kAskManyFiles);
            if (ending != 0) windows.postClick(dialog, ending);
        };
        EXPECT_FALSE(showPreferences(&record, nullptr, &exporters));
        std::uint8_t after[kPreferencesBytes];
        encodePreferences(record, after);
        EXPECT_EQ(std::memcmp(before, after, sizeof before), 0) << "ended with " << ending;
    }
}

TEST_F(PrefWindowTest, OkStoresEachControlInItsField) {
    // Starts from a specific application so that ending with the default one is a visible change.
    // The name "editor" must outlive the change of mode, although the default mode does not use
    // it.
    record.wordProcessing.openMode = kOpenWithSpecificApplication;
    record.wordProcessing.appName = makePascal(u"editor");
    observer.step = [&](platform::Dialog* dialog) {
        windows.postComboChoice(dialog, id::kWordProcessingFirst + id::kConvertTo,
                                entryOf(dialog, id::kWordProcessingFirst + id::kConvertTo, "Unicode"));
        // Unticking and ticking "Open converted files" comes back to the default application.
        windows.postClick(dialog, id::kWordProcessingFirst + id::kOpenConverted);
        windows.postClick(dialog, id::kWordProcessingFirst + id::kOpenConverted);
        windows.postComboChoice(dialog, id::kTabs, 2);
        windows.postClick(dialog, id::kKeepLogs);
        windows.postClick(dialog, id::kDisplayAlert);
        // No sounds: ticking "Play sound:" keeps the sound that was chosen.
        windows.postClick(dialog, id::kPlaySound);
        windows.postComboChoice(dialog, id::kTabs, 3);
        windows.postClick(dialog, id::kAskManyFiles);
        windows.postClick(dialog, id::kOk);
    };
    EXPECT_TRUE(showPreferences(&record, nullptr, &exporters));
    EXPECT_STREQ(record.wordProcessing.convertTo, "Unicode");
    EXPECT_EQ(record.wordProcessing.openMode, kOpenWithDefaultApplication);
    EXPECT_EQ(std::u16string(record.wordProcessing.appName.view()), u"editor");
    EXPECT_EQ(record.logMode, kLogInDefaultFolder);
    // One click on each of the two boxes sets one bit, and the second click must keep the bit set
    // by the first.
    EXPECT_EQ(record.notifyFlags, kNotifyPlaySound | kNotifyShowSummary);
    // The list of sounds is empty in this test, so storing the list's selection would lose the
    // name; the record's own value has to survive OK.
    EXPECT_EQ(std::u16string(record.soundName.view()), u"Chime.wav");
    // A ticked box means "ask": unticked stores 1.
    EXPECT_EQ(record.noAskManyFiles, 1);
    // This box was not clicked, so its field keeps 0, which shows that the box beside it does not
    // write here too.
    EXPECT_EQ(record.noAskDefaultApp, 0);
}

// "Open with" names the application as the desktop shows it, the default one and a chosen one alike;
// one the desktop has no name for is undetermined, never its program file's name.
TEST_F(PrefWindowTest, TheApplicationIsShownByItsDesktopName) {
    const testsupport::DesktopWithRtfApplication desktop(true);
    struct Case {
        std::int16_t openMode;
        const char16_t* chosen;  // the chosen application's file, for the specific mode
        const char* shown;
    };
    const Case cases[] = {
        {kOpenWithDefaultApplication, nullptr, "Page Writer"},
        {kOpenWithSpecificApplication, u"pagewriter-bin", "Page Writer"},
        {kOpenWithSpecificApplication, u"unnamed-tool", "undetermined"},
    };
    for (const Case& test : cases) {
        // Clears what the previous case left, since an application name or folder carried over
        // would decide what the next window shows.
        clearPreferences(record);
        std::snprintf(record.wordProcessing.convertTo, sizeof record.wordProcessing.convertTo, "RTF");
        record.wordProcessing.openMode = test.openMode;
        if (test.chosen != nullptr) {
            record.wordProcessing.appName = makePascal(test.chosen);
            record.wordProcessing.applicationFolder = makePascal(platform::fileNameFromBytes(desktop.programFolder()));
        }
        std::string shown;
        // The step captures this round's string by reference, so it has to be replaced in each
        // round before the window shows again. The text is copied out because the dialog is gone
        // once showPreferences returns.
        observer.step = [&](platform::Dialog* dialog) {
            shown = windows.itemText(dialog, id::kWordProcessingFirst + id::kApplication);
            windows.postClick(dialog, id::kCancel);
        };
        showPreferences(&record, nullptr, &exporters);
        EXPECT_EQ(shown, test.shown) << test.openMode;
    }
}

TEST_F(PrefWindowTest, SoundsAreListedWithoutTheirExtension) {
    fs::create_directories(folder.file("sounds"));
    for (const char* name : {"Bell.wav", "Chime.wav", "readme.txt"}) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file("sounds/") + name, "x"));
    }
    record.soundsFolder = makePascal(platform::fileNameFromBytes(folder.file("sounds/")));
    observer.step = [&](platform::Dialog* dialog) {
        EXPECT_EQ(windows.comboTexts(dialog, id::kSounds), (std::vector<std::string>{"Bell", "Chime"}));
        // The record holds "Chime.wav" while the list shows "Chime", so the match has to allow for
        // the dropped extension. Of Bell and Chime it is the second, position 1; readme.txt is not
        // listed at all.
        EXPECT_EQ(windows.comboSelection(dialog, id::kSounds), 1);
        windows.postClick(dialog, id::kCancel);
    };
    showPreferences(&record, nullptr, &exporters);
}

// "This time only" is there only for a caller that takes it; its settings are not saved.
TEST_F(PrefWindowTest, ThisTimeOnlyIsOfferedWhenAskedForAndNotSaved) {
    observer.step = [&](platform::Dialog* dialog) {
        EXPECT_FALSE(windows.itemEnabled(dialog, id::kThisTimeOnly));
        // Posted ahead of Cancel on purpose: if the disabled button took the click, the window
        // would end with true and the check after it would fail.
        windows.postClick(dialog, id::kThisTimeOnly);
        windows.postClick(dialog, id::kCancel);
    };
    std::int16_t once = 0;
    EXPECT_FALSE(showPreferences(&record, nullptr, &exporters));

    observer.step = [&](platform::Dialog* dialog) {
        // Entry 1 of RTF, Text, Unicode is Text, which the record must hold afterwards although
        // the file does not.
        windows.postComboChoice(dialog, id::kWordProcessingFirst + id::kConvertTo, 1);
        windows.postClick(dialog, id::kThisTimeOnly);
    };
    EXPECT_TRUE(showPreferences(&record, &once, &exporters));
    EXPECT_EQ(once, 1);
    EXPECT_STREQ(record.wordProcessing.convertTo, "Text");
    Preferences saved{};
    clearPreferences(saved);
    // Checked before the format, so that "RTF" is known to come from a file that was really read
    // and not from what the variable held before.
    ASSERT_EQ(readPreferencesFile(saved).state, PreferencesFileState::read);
    EXPECT_STREQ(saved.wordProcessing.convertTo, "RTF");
}

// What the window writes is what the command line reads: its next run makes text files.
TEST_F(PrefWindowTest, TheRecordTheWindowWritesConvertsTheNextCommandLineRun) {
    observer.step = [&](platform::Dialog* dialog) {
        windows.postComboChoice(dialog, id::kWordProcessingFirst + id::kConvertTo,
                                entryOf(dialog, id::kWordProcessingFirst + id::kConvertTo, "Text"));
        windows.postClick(dialog, id::kOk);
    };
    // Keeps the command line run from opening the converted file in an application.
    record.wordProcessing.openMode = kOpenNever;
    ASSERT_TRUE(showPreferences(&record, nullptr, &exporters));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("letter.xml"), testsupport::kSmallDocument));
    // The program starts with an emptied environment whose XDG_CONFIG_HOME is the same config
    // folder that SetUp gave the window, which is how it finds the record just written. Changing
    // to the folder first puts letter.xml and its result there.
    const std::string command = "cd '" + folder.path() + "' && env -i HOME='" + folder.path() + "' XDG_CONFIG_HOME='" +
                                folder.file("config") + "' XDG_CACHE_HOME='" + folder.file("cache") +
                                "' PATH=/usr/bin:/bin '" VDK_PROGRAM "' letter.xml >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not an exit code, so it is taken apart here. A failed cd
    // also ends up nonzero, because && then skips the program.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::exists(folder.file("letter.txt")));
    // RTF is the format the window starts with, so its absence shows that the run followed the
    // saved choice.
    EXPECT_FALSE(fs::exists(folder.file("letter.rtf")));
}

}  // namespace
