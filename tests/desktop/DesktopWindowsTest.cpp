// Every window on a real display (an X server of the test's own): opened with sample texts, saved as
// a PNG that must show something and have the window's size, and driven by clicks through the
// toolkit; and a batch stopped by Stop on its second file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <wx/image.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/stattext.h>
#include <wx/uiaction.h>
#include <wx/toplevel.h>

#include "app/windows/CAboutWindow.h"
#include "app/windows/CConfirmWindow.h"
#include "app/windows/CMessageWindow.h"
#include "app/windows/CNotificationWindow.h"
#include "app/windows/CProgWindow.h"
#include "app/windows/CReportWindow.h"
#include "foundation/CFail.h"
#include "platform/desktop/DesktopWindowSystem.h"
#include "app/windows/CPrefWindow.h"
#include "app/windows/GuidedTour.h"
#include "platform/files/Folders.h"
#include "resources/UIStringIds.h"
#include "tests/app/requests/HandOverDuringModal.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
#include "tests/support/ReplacedFolders.h"

namespace {

using desktoptest::pictureFolder;
using desktoptest::saveScreenPart;
using desktoptest::toolkitWindow;
using desktoptest::waitUntilDrawn;

// Saves the dialog once drawn and checks the picture: the window's size, and more than one colour in it.
void saveAndCheck(platform::Dialog* dialog, const std::string& name) {
    waitUntilDrawn(dialog);
    const std::string path = pictureFolder() + name + ".png";
    ASSERT_TRUE(platform::desktop::saveDialogPicture(dialog, path)) << path;
    wxImage picture;
    ASSERT_TRUE(picture.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
    const platform::PixelRect client = platform::windowSystem()->clientRect(dialog);
    EXPECT_EQ(picture.GetWidth(), client.width()) << name;
    EXPECT_EQ(picture.GetHeight(), client.height()) << name;
    std::set<std::uint32_t> colours;
    const unsigned char* rgb = picture.GetData();
    for (int i = 0; i < picture.GetWidth() * picture.GetHeight() && colours.size() < 3; ++i) {
        colours.insert(static_cast<std::uint32_t>(rgb[3 * i] << 16 | rgb[3 * i + 1] << 8 | rgb[3 * i + 2]));
    }
    EXPECT_GE(colours.size(), 3U) << name << " is blank";
}

// Takes a picture of each modal dialog once it shows, then clicks its button.
class ShowAndClick : public platform::WindowObserver {
public:
    std::uint16_t button = 0;
    std::string pictureName;
    std::vector<std::string> shown;
    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        shown.push_back(name);
        saveAndCheck(dialog, pictureName.empty() ? name : pictureName);
        platform::windowSystem()->postClick(dialog, button);
    }
};

class DesktopWindowsTest : public desktoptest::DesktopWindowSystemTest {
protected:
    void SetUp() override {
        DesktopWindowSystemTest::SetUp();
        if (IsSkipped()) return;
        desktop->setObserver(&clicker);
    }

