// The main window, the preferences window and the guided tour on the headless window system: a
// person's session, a batch that a drop arrives in, the recent files, the Help and Language menus,
// and the preferences window's record.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

#include "app/settings/ProgramFolders.h"
#include "foundation/files/AppFolders.h"
#include "app/windows/DialogTemplateText.h"
#include "app/windows/GuidedTour.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/app/windows/ToldMessages.h"
#include "tests/support/ReplacedFolders.h"

namespace {

namespace fs = std::filesystem;
using platform::HeadlessWindowSystem;
using testsupport::MainWindowSession;
using testsupport::pumpUntil;
using testsupport::recentCommandFor;

class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override { platform::setWindowSystem(&windows); }
    void TearDown() override {
        windows.setObserver(nullptr);
        platform::setWindowSystem(nullptr);
    }

    std::vector<std::string> menuTexts(platform::Dialog* dialog, std::size_t menu) {
        std::vector<std::string> texts;
        const auto menus = windows.menuBar(dialog);
        for (const auto& item : menus.at(menu).items) texts.push_back(item.id == 0 ? "-" : item.text);
        return texts;
    }

    HeadlessWindowSystem windows;
};

TEST_F(MainWindowTest, DropRecentFilesPreferencesAndRestart) {
    testsupport::runMainWindowSession();
}

TEST_F(MainWindowTest, MenusAndShortcutsReadFromTheLayout) {
    const auto form = loadDialogTemplate("MainWindow");
    ASSERT_TRUE(form);
    ASSERT_EQ(form->menus.size(), 4U);
    EXPECT_EQ(form->menus[0].title, "&File");
    EXPECT_EQ(form->menus[0].items.at(0).text, "&Open...\tCtrl+O");
    const platform::AcceleratorTemplate& tour = form->accelerators.at(0);
    EXPECT_TRUE(tour.control && tour.shift);
    EXPECT_EQ(tour.key, '2');
    EXPECT_EQ(tour.command, mainwindow::kGuidedTour);
    EXPECT_EQ(form->accelerators.back().key, platform::AcceleratorTemplate::kDeleteKey);

    std::string problem;
    for (const char* bad : {"item 5 \"before any menu\"", "menu \"M\"\nkey Ctrl+Alt+X 5", "menu \"M\"\nitem 0 \"no id\""}) {
        EXPECT_FALSE(parseDialogTemplate(std::string("dialog X 10 10 \"T\"\n") + bad, &problem)) << bad;
    }
}

// Without the diagnostic marker the window keeps its size. Neither mode has a Language menu where English
// alone ships.
TEST_F(MainWindowTest, NormalModeHidesTheDiagnosticPartsAndDiagnosticModeShowsThem) {
    for (const std::int16_t diagnostic : {0, 1}) {
        MainWindowSession session;
        CMainWindow window(*session.launcher, mainWindowActions(session.program), diagnostic);
        const auto menus = windows.menuBar(window.dialogHandle());
        EXPECT_EQ(menus.size(), 3U);
        const platform::PixelRect group = windows.itemRect(window.dialogHandle(), mainwindow::kRecentGroup);
        const platform::PixelRect client = windows.clientRect(window.dialogHandle());
        EXPECT_EQ(client.bottom > group.bottom, diagnostic == 1);
        EXPECT_FALSE(windows.itemVisible(window.dialogHandle(), mainwindow::kConvert) &&
                     windows.check(window.dialogHandle(), mainwindow::kConvert) != 0);
        // The picture stands over the middle of the drop area: the whole window in the normal mode.
        const platform::PixelRect picture = windows.itemRect(window.dialogHandle(), mainwindow::kPicture);
        const platform::PixelRect hint = windows.itemRect(window.dialogHandle(), mainwindow::kHint);
        EXPECT_LE(std::abs((picture.left + picture.right) - (hint.left + hint.right)), 1);
        if (diagnostic == 0) {
            EXPECT_LE(std::abs((picture.left + picture.right) - client.width()), 1);
        }
    }
}

