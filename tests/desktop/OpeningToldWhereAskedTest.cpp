// What the program opens on the desktop, on a real display (an X server of the test's own): the
// preferences window's Open tells at once, over itself, why the logs folder did not open; the tour's
// last message names the converted sample and where it is, and opens it only with an application the
// desktop has for RTF files; and converted files whose family leaves the choice to the desktop open with
// the application the desktop has for their type, or, where there is none, nothing opens and one
// sentence after the batch says so. Each desktop is one of the test's own: its associations, and
// programs that write down what they were given. A picture of each message told.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/conversion/ConversionLauncher.h"
#include "app/conversion/DesktopOpener.h"
#include "app/conversion/NotOpenedNotice.h"
#include "app/settings/ProgramFolders.h"
#include "app/windows/CMessageWindow.h"
#include "app/windows/CNotificationWindow.h"
#include "app/windows/CPrefWindow.h"
#include "app/windows/GuidedTour.h"
#include "engine/ProgramPreferences.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/CTypeArray.h"
#include "platform/files/Folders.h"
#include "platform/files/TrailingSeparators.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/Launcher.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
#include "tests/support/PascalText.h"

namespace {

using desktoptest::pictureFolder;

// A desktop of the test's own. RTF files are "text/rtf" and folders "inode/directory"; each has an
// application only when asked for, a program that writes its arguments (one a line) to "<name>-ran" and
// ends as told. A terminal program listed for both never counts.
class DesktopOfItsOwn {
public:
    struct Applications {
        bool rtf = false;
        bool folders = false;
        bool foldersFail = false;  // the folder application ends with an error at once
    };

    explicit DesktopOfItsOwn(Applications wanted) {
        write(root.file("data/mime/globs2"), "50:text/rtf:*.rtf\n");
        makeProgram("writer", 0);
        makeProgram("files", wanted.foldersFail ? 1 : 0);
        makeProgram("vim", 0);
        entry("vim.desktop", "Name=Vim\nExec=vim %F\nTerminal=true\nMimeType=text/rtf;inode/directory;\n");
        entry("writer.desktop", "Name=Writer\nExec=writer %U\nMimeType=text/rtf;\n");
        entry("files.desktop", "Name=Files\nExec=files %U\nMimeType=inode/directory;\n");
        std::string defaults = "[Default Applications]\ntext/rtf=vim.desktop;";
        if (wanted.rtf) defaults += "writer.desktop;";
        defaults += "\ninode/directory=vim.desktop;";
        if (wanted.folders || wanted.foldersFail) defaults += "files.desktop;";
        write(root.file("config/mimeapps.list"), defaults + "\n");
        platform::DesktopSearchPaths paths;
        paths.configFolders = {root.file("config/")};
        paths.dataFolders = {root.file("data/")};
        paths.programSearchPath = root.file("bin");
        platform::setDesktopSearchPathsForTesting(paths);
    }
    ~DesktopOfItsOwn() {
        platform::waitForLaunchedPrograms();
        platform::takeItemsNotOpened();
        platform::resetDesktopSearchPaths();
    }
    DesktopOfItsOwn(const DesktopOfItsOwn&) = delete;
    DesktopOfItsOwn& operator=(const DesktopOfItsOwn&) = delete;

    // What the program of that name was given, one argument a line, over all its runs.
    std::string ran(const std::string& program) const {
        platform::waitForLaunchedPrograms();
        const std::string path = root.file(program + "-ran");
        return std::filesystem::exists(path) ? testsupport::readBytes(path) : std::string();
    }

private:
    static void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        EXPECT_TRUE(testsupport::writeBytes(path, text));
    }
    void makeProgram(const std::string& name, int status) {
        write(root.file("bin/" + name), "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >> '" +
                                            root.file(name + "-ran") + "'\nexit " + std::to_string(status) + "\n");
        ::chmod(root.file("bin/" + name).c_str(), 0755);
    }
    void entry(const std::string& id, const std::string& body) {
        write(root.file("data/applications/" + id), "[Desktop Entry]\nType=Application\n" + body);
    }

    testsupport::TemporaryFolder root;
};

// Answers each modal window as a person would: Yes to a question, OK to a message or summary, and what
// `onDialog` says for the others. Keeps the messages' texts, and a picture of the next message when
// `picture` names one.
struct PersonAtTheWindows : platform::WindowObserver {
    std::function<void(platform::Dialog*, const std::string&)> onDialog;
    std::vector<std::string> messages;
    std::vector<std::string> names;
    std::string picture;  // the picture's name; empty: none

    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        platform::WindowSystem* system = platform::windowSystem();
        names.push_back(name);
        desktoptest::waitUntilDrawn(dialog);
        if (name == "MessageWindow") {
            messages.push_back(system->itemText(dialog, messagewindow::kText));
            if (!picture.empty()) savePicture(dialog);
            system->postClick(dialog, messagewindow::kFirstButton);
        } else if (name == "NotificationWindow") {
            system->postClick(dialog, notificationwindow::kOk);
        }
        if (onDialog) onDialog(dialog, name);
    }

    void savePicture(platform::Dialog* message) {
        EXPECT_TRUE(platform::desktop::saveDialogPicture(message, pictureFolder() + picture + ".png"));
        picture.clear();
    }
};