    ShowAndClick clicker;
};

TEST_F(DesktopWindowsTest, ModalWindowsShowTheirTextsAndAnswerTheirButtons) {
    clicker.button = 6204;
    clicker.pictureName = "MessageWindow";
    EXPECT_EQ(showMessage(u"The file 'Annual report.docx' could not be converted because it is protected by a "
                          u"password.\r\rDo you want to go on with the other files?",
                          u"error 32005 at BL_Encrypted(imp):88", 9),
              6204);
    clicker.button = 6103;
    clicker.pictureName = "NotificationWindow";
    showNotification(u"3 files were converted successfully.\r\r2 Word Processing files were converted to RTF "
                     u"format.\r1 Spreadsheet file was converted to CSV format.",
                     1);
    clicker.button = 6604;
    clicker.pictureName = "ReportWindow";
    EXPECT_EQ(showFailureReport(CFail(-108, 41, "BStory")), 6604);
    clicker.button = 5307;
    clicker.pictureName = "AboutWindow";
    showAboutWindow();
    clicker.button = 4102;
    clicker.pictureName = "ConfirmWindow";
    std::int16_t noAsk = 0;
    EXPECT_EQ(askConfirmationText(&noAsk, 0, 1,
                                  u"You are trying to convert and open 14 files.\n To convert the files without "
                                  u"opening them, change the Open converted file preference. Convert and open?"),
              1);
    EXPECT_EQ(clicker.shown, (std::vector<std::string>{"MessageWindow", "NotificationWindow", "ReportWindow",
                                                       "AboutWindow", "ConfirmWindow"}));
}

TEST_F(DesktopWindowsTest, ProgressWindowShowsTheBatchAndItsStopButtonStops) {
    CProgWindow progress;
    progress.setCaption(uistring::kRemainingCaption);
    progress.setCount(2);
    progress.setPhase(uistring::kReadingPhase);
    const PascalWString name = makePascal(u"Annual report.docx");
    const UniFormatValue fileValues[] = {name, "Word 2007"};
    progress.setFileLine(uistring::kReadingFileLine, fileValues);
    progress.setBar(40, 100);
    const UniFormatValue statusValues[] = {40};
    progress.setStatus(uistring::kReadingPercent, statusValues);
    saveAndCheck(progress.dialogHandle(), "ProgWindow");
    platform::windowSystem()->postClick(progress.dialogHandle(), 5204);
    std::int16_t stopped = 0;
    for (int i = 0; i < 1000 && stopped == 0; ++i) stopped = progress.poll();
    EXPECT_EQ(stopped, 1) << "a click is handled at the next poll";
}

TEST_F(DesktopWindowsTest, StopPressedOnTheSecondFileEndsTheBatch) {
    desktop->setObserver(nullptr);
    testsupport::TemporaryFolder folder;
    testsupport::StopOnSecondFile observer;
    observer.onDialog = [](platform::Dialog* dialog, const std::string& name) {
        saveAndCheck(dialog, "Summary-" + name);
        platform::windowSystem()->postClick(dialog, 6102);
    };
    const int status = testsupport::runStopDuringBatch(observer, folder);
    testsupport::expectStoppedOnSecondFile(observer, folder, status);
}

// The session of the main window through the toolkit: a drop through its drop target, the recent-files
// menu, the preferences window; with a picture of the main window and of each preferences tab.
TEST_F(DesktopWindowsTest, MainWindowSessionDropsRecentFilesAndPreferences) {
    desktop->setObserver(nullptr);
    testsupport::replaceFolder(platform::Folder::Program, VDK_RUNTIME_DIR "/");
    testsupport::runMainWindowSession([](platform::Dialog* dialog, const std::string& name) {
        if (name != "PrefWindow") return;
        desktoptest::forEachPreferencesTab(dialog, [dialog](const std::string& tab) { saveAndCheck(dialog, "PrefWindow-" + tab); });
        platform::windowSystem()->setTabSelection(dialog, prefwindow::kTabs, 0);
        static_cast<CPrefWindow*>(windowFromHandle(dialog))->showTab();
    });
    testsupport::replaceFolder(platform::Folder::Program, "");
}

// A group box's title is read above its frame, never across the frame's top line.
void expectTitleAboveItsFrame(platform::Dialog* dialog, std::uint16_t group, const std::string& title) {
    wxWindow* window = toolkitWindow(dialog);
    ASSERT_NE(window, nullptr);
    const platform::PixelRect frame = platform::windowSystem()->itemRect(dialog, group);
    const wxWindow* label = nullptr;
    std::function<void(const wxWindow*)> look = [&](const wxWindow* parent) {
        for (const wxWindow* child : parent->GetChildren()) {
            if (dynamic_cast<const wxStaticText*>(child) != nullptr && child->GetLabel() == wxString::FromUTF8(title)) label = child;
            look(child);
        }
    };
    look(window);
    ASSERT_NE(label, nullptr) << "no label shows " << title;
    const wxRect shown = label->GetRect();
    EXPECT_LE(shown.GetBottom(), frame.top) << title << " reaches down to its frame's top line";
    EXPECT_GE(shown.GetLeft(), frame.left) << title;
}

TEST_F(DesktopWindowsTest, MainWindowShowsItsPictureMenusAndRecentFiles) {
    desktop->setObserver(nullptr);
    testsupport::replaceFolder(platform::Folder::Program, VDK_RUNTIME_DIR "/");
    for (const std::int16_t diagnostic : {0, 1}) {
        testsupport::MainWindowSession session;
        CMainWindow window(*session.launcher, mainWindowActions(session.program), diagnostic);
        const std::string document = session.document("Annual report.xml");
        desktop->postDrop(window.dialogHandle(), {document});
        ASSERT_TRUE(testsupport::pumpUntil([&] { return std::filesystem::exists(session.folder.file("Annual report.rtf")); }));
        EXPECT_NE(testsupport::recentCommandFor(window.dialogHandle(), document), 0);
        saveAndCheck(window.dialogHandle(), diagnostic == 1 ? "MainWindow-diagnostic" : "MainWindow");
        if (diagnostic == 1) {
            expectTitleAboveItsFrame(window.dialogHandle(), mainwindow::kOptionsGroup, "Available Options:");
            expectTitleAboveItsFrame(window.dialogHandle(), mainwindow::kRecentGroup, "Recent Files:");
        }
        if (diagnostic == 0) {
            // The picture, as large as its bitmap, stands in the middle of the window.
            const platform::PixelRect picture = desktop->itemRect(window.dialogHandle(), mainwindow::kPicture);
            const platform::PixelRect client = desktop->clientRect(window.dialogHandle());
            EXPECT_LE(std::abs((picture.left + picture.right) - client.width()), 1);
            EXPECT_LT(picture.width(), client.width());
        }
    }
    testsupport::replaceFolder(platform::Folder::Program, "");
}

// Each page of the tour, then Next past the last page asks for the test conversion (answered No).
TEST_F(DesktopWindowsTest, GuidedTourShowsItsThreePages) {
    desktop->setObserver(nullptr);
    testsupport::replaceFolder(platform::Folder::Program, VDK_RUNTIME_DIR "/");
    std::int16_t testRequested = 0;
    std::int16_t failureCode = 0;
    struct Pages : platform::WindowObserver {
        std::vector<bool> previousEnabled;
        void dialogShown(platform::Dialog* dialog, const std::string&) override {
            auto* tour = static_cast<CDemoWindow*>(windowFromHandle(dialog));
            for (std::int16_t page = 0; page < demowindow::kPageCount; ++page) {
                tour->goToPage(page);
                saveAndCheck(dialog, "DemoWindow-page" + std::to_string(page + 1));
                previousEnabled.push_back(platform::windowSystem()->itemVisible(dialog, demowindow::kPrevious) &&
                                          tour->page() > 0);
            }
            lookAtControls();
            platform::windowSystem()->postClick(dialog, demowindow::kNext);
        }
        // The page text is bold and two points above the window's font; the failure button, outside
        // the window, is out of the keyboard's reach.
        void lookAtControls() {
            for (wxWindow* top : wxTopLevelWindows) {
                if (top->GetLabel() != "Guided tour") continue;
                for (wxWindow* child : top->GetChildren()) {
                    if (child->GetLabel().StartsWith("3:")) {
                        textBold = child->GetFont().GetWeight() == wxFONTWEIGHT_BOLD;
                        textLarger = child->GetFont().GetPointSize() - top->GetFont().GetPointSize();
                    }
                    if (child->GetLabel() == "FAIL") failReachable = child->CanAcceptFocusFromKeyboard();
                    if (child->GetLabel() == "Next >") nextReachable = child->CanAcceptFocusFromKeyboard();
                }
            }
        }
        bool textBold = false;
        int textLarger = 0;
        bool failReachable = true;
        bool nextReachable = false;
    } pages;
    desktop->setObserver(&pages);
    { const CDemoWindow tour(&testRequested, &failureCode); }
    desktop->setObserver(nullptr);
    EXPECT_EQ(testRequested, 1);
    EXPECT_EQ(failureCode, 0);
    EXPECT_EQ(pages.previousEnabled, (std::vector<bool>{false, true, true}));
    EXPECT_TRUE(pages.textBold);
    EXPECT_EQ(pages.textLarger, 2);
    EXPECT_FALSE(pages.failReachable);
    EXPECT_TRUE(pages.nextReachable);
    testsupport::replaceFolder(platform::Folder::Program, "");
}

// A later start's files while the About box, the first-run question or the message that a file could not
// be opened shows: answered at once by the toolkit's modal loop, converted once the window has closed.
TEST_F(DesktopWindowsTest, FilesHandedOverDuringTheAboutBoxConvertOnceItCloses) {
    desktop->setObserver(nullptr);
    testsupport::runHandOverDuringAboutBox();
}

TEST_F(DesktopWindowsTest, FilesHandedOverDuringTheFirstRunQuestionConvertOnceItCloses) {
    desktop->setObserver(nullptr);
    testsupport::runHandOverDuringFirstRunQuestion();
}

TEST_F(DesktopWindowsTest, FilesHandedOverDuringTheMessageThatAFileCouldNotBeOpenedConvertOnceItCloses) {
    desktop->setObserver(nullptr);
    testsupport::runHandOverDuringNotOpenedMessage();
}

// The summary of a batch saved in a folder chosen in the preferences names it as a folder.
TEST_F(DesktopWindowsTest, TheSummaryOfABatchSavedInAChosenFolderNamesTheFolder) {
    desktop->setObserver(nullptr);
    testsupport::MainWindowSession session;
    session.open();
    std::filesystem::create_directories(session.folder.file("outdir"));
    gPreferences.notifyFlags = kNotifyShowSummary;
    gPreferences.wordProcessing.saveMode = kSaveInSpecificFolder;
    assignCString(gPreferences.wordProcessing.storedName, "outdir");
    assignCString(gPreferences.wordProcessing.storedParent, session.folder.path().c_str());
    struct Summary : platform::WindowObserver {
        std::string text;
        void dialogShown(platform::Dialog* dialog, const std::string& name) override {
            if (name != "NotificationWindow") return;
            saveAndCheck(dialog, "NotificationWindow-ChosenFolder");
            text = platform::windowSystem()->itemText(dialog, 6101);
            platform::windowSystem()->postClick(dialog, 6102);
        }
    } summary;
    desktop->setObserver(&summary);
    desktop->postDrop(session.dialog(), {session.document("Annual report.xml")});
    EXPECT_TRUE(testsupport::pumpUntil([&] { return !summary.text.empty(); }));
    desktop->setObserver(nullptr);
    EXPECT_TRUE(std::filesystem::exists(session.folder.file("outdir/Annual report.rtf")));
    EXPECT_NE(summary.text.find("It was saved in the folder '" + session.folder.file("outdir") + "'."), std::string::npos)
        << summary.text;
}

// The toolkit's label that shows the text (its start), in the top-level window of that title.
wxStaticText* labelShowing(const wxString& title, const wxString& start) {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetLabel() != title) continue;
        for (wxWindow* child : window->GetChildren()) {
            auto* label = dynamic_cast<wxStaticText*>(child);
            if (label != nullptr && label->GetLabelText().StartsWith(start)) return label;
        }
    }
    return nullptr;
}