// File > Open Folder... converts the documents of the chosen folder; a cancelled chooser converts nothing.
TEST_F(MainWindowTest, OpenFolderConvertsTheDocumentsOfTheChosenFolder) {
    MainWindowSession session;
    session.open();
    fs::create_directories(session.folder.file("inbox"));
    ASSERT_TRUE(testsupport::writeBytes(session.folder.file("inbox/a.xml"), testsupport::kSmallDocument));
    ASSERT_TRUE(testsupport::writeBytes(session.folder.file("inbox/b.xml"), testsupport::kSmallDocument));
    windows.postCommand(session.dialog(), mainwindow::kOpenFolder);
    windows.pumpOne();
    EXPECT_EQ(session.launcher->totals().batches, 0);
    windows.queueBrowseChoice(session.folder.file("inbox"));
    windows.postCommand(session.dialog(), mainwindow::kOpenFolder);
    EXPECT_TRUE(pumpUntil([&] {
        return fs::exists(session.folder.file("inbox/a.rtf")) && fs::exists(session.folder.file("inbox/b.rtf"));
    }));
    EXPECT_EQ(session.launcher->totals().batches, 1);
}

// A folder chosen as "A specific folder..." in the preferences, or for the batch while converting, is
// kept as a folder in its parent, and the summary tells it as a folder.
TEST_F(MainWindowTest, AChosenOutputFolderIsStoredAndToldAsAFolder) {
    for (const bool inPreferences : {true, false}) {
        MainWindowSession session;
        session.open();
        gPreferences.notifyFlags = kNotifyShowSummary;
        fs::create_directories(session.folder.file("outdir"));
        struct Person : platform::WindowObserver {
            std::string summary;
            void dialogShown(platform::Dialog* dialog, const std::string& name) override {
                auto* system = platform::windowSystem();
                if (name == "PrefWindow") {
                    system->postComboChoice(dialog, prefwindow::kWordProcessingFirst + prefwindow::kSaveIn, kSaveInSpecificFolder);
                    system->postClick(dialog, prefwindow::kOk);
                } else if (name == "NotificationWindow") {
                    summary = system->itemText(dialog, 6101);
                    system->postClick(dialog, 6102);
                }
            }
        } person;
        windows.setObserver(&person);
        windows.queueBrowseChoice(session.folder.file("outdir") + (inPreferences ? "" : "/"));
        if (inPreferences) {
            windows.postCommand(session.dialog(), mainwindow::kPreferences);
            ASSERT_TRUE(pumpUntil([] { return gPreferences.wordProcessing.saveMode == kSaveInSpecificFolder; }));
            EXPECT_EQ(utf16ToUtf8String(gPreferences.wordProcessing.storedName.view()), "outdir");
            EXPECT_EQ(utf16ToUtf8String(gPreferences.wordProcessing.storedParent.view()), session.folder.path());
            EXPECT_EQ(gPreferences.wordProcessing.storedDrive.length(), 0);
        } else {
            gPreferences.wordProcessing.saveMode = kSaveChooseWhileConverting;
        }
        windows.postDrop(session.dialog(), {session.document("report.xml")});
        EXPECT_TRUE(pumpUntil([&] { return !person.summary.empty(); }));
        windows.setObserver(nullptr);
        EXPECT_TRUE(fs::exists(session.folder.file("outdir/report.rtf")));
        EXPECT_NE(person.summary.find("It was saved in the folder '" + session.folder.file("outdir") + "'."),
                  std::string::npos)
            << person.summary;
        EXPECT_EQ(person.summary.find("disk"), std::string::npos) << person.summary;
    }
}

// A drop made while a batch runs is converted after it, and the menus are greyed meanwhile, all but Exit
// (which ends the program once the batch has ended).
TEST_F(MainWindowTest, ADropDuringABatchWaitsForItAndTheMenusAreGreyed) {
    MainWindowSession session;
    session.open();
    const std::string late = session.document("late.xml");
    struct DuringBatch : platform::WindowObserver {
        platform::Dialog* main = nullptr;
        std::string late;
        bool dropped = false;
        bool openGreyed = false;
        bool exitEnabled = false;
        bool lateConvertedInside = false;
        std::string folder;
        void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t id, const std::string& text) override {
            if (name != "ProgWindow" || id != 5203 || text.empty() || dropped) return;
            dropped = true;
            auto* system = platform::windowSystem();
            openGreyed = !system->menuItemEnabled(main, mainwindow::kOpen);
            exitEnabled = system->menuItemEnabled(main, mainwindow::kExit);
            system->postDrop(main, {late});
        }
    } observer;
    observer.main = session.dialog();
    observer.late = late;
    windows.setObserver(&observer);
    windows.postDrop(session.dialog(), {session.document("early.xml")});
    windows.pumpOne();
    windows.setObserver(nullptr);
    EXPECT_TRUE(observer.dropped);
    EXPECT_TRUE(observer.openGreyed);
    EXPECT_TRUE(observer.exitEnabled);
    EXPECT_TRUE(fs::exists(session.folder.file("early.rtf")));
    EXPECT_TRUE(fs::exists(session.folder.file("late.rtf")));
    EXPECT_EQ(session.launcher->totals().batches, 2);
    EXPECT_TRUE(windows.menuItemEnabled(session.dialog(), mainwindow::kOpen));
}