class OpeningToldWhereAsked : public desktoptest::DesktopWindowsBesideTheProgramTest {};

// Logs > Open: with no application for folders, the reason shows at once, over the preferences window
// while it is open; an application for folders that fails at once is told there too; one that opens it
// is run with the folder.
TEST_F(OpeningToldWhereAsked, ThePreferencesOpenButtonIsAnsweredOverThePreferences) {
    testsupport::MainWindowSession session;
    const std::string logs = utf16ToUtf8String(std::u16string(logsFolder().view()));
    const std::string shownLogs = platform::withoutTrailingSeparators(logs);
    const struct {
        DesktopOfItsOwn::Applications applications;
        const char* picture;
        std::vector<std::string> told;
        std::string filesRan;
    } cases[] = {
        {{}, "Opening-PreferencesOpenWithoutFileManager",
         {"'" + shownLogs + "' was not opened: no application on this desktop opens folders. Make a file manager "
                            "the desktop's default for folders (inode/directory) to open it from here."},
         ""},
        {{.foldersFail = true}, "Opening-PreferencesOpenFileManagerFails",
         {"'" + logs + "' could not be opened: the application that opens it ended with an error."},
         logs + "\n"},
        {{.folders = true}, "", {}, logs + "\n"},
    };
    for (const auto& c : cases) {
        const DesktopOfItsOwn desktopOfItsOwn(c.applications);
        gPreferences.logMode = kLogInDefaultFolder;
        PersonAtTheWindows person;
        person.picture = c.picture;
        platform::Dialog* preferences = nullptr;
        bool prefsOpenWhenTold = false;
        person.onDialog = [&](platform::Dialog* dialog, const std::string& name) {
            platform::WindowSystem* system = platform::windowSystem();
            if (name == "MessageWindow") {
                prefsOpenWhenTold = preferences != nullptr;
                return;
            }
            if (name != "PrefWindow") return;
            preferences = dialog;
            system->setTabSelection(dialog, prefwindow::kTabs, 2);
            static_cast<CPrefWindow*>(windowFromHandle(dialog))->showTab();
            system->postClick(dialog, prefwindow::kOpenLogFolder);
        };
        desktop->setObserver(&person);
        // The preferences stay open until the opening's fate is known, as a person reads the window.
        struct CloseOnceKnown : platform::LoopPoller {
            platform::Dialog** preferences;
            PersonAtTheWindows* person;
            std::size_t expected;
            bool closed = false;
            void service() override {
                if (closed || *preferences == nullptr || platform::openersStarting()) return;
                if (person->messages.size() < expected) return;
                closed = true;
                platform::windowSystem()->postClick(*preferences, prefwindow::kCancel);
            }
        } closer;
        closer.preferences = &preferences;
        closer.person = &person;
        closer.expected = c.told.size();
        desktop->addPoller(&closer);
        showPreferences(nullptr, nullptr, nullptr);
        preferences = nullptr;
        desktop->removePoller(&closer);
        desktop->setObserver(nullptr);
        EXPECT_EQ(person.messages, c.told) << c.picture;
        if (!c.told.empty()) {
            EXPECT_TRUE(prefsOpenWhenTold) << c.picture;
        }
        EXPECT_EQ(desktopOfItsOwn.ran("files"), c.filesRan) << c.picture;
        EXPECT_EQ(desktopOfItsOwn.ran("vim"), "") << c.picture;
    }
}