// A message naming a file of 200 characters: the name is wrapped inside the window, between
// characters where it has no space, and the label is as tall as its lines, neither clipped nor
// followed by empty lines; the buttons stand below it.
TEST_F(DesktopWindowsTest, AMessageWrapsALongFileNameInsideTheWindow) {
    const std::u16string name = u"Quarterly_report_" + std::u16string(172, u'x') + u"_final.docx";
    ASSERT_EQ(name.size(), 200U);
    const std::u16string text = u"Could not convert the file '" + name +
                                u"'. This document of Office 2007 is protected by a password of its own (agile "
                                u"encryption). Vostrandimeko does not ask for passwords, so it cannot open it.";
    struct Check : platform::WindowObserver {
        bool checked = false;
        void dialogShown(platform::Dialog* dialog, const std::string&) override {
            saveAndCheck(dialog, "MessageWindow-LongName");
            wxStaticText* label = labelShowing("Message", "Could not convert the file");
            ASSERT_NE(label, nullptr);
            const wxSize shown = label->GetSize();
            EXPECT_LE(label->GetBestSize().x, shown.x) << "clipped at the right";
            const int lines = label->GetLabelText().Freq('\n') + 1;
            EXPECT_GE(lines, 5) << "the name is wrapped";
            EXPECT_GE(shown.y, lines * label->GetCharHeight()) << "clipped at the bottom";
            EXPECT_LT(shown.y, (lines + 1) * label->GetCharHeight()) << "an empty line under the text";
            const platform::PixelRect client = platform::windowSystem()->clientRect(dialog);
            EXPECT_LE(label->GetRect().GetRight(), client.right);
            EXPECT_GE(platform::windowSystem()->itemRect(dialog, 6203).top, label->GetRect().GetBottom());
            EXPECT_LE(platform::windowSystem()->itemRect(dialog, 6203).bottom, client.bottom);
            checked = true;
            platform::windowSystem()->postClick(dialog, 6203);
        }
    } check;
    desktop->setObserver(&check);
    showMessage(text.c_str(), nullptr, 1);
    desktop->setObserver(nullptr);
    EXPECT_TRUE(check.checked);
}