// The window holds no text to edit: Undo, Cut, Copy, Paste and Delete are greyed from the start and stay
// so after a batch enables the other commands again, so Delete (its key too) never empties the recent files.
TEST_F(MainWindowTest, TheEditingCommandsStayGreyedWhereNothingCanBeEdited) {
    MainWindowSession session;
    session.open();
    const auto greyed = [&] {
        return std::ranges::none_of(mainwindow::kEditingCommands,
                                    [&](std::uint16_t command) { return windows.menuItemEnabled(session.dialog(), command); });
    };
    EXPECT_TRUE(greyed());
    const std::string report = session.document("report.xml");
    windows.postDrop(session.dialog(), {report});
    ASSERT_TRUE(pumpUntil([&] { return fs::exists(session.folder.file("report.rtf")); }));
    EXPECT_TRUE(greyed());
    EXPECT_TRUE(windows.menuItemEnabled(session.dialog(), mainwindow::kOpen));
    EXPECT_TRUE(windows.menuItemEnabled(session.dialog(), mainwindow::kPreferences));
    windows.postCommand(session.dialog(), mainwindow::kDelete);
    windows.pumpOne();
    EXPECT_NE(recentCommandFor(session.dialog(), report), 0);
}

// The File menu's recent entries as they are named, each checked to convert the entry of its own.
std::vector<std::string> recentMenuTexts(CMainWindow& window) {
    std::vector<std::string> shown;
    const auto menus = platform::windowSystem()->menuBar(window.dialogHandle());
    for (const auto& item : menus.at(mainwindow::kFileMenu).items) {
        if (item.id < mainwindow::kFirstRecentCommand) continue;
        const FileSpec* found =
            window.findRecentById(static_cast<std::int32_t>(kFirstFileId) + item.id - mainwindow::kFirstRecentCommand);
        EXPECT_NE(found, nullptr) << item.text;
        if (found != nullptr) {
            EXPECT_EQ(found->folder.view().back(), u'/');
        }
        shown.push_back(item.text);
    }
    return shown;
}

void collect(CMainWindow& window, const std::u16string& path) {
    FileSpec file;
    makeFileSpecFromPath(file, path.c_str());
    window.noteConvertedFile(file);
}

std::u16string numbered(int i) {
    return u"/nowhere/file " + utf8ToUtf16String(std::to_string(i)) + u".docx";
}

std::string numberedText(int i) {
    return utf16ToUtf8String(numbered(i));
}