// The tour's sample conversion: the last message names the sample and where the RTF went; with an
// application for RTF files it opens the file with it and names it; without one nothing opens and the
// message says so and where one is chosen.
TEST_F(OpeningToldWhereAsked, TheToursLastMessageNamesTheSampleAndOpensItOnlyWithAnApplication) {
    for (const bool withApplication : {true, false}) {
        testsupport::MainWindowSession session;
        DesktopOfItsOwn::Applications applications;
        applications.rtf = withApplication;
        const DesktopOfItsOwn desktopOfItsOwn(applications);
        gPreferences.wordProcessing.openMode = kOpenWithDefaultApplication;
        PersonAtTheWindows person;
        person.onDialog = [&](platform::Dialog* dialog, const std::string& name) {
            if (name != "DemoWindow") return;
            for (int page = 0; page < demowindow::kPageCount; ++page) {
                platform::windowSystem()->postClick(dialog, demowindow::kNext);
            }
        };
        // The last of the messages is the one pictured: the first is the question whether to try the sample.
        struct PictureTheLast : platform::WindowObserver {
            PersonAtTheWindows* person;
            int messages = 0;
            const char* name;
            void dialogShown(platform::Dialog* dialog, const std::string& shown) override {
                if (shown == "MessageWindow" && ++messages == 2) person->picture = name;
                person->dialogShown(dialog, shown);
            }
        } pictures;
        pictures.person = &person;
        pictures.name = withApplication ? "Opening-TourLastMessageWithRtfApplication"
                                        : "Opening-TourLastMessageWithoutRtfApplication";
        desktop->setObserver(&pictures);
        runGuidedTour(*session.launcher, 0);
        desktop->setObserver(nullptr);
        const std::string converted = session.folder.file("documents/Vostrandimeko converted files/Tea 2007.rtf");
        ASSERT_TRUE(std::filesystem::exists(converted));
        ASSERT_EQ(person.messages.size(), 2U);
        const std::string thanks = "\n\nThank you for taking the time to watch this explanation. Vostrandimeko is now "
                                   "ready for your conversions.";
        const std::string where = "The sample 'Tea 2007.docx' was converted to '" + converted + "'. ";
        if (withApplication) {
            EXPECT_EQ(person.messages[1], where + "Writer opens it now." + thanks);
            EXPECT_EQ(desktopOfItsOwn.ran("writer"), converted + "\n");
        } else {
            EXPECT_EQ(person.messages[1],
                      where + "It was not opened: no application on this desktop opens .rtf files. To have such files "
                              "opened, choose one in Preferences > Word Processing > Open with: > A specific "
                              "application..., or make an application the desktop's default for .rtf files." + thanks);
            EXPECT_EQ(desktopOfItsOwn.ran("writer"), "");
        }
        EXPECT_EQ(desktopOfItsOwn.ran("vim"), "");
    }
}

// "Open converted files" with the default application, as shipped: each converted file opens with the
// application the desktop has for RTF files; where there is none, none opens and one sentence after the
// batch says so for all of them.
TEST_F(OpeningToldWhereAsked, UndeterminedOpensWithTheTypesApplicationOrSaysOnceThatNoneDoes) {
    for (const bool withApplication : {true, false}) {
        testsupport::MainWindowSession session;
        DesktopOfItsOwn::Applications applications;
        applications.rtf = withApplication;
        const DesktopOfItsOwn desktopOfItsOwn(applications);
        gPreferences.wordProcessing.openMode = kOpenWithDefaultApplication;
        DesktopOpener opener;
        LauncherServices services =
            testsupport::windowLauncherServices(session.importers, session.exporters, session.layer);
        services.opener = &opener;
        ConversionLauncher launcher(services);
        NotOpenedNotice notice([&launcher] { return launcher.busy(); });
        desktop->addPoller(&notice);
        PersonAtTheWindows person;
        desktop->setObserver(&person);
        CTypeArray items;
        CTypeArray wordResults;
        CTypeArray sheetResults;
        for (const char* name : {"first.xml", "second.xml"}) {
            FileSpec spec;
            makeFileSpec(spec, testsupport::pascal(name), testsupport::pascal(session.folder.path()));
            ASSERT_TRUE(testsupport::writeBytes(session.folder.file(name), testsupport::kSmallDocument));
            items.addFileSpec(spec);
        }
        launcher.convertJob(&items, &wordResults, &sheetResults);
        const std::string first = session.folder.file("first.rtf");
        const std::string second = session.folder.file("second.rtf");
        ASSERT_TRUE(std::filesystem::exists(first) && std::filesystem::exists(second));
        if (withApplication) {
            EXPECT_EQ(desktopOfItsOwn.ran("writer"), first + "\n" + second + "\n");
            // Nothing is told: give the notice its turns.
            for (int turn = 0; turn < 20; ++turn) {
                desktop->waitForEvent(20);
                desktop->pumpOne();
            }
            EXPECT_EQ(person.messages, std::vector<std::string>{});
        } else {
            person.picture = "Opening-UndeterminedWithoutRtfApplication";
            ASSERT_TRUE(testsupport::pumpUntil([&] { return !person.messages.empty(); }));
            EXPECT_EQ(person.messages,
                      std::vector<std::string>{
                          "2 converted files were not opened: no application on this desktop opens .rtf files. To have "
                          "such files opened, choose one in Preferences > Word Processing > Open with: > A specific "
                          "application..., or make an application the desktop's default for .rtf files."});
            EXPECT_EQ(desktopOfItsOwn.ran("writer"), "");
        }
        EXPECT_EQ(desktopOfItsOwn.ran("vim"), "");
        desktop->setObserver(nullptr);
        desktop->removePoller(&notice);
    }
}

}  // namespace