// Top-level windows the toolkit keeps while nobody sees them.
std::size_t hiddenToolkitWindows() {
    return static_cast<std::size_t>(std::count_if(wxTopLevelWindows.begin(), wxTopLevelWindows.end(),
                                                  [](const wxWindow* window) { return !window->IsShown(); }));
}

// Each batch's progress window goes with its batch, also while the main window only waits for the
// person: windows kept hidden would pile up over a long run and all be deleted at the program's end.
TEST_F(DesktopWindowsTest, BatchesOfALongRunLeaveNoWindowBehind) {
    desktop->setObserver(nullptr);
    testsupport::MainWindowSession session;
    session.open();
    for (int batch = 1; batch <= 4; ++batch) {
        const std::string name = "letter " + std::to_string(batch);
        desktop->postDrop(session.dialog(), {session.document(name + ".xml")});
        ASSERT_TRUE(testsupport::pumpUntil([&] { return std::filesystem::exists(session.folder.file(name + ".rtf")); }));
    }
    EXPECT_TRUE(testsupport::pumpUntil([] { return hiddenToolkitWindows() == 0; }))
        << hiddenToolkitWindows() << " windows of the batches are kept hidden";
}

// After 100 files converted, the File menu as the toolkit shows it: the latest 20, names with '&' and
// accents as they are, and Exit at its end, on the screen (see the picture).
TEST_F(DesktopWindowsTest, TheFileMenuAfterAHundredConversionsShowsTheLatestTwentyAndExit) {
    desktop->setObserver(nullptr);
    testsupport::MainWindowSession session;
    session.open();
    std::vector<std::string> documents;
    char name[64];
    for (int i = 1; i <= 100; ++i) {
        std::snprintf(name, sizeof name, "Q&A r\u00E9sum\u00E9 %03d.xml", i);
        documents.push_back(session.document(name));
    }
    desktop->postDrop(session.dialog(), documents);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return std::filesystem::exists(session.folder.file("Q&A r\u00E9sum\u00E9 100.rtf")); }));

    wxFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* candidate = dynamic_cast<wxFrame*>(window); candidate != nullptr && candidate->GetMenuBar() != nullptr) frame = candidate;
    }
    ASSERT_NE(frame, nullptr);
    const wxMenu* fileMenu = frame->GetMenuBar()->GetMenu(mainwindow::kFileMenu);
    std::vector<std::string> recent;
    for (const wxMenuItem* item : fileMenu->GetMenuItems()) {
        if (item->GetId() >= mainwindow::kFirstRecentCommand) recent.push_back(item->GetItemLabelText().ToStdString(wxConvUTF8));
    }
    ASSERT_EQ(recent.size(), 20U);
    EXPECT_EQ(recent.front(), session.folder.file("Q&A r\u00E9sum\u00E9 100.xml"));
    EXPECT_EQ(recent.back(), session.folder.file("Q&A r\u00E9sum\u00E9 081.xml"));
    EXPECT_EQ(fileMenu->FindItemByPosition(fileMenu->GetMenuItemCount() - 1)->GetId(), mainwindow::kExit);

    // A click on the menu's title opens it; the picture takes the window and the menu under it.
    waitUntilDrawn(session.dialog());
    const wxRect bar = frame->GetMenuBar()->GetScreenRect();
    wxUIActionSimulator person;
    person.MouseMove(bar.x + 15, bar.y + bar.height / 2);
    person.MouseClick();
    desktoptest::OtherProgramWindows server;
    desktoptest::waitUntilMenuDrawn(server);
    const wxRect screen = wxDisplay(0U).GetGeometry();
    const wxRect window = frame->GetScreenRect();
    saveScreenPart(wxRect(window.x, 0, std::min(screen.width - window.x, 760), screen.height),
                   "MainWindow-FileMenu-100");
}

}  // namespace