// The list keeps the 100 files that arrived last, each with a menu command of its own: past 100, the
// file that arrived first goes. The File menu shows the latest 20, newest first and named as they are
// ('&' is no mnemonic, a byte that is no character shows as U+FFFD), and ends with Exit.
TEST_F(MainWindowTest, TheFileMenuShowsTheNewestRecentFilesAsTheyAreNamedAndEndsWithExit) {
    MainWindowSession session;
    session.open();
    constexpr int kCollected = 130;
    for (int i = 0; i < kCollected; ++i) {
        std::u16string path = u"/nowhere/Q&A r\u00E9sum\u00E9 " + utf8ToUtf16String(std::to_string(i)) + u".docx";
        if (i == kCollected - 1) path = u"/nowhere/latin1-\xDCE9t\xDCE9.docx";  // the bytes of "été" in Latin-1
        collect(*session.window, path);
    }
    session.window->refreshRecentList();
    const auto listed = windows.listTexts(session.dialog(), mainwindow::kRecentList);
    EXPECT_EQ(listed.size(), static_cast<std::size_t>(mainwindow::kMaxRecentFiles));
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Q&A r\u00E9sum\u00E9 29.docx"), 0) << "the oldest have gone";
    EXPECT_EQ(std::count(listed.begin(), listed.end(), "Q&A r\u00E9sum\u00E9 30.docx"), 1);

    const std::vector<std::string> shown = recentMenuTexts(*session.window);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(mainwindow::kMaxRecentMenuItems));
    EXPECT_EQ(shown[0], "/nowhere/latin1-\uFFFDt\uFFFD.docx") << "the newest first";
    EXPECT_EQ(shown[1], "/nowhere/Q&&A r\u00E9sum\u00E9 128.docx");
    EXPECT_EQ(shown[19], "/nowhere/Q&&A r\u00E9sum\u00E9 110.docx");
    EXPECT_EQ(windows.menuBar(session.dialog()).at(mainwindow::kFileMenu).items.back().id, mainwindow::kExit);
}

// Ids freed by a removal are handed out again, so the menu follows the order the files arrived in, not
// their ids; a file collected again is the newest once more and is listed once.
TEST_F(MainWindowTest, TheRecentMenuFollowsTheOrderOfArrivalWhateverIdsARemovalFreed) {
    MainWindowSession session;
    session.open();
    CMainWindow& window = *session.window;
    for (int i = 1; i <= 3; ++i) collect(window, numbered(i));
    FileSpec first;
    makeFileSpecFromPath(first, numbered(1).c_str());
    window.removeRecentFile(first);
    collect(window, numbered(4));  // takes the id the first file left
    window.refreshRecentList();
    EXPECT_EQ(recentMenuTexts(window), (std::vector<std::string>{numberedText(4), numberedText(3), numberedText(2)}));

    collect(window, numbered(2));
    window.refreshRecentList();
    EXPECT_EQ(recentMenuTexts(window), (std::vector<std::string>{numberedText(2), numberedText(4), numberedText(3)}));

    window.clearRecentFiles();
    collect(window, numbered(5));
    window.refreshRecentList();
    EXPECT_EQ(recentMenuTexts(window), std::vector<std::string>{numberedText(5)});
}

// A full list with a removal in it takes the next file without letting any go; the one after that
// makes the oldest go, not the entry that holds the smallest id.
TEST_F(MainWindowTest, AFullListLetsTheOldestGoOnlyWhenItHasNoRoom) {
    MainWindowSession session;
    session.open();
    CMainWindow& window = *session.window;
    for (int i = 0; i < mainwindow::kMaxRecentFiles; ++i) collect(window, numbered(i));
    FileSpec middle;
    makeFileSpecFromPath(middle, numbered(50).c_str());
    window.removeRecentFile(middle);
    collect(window, numbered(100));
    FileSpec oldest;
    makeFileSpecFromPath(oldest, numbered(0).c_str());
    EXPECT_NE(window.indexOfRecentFile(oldest), 0) << "a free place was there";
    collect(window, numbered(101));
    EXPECT_EQ(window.indexOfRecentFile(oldest), 0) << "the oldest goes";
    collect(window, numbered(102));
    FileSpec second;
    makeFileSpecFromPath(second, numbered(1).c_str());
    EXPECT_EQ(window.indexOfRecentFile(second), 0);
    EXPECT_EQ(window.recentFileAt(mainwindow::kMaxRecentFiles + 1), nullptr);
    window.refreshRecentList();
    const std::vector<std::string> shown = recentMenuTexts(window);
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(mainwindow::kMaxRecentMenuItems));
    EXPECT_EQ(shown[0], numberedText(102));
    EXPECT_EQ(shown[1], numberedText(101));
    EXPECT_EQ(shown[2], numberedText(100));
    EXPECT_EQ(shown[3], numberedText(99));
    EXPECT_EQ(std::count(shown.begin(), shown.end(), numberedText(50)), 0);
}

// A dropped path too long for a file name is refused by name; the rest of the drop converts.
TEST_F(MainWindowTest, ALongDroppedPathIsRefusedWholeAndTheRestConverts) {
    MainWindowSession session;
    session.open();
    const std::string longPath = "/tmp/" + std::string(300, 'd') + "/x.docx";
    struct Messages : platform::WindowObserver {
        std::vector<std::string> texts;
        void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t, const std::string& text) override {
            if (name == "MessageWindow") texts.push_back(text);
        }
    } messages;
    windows.setObserver(&messages);
    windows.postDrop(session.dialog(), {longPath, session.document("short.xml")});
    windows.pumpOne();
    EXPECT_TRUE(fs::exists(session.folder.file("short.rtf")));
    bool named = false;
    for (const std::string& text : messages.texts) named = named || text.find(longPath) != std::string::npos;
    EXPECT_TRUE(named);
}

// A file deeper than the file record holds (its folder alone passes 255 characters), reached by walking a
// dropped folder, chosen with Open or dropped itself, converts each time, and no message names it by the
// handle the program reaches its folder through.
TEST_F(MainWindowTest, AFileDeeperThanTheRecordConvertsHoweverItComes) {
    MainWindowSession session;
    session.open();
    const std::string tree = session.folder.file("tree");
    std::string deepFolder = tree;
    for (int level = 0; level < 10; ++level) deepFolder += "/" + std::string(90, static_cast<char>('a' + level));
    const std::string file = deepFolder + "/deep.xml";
    fs::create_directories(deepFolder);
    ASSERT_TRUE(testsupport::writeBytes(file, testsupport::kSmallDocument));
    struct Messages : platform::WindowObserver {
        std::string texts;
        void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t, const std::string& text) override {
            if (name == "MessageWindow") texts += text + "\n";
        }
    } messages;
    windows.setObserver(&messages);
    windows.postDrop(session.dialog(), {tree});
    windows.pumpOne();
    windows.queueBrowseChoice(file);
    windows.postCommand(session.dialog(), mainwindow::kOpen);
    windows.pumpOne();
    windows.postDrop(session.dialog(), {file});
    windows.pumpOne();
    windows.setObserver(nullptr);
    for (const char* output : {"/deep.rtf", "/deep1.rtf", "/deep2.rtf"}) EXPECT_TRUE(fs::exists(deepFolder + output)) << output;
    EXPECT_EQ(messages.texts.find("/proc/self/fd"), std::string::npos) << messages.texts;
    EXPECT_EQ(messages.texts.find("Could not"), std::string::npos) << messages.texts;
}

TEST_F(MainWindowTest, HelpMenuListsTheGuideAndGreysADocumentThatHasGone) {
    MainWindowSession session;
    testsupport::replaceFolder(platform::Folder::Program, session.folder.file("program/"));
    {
        session.open();
        EXPECT_EQ(menuTexts(session.dialog(), mainwindow::kHelpMenu),
                  (std::vector<std::string>{"Questions or Problems?", "-", "About Vostrandimeko..."}));
        session.window.reset();
    }
    fs::create_directories(session.folder.file("program/Help"));
    ASSERT_TRUE(testsupport::writeBytes(session.folder.file("program/Help/User Guide.html"), "<html></html>"));
    ASSERT_TRUE(testsupport::writeBytes(session.folder.file("program/Help/notes.txt"), "x"));
    // The page on problems is "Questions or Problems?" itself, never listed a second time.
    ASSERT_TRUE(testsupport::writeBytes(session.folder.file("program/Help/Questions or Problems.html"), "<html></html>"));
    std::vector<std::u16string> opened;
    session.open();
    EXPECT_EQ(menuTexts(session.dialog(), mainwindow::kHelpMenu),
              (std::vector<std::string>{"Questions or Problems?", "-", "User Guide", "-", "About Vostrandimeko..."}));
    fs::remove(session.folder.file("program/Help/User Guide.html"));
    windows.postCommand(session.dialog(), mainwindow::kFirstHelpDocument);
    windows.pumpOne();
    EXPECT_FALSE(windows.menuItemEnabled(session.dialog(), mainwindow::kFirstHelpDocument));
    session.window.reset();
    testsupport::replaceFolder(platform::Folder::Program, "");
}

// The diagnostic mode's Language menu offers the languages whose files ship beside the program, and ticks
// the saved choice where its language ships; a saved language that does not ship is English.
TEST_F(MainWindowTest, TheLanguageMenuOffersTheLanguagesThatShip) {
    MainWindowSession session;
    testsupport::replaceFolder(platform::Folder::Program, session.folder.file("program/"));
    struct Case {
        const char* title;
        bool frenchShips;
        std::int16_t saved;
        std::uint16_t ticked;  // 0: no Language menu
    } const cases[] = {
        {"English alone", false, 0, 0},
        {"English alone, French saved", false, 12, 0},
        {"French ships, the system's language saved", true, 0, mainwindow::kDefaultLanguage},
        {"French ships and is saved", true, 12, mainwindow::kFrench},
        {"German saved, which does not ship", true, 7, mainwindow::kEnglish},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        fs::remove_all(session.folder.file("program/languages"));
        if (c.frenchShips) {
            fs::create_directories(session.folder.file("program/languages"));
            ASSERT_TRUE(testsupport::writeBytes(session.folder.file("program/languages/lang40c.strings"),
                                                "vostrandimeko-strings 1\nend\n"));
        }
        ASSERT_TRUE(writeLanguageFile(c.saved));
        CMainWindow window(*session.launcher, mainWindowActions(session.program), 1);
        const auto menus = windows.menuBar(window.dialogHandle());
        if (c.ticked == 0) {
            EXPECT_EQ(menus.size(), 3U);
            continue;
        }
        ASSERT_EQ(menus.size(), 4U);
        EXPECT_EQ(menuTexts(window.dialogHandle(), mainwindow::kLanguageMenu),
                  (std::vector<std::string>{"Default Language", "-", "English", "French"}));
        for (const std::uint16_t item : {mainwindow::kDefaultLanguage, mainwindow::kEnglish, mainwindow::kFrench})
            EXPECT_EQ(windows.menuItemChecked(window.dialogHandle(), item), item == c.ticked) << item;
    }
    testsupport::replaceFolder(platform::Folder::Program, "");
}

// Choosing a language that ships stores it, puts it in force and ends the program, saying first that it
// will close; a language that does not ship is no choice, whatever command arrives.
TEST_F(MainWindowTest, ChoosingALanguageStoresItPutsItInForceAndSaysTheProgramCloses) {
    MainWindowSession session;
    testsupport::replaceFolder(platform::Folder::Program, session.folder.file("program/"));
    fs::create_directories(session.folder.file("program/languages"));
    ASSERT_TRUE(testsupport::writeBytes(session.folder.file("program/languages/lang40c.strings"),
                                        "vostrandimeko-strings 1\nend\n"));
    std::int16_t inForce = -1;
    bool quit = false;
    MainWindowActions actions = mainWindowActions(session.program);
    actions.changeLanguage = [&](std::int16_t choice) { inForce = choice; };
    actions.quit = [&] { quit = true; };
    testsupport::ToldMessages messages;
    windows.setObserver(&messages);
    CMainWindow window(*session.launcher, actions, 1);
    windows.postCommand(window.dialogHandle(), mainwindow::kGerman);
    windows.pumpOne();
    EXPECT_EQ(inForce, -1);
    EXPECT_FALSE(quit);
    windows.postCommand(window.dialogHandle(), mainwindow::kFrench);
    windows.pumpOne();
    testsupport::replaceFolder(platform::Folder::Program, "");
    EXPECT_EQ(inForce, 12);
    EXPECT_TRUE(quit);
    EXPECT_EQ(readLanguageFile(), 12);
    ASSERT_EQ(messages.texts.size(), 1U);
    EXPECT_NE(messages.texts[0].find("will now close"), std::string::npos) << messages.texts[0];
}

// "Questions or Problems?" hands the page on problems to the desktop's opener as a file, no anchor needed;
// where no opener can start, a message names the page as a person reads its name.
TEST_F(MainWindowTest, QuestionsOrProblemsOpensThePageOrNamesIt) {
    MainWindowSession session;
    const std::string program = session.folder.file("my programs/");
    testsupport::replaceFolder(platform::Folder::Program, program);
    fs::create_directories(program + "Help");
    const std::string page = program + "Help/Questions or Problems.html";
    ASSERT_TRUE(testsupport::writeBytes(page, "<html></html>"));
    std::vector<std::u16string> opened;
    MainWindowActions actions = mainWindowActions(session.program);
    actions.openDocument = [&](const std::u16string& target) {
        opened.push_back(target);
        return false;  // no opener could start
    };
    testsupport::ToldMessages messages;
    windows.setObserver(&messages);
    CMainWindow window(*session.launcher, actions, 0);
    windows.postCommand(window.dialogHandle(), mainwindow::kQuestions);
    windows.pumpOne();
    testsupport::replaceFolder(platform::Folder::Program, "");
    EXPECT_EQ(opened, std::vector<std::u16string>{utf8ToUtf16String(page)});
    EXPECT_EQ(messages.texts, std::vector<std::string>{"The desktop has nothing to open '" + page + "' with."});
}

// The recent-files file of the diagnostic mode: files that have gone are dropped when it is read.
TEST_F(MainWindowTest, DiagnosticModeKeepsTheRecentFilesBetweenRuns) {
    MainWindowSession session;
    const std::string kept = session.document("kept.xml");
    const std::string gone = session.document("gone.xml");
    {
        CMainWindow window(*session.launcher, mainWindowActions(session.program), 1);
        windows.postDrop(window.dialogHandle(), {kept, gone});
        windows.pumpOne();
        EXPECT_EQ(windows.listTexts(window.dialogHandle(), mainwindow::kRecentList),
                  (std::vector<std::string>{"gone.xml", "kept.xml"}));
    }
    fs::remove(gone);
    CMainWindow window(*session.launcher, mainWindowActions(session.program), 1);
    EXPECT_EQ(windows.listTexts(window.dialogHandle(), mainwindow::kRecentList), std::vector<std::string>{"kept.xml"});
    EXPECT_NE(recentCommandFor(window.dialogHandle(), kept), 0);
}

// The file keeps the order the files arrived in, so the next start's menu shows the same newest files.
TEST_F(MainWindowTest, DiagnosticModeKeepsTheOrderOfArrivalBetweenRuns) {
    MainWindowSession session;
    const std::vector<std::string> arrived = {session.document("zeta.xml"), session.document("alpha.xml"),
                                              session.document("mid.xml")};
    const std::vector<std::string> newestFirst(arrived.rbegin(), arrived.rend());
    {
        CMainWindow window(*session.launcher, mainWindowActions(session.program), 1);
        for (const std::string& path : arrived) collect(window, utf8ToUtf16String(path));
        window.refreshRecentList();
        EXPECT_EQ(recentMenuTexts(window), newestFirst);
    }
    CMainWindow window(*session.launcher, mainWindowActions(session.program), 1);
    EXPECT_EQ(recentMenuTexts(window), newestFirst);
}

// The hidden "Dump XParamBlocks" box reaches the import engine: ticked, a drop writes the dumps of the
// document's text runs; unticked again, the next drop writes none.
TEST_F(MainWindowTest, TheDumpBoxTurnsTheImportEnginesDumpsOnAndOff) {
    MainWindowSession session;
    const std::string desktop = session.folder.file("desktop/");
    fs::create_directories(desktop);
    testsupport::replaceFolder(platform::Folder::Desktop, desktop);
    setUpDesktopFolder();
    const std::string ticked = session.document("ticked.xml");
    const std::string unticked = session.document("unticked.xml");
    {
        CMainWindow window(*session.launcher, mainWindowActions(session.program), 1);
        windows.postClick(window.dialogHandle(), mainwindow::kDumpParamBlocks);
        windows.postDrop(window.dialogHandle(), {ticked});
        windows.pumpOne();
        windows.pumpOne();
        windows.postClick(window.dialogHandle(), mainwindow::kDumpParamBlocks);
        windows.postDrop(window.dialogHandle(), {unticked});
        windows.pumpOne();
        windows.pumpOne();
    }
    testsupport::replaceFolder(platform::Folder::Desktop, "");
    setUpDesktopFolder();
    EXPECT_TRUE(fs::exists(session.folder.file("unticked.rtf")));
    const std::string dump = testsupport::readBytes(desktop + "blocks of 'ticked'/ParamBlock001.txt");
    EXPECT_NE(dump.find("textLength="), std::string::npos) << dump;
    EXPECT_FALSE(fs::exists(desktop + "blocks of 'unticked'"));
}

}  // namespace
