// The desktop's own windows that the program opens and the main window's menus, on a real display: the
// choosers carry the program's titles, the preferences offer the sounds shipped beside the program, and
// the Edit menu's editing commands are greyed. Each saves a picture of what a person sees.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <wx/display.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/uiaction.h>

#include "app/settings/ProgramFolders.h"
#include "app/windows/CPrefWindow.h"
#include "platform/desktop/DesktopWindowSystem.h"
#include "platform/files/Folders.h"
#include "resources/UIStringIds.h"
#include "tests/app/conversion/BatchEndScenario.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
#include "tests/desktop/OtherProgramWindows.h"

namespace {

using desktoptest::pictureFolder;
using desktoptest::saveScreenPart;

// Whether the whole chooser lies on the screen, its filter and buttons included: the toolkit would size
// it for a larger screen than the test's 1024 x 768 one.
bool onTheScreen(const desktoptest::OtherProgramWindows::Placement& chooser) {
    const wxRect placed(chooser.x, chooser.y, chooser.width, chooser.height);
    return placed.width > 0 && wxDisplay(0U).GetGeometry().Contains(placed);
}

void expectOnTheScreen(const desktoptest::OtherProgramWindows::Placement& chooser) {
    const wxRect screen = wxDisplay(0U).GetGeometry();
    EXPECT_TRUE(onTheScreen(chooser)) << "chooser at " << chooser.x << ',' << chooser.y << ' ' << chooser.width << 'x'
                                      << chooser.height << " on a screen of " << screen.width << 'x' << screen.height;
}

// Waits, inside the chooser's own modal loop, for a window with the title to show on the X server (the
// toolkit's native chooser is none of its own top-level windows, and draws without telling it); once
// the screen shows it drawn, notes where it lies, takes a picture of the screen, and closes it as its
// close box does, which cancels it. The test's X server runs no window manager, so no title bar is
// drawn: the title is checked as the server holds it.
class ChooserWatcher {
public:
    // With a picture name, the screen is saved while the chooser shows.
    explicit ChooserWatcher(std::string title, std::string pictureName = "")
        : title(std::move(title)), pictureName(std::move(pictureName)) {
        timer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { look(); });
        timer.Start(100);
    }
    bool seen = false;
    // Where the chooser lay on the screen once drawn.
    desktoptest::OtherProgramWindows::Placement placement;

private:
    void look() {
        if (seen) return;
        if (!asked) {
            asked = server.askToDraw(title);
            if (asked && firstAsked == std::chrono::steady_clock::time_point{}) firstAsked = std::chrono::steady_clock::now();
            return;
        }
        if (!server.drewSinceAsked() || !server.screenShows(title)) return;
        // The chooser is fitted to the screen by a call queued as it shows, which may come after its first
        // drawing: it is drawn again until it fits, or a minute has passed (when it never will).
        placement = server.placement(title);
        if (!onTheScreen(placement) && std::chrono::steady_clock::now() < firstAsked + std::chrono::minutes(1)) {
            asked = false;
            return;
        }
        seen = true;
        if (!pictureName.empty()) saveScreenPart(wxDisplay(0U).GetGeometry(), pictureName);
        server.close(title);
    }

    std::string title;
    std::string pictureName;
    bool asked = false;
    std::chrono::steady_clock::time_point firstAsked;
    desktoptest::OtherProgramWindows server;
    wxTimer timer;
};

class ChoosersSoundsAndEditMenuTest : public desktoptest::DesktopWindowsBesideTheProgramTest {};

// File > Open and the folder asked for while converting show the program's titles, not the toolkit's,
// and fit the screen.
TEST_F(ChoosersSoundsAndEditMenuTest, TheChoosersCarryTheProgramsTitles) {
    testsupport::MainWindowSession session;
    session.open();
    {
        ChooserWatcher watcher("Please select a file to convert", "Chooser-Open");
        desktop->postCommand(session.dialog(), mainwindow::kOpen);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return watcher.seen; }));
        expectOnTheScreen(watcher.placement);
    }
    {
        ChooserWatcher watcher("Please select a folder for 'Minutes.xml'");
        testsupport::BatchEndWatcher told;
        desktop->setObserver(&told);
        gPreferences.wordProcessing.saveMode = kSaveChooseWhileConverting;
        desktop->postDrop(session.dialog(), {session.document("Minutes.xml")});
        EXPECT_TRUE(testsupport::pumpUntil([&] { return watcher.seen; }));
        expectOnTheScreen(watcher.placement);
        EXPECT_TRUE(testsupport::pumpUntil([&] { return !told.told.empty(); }));
        desktop->setObserver(nullptr);
        EXPECT_FALSE(std::filesystem::exists(session.folder.file("Minutes.rtf")));
        ASSERT_FALSE(told.told.empty());
        EXPECT_NE(told.told[0].text.find("because no folder was chosen"), std::string::npos) << told.told[0].text;
    }
}

// With Play sound ticked, the list offers the sounds shipped in the Sounds folder and shows the chosen one.
TEST_F(ChoosersSoundsAndEditMenuTest, ThePreferencesOfferTheShippedSounds) {
    testsupport::MainWindowSession session;
    gPreferences.soundsFolder = appSubFolder(uistring::kSoundsFolder);
    gPreferences.notifyFlags = kNotifyPlaySound | kNotifyShowSummary;
    gPreferences.soundName = makePascal(u"Chime.wav");
    session.open();
    struct LookAtSounds : platform::WindowObserver {
        std::vector<std::string> sounds;
        std::int32_t chosen = -1;
        void dialogShown(platform::Dialog* dialog, const std::string& name) override {
            if (name != "PrefWindow") return;
            platform::WindowSystem* system = platform::windowSystem();
            sounds = system->comboTexts(dialog, prefwindow::kSounds);
            chosen = system->comboSelection(dialog, prefwindow::kSounds);
            desktoptest::forEachPreferencesTab(dialog, [dialog](const std::string& tab) {
                if (tab == "LogsAndNotification") {
                    platform::desktop::saveDialogPicture(dialog, pictureFolder() + "PrefWindow-" + tab + ".png");
                }
            });
            system->postClick(dialog, prefwindow::kCancel);
        }
    } look;
    desktop->setObserver(&look);
    desktop->postCommand(session.dialog(), mainwindow::kPreferences);
    ASSERT_TRUE(testsupport::pumpUntil([&] { return !look.sounds.empty(); }));
    desktop->setObserver(nullptr);
    EXPECT_EQ(look.sounds, (std::vector<std::string>{"Arpeggio", "Chime", "Click", "Two Tones"}));
    ASSERT_GE(look.chosen, 0);
    EXPECT_EQ(look.sounds.at(static_cast<std::size_t>(look.chosen)), "Chime");
}

// After a batch, the toolkit's Edit menu shows Undo, Cut, Copy, Paste and Delete greyed and Preferences
// enabled (see the picture).
TEST_F(ChoosersSoundsAndEditMenuTest, TheEditMenuGreysWhatCannotBeEdited) {
    testsupport::MainWindowSession session;
    session.open();
    desktop->postDrop(session.dialog(), {session.document("Minutes.xml")});
    ASSERT_TRUE(testsupport::pumpUntil([&] { return std::filesystem::exists(session.folder.file("Minutes.rtf")); }));
    wxFrame* frame = nullptr;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* candidate = dynamic_cast<wxFrame*>(window); candidate != nullptr && candidate->GetMenuBar() != nullptr) frame = candidate;
    }
    ASSERT_NE(frame, nullptr);
    constexpr std::size_t kEditMenu = 1;
    const wxMenu* edit = frame->GetMenuBar()->GetMenu(kEditMenu);
    for (const std::uint16_t command : mainwindow::kEditingCommands) {
        const wxMenuItem* item = edit->FindItem(command);
        ASSERT_NE(item, nullptr) << command;
        EXPECT_FALSE(item->IsEnabled()) << item->GetItemLabelText();
    }
    EXPECT_TRUE(edit->FindItem(mainwindow::kPreferences)->IsEnabled());

    // The File menu's title opened, then the next menu to its right: the Edit menu over the window.
    desktoptest::waitUntilDrawn(session.dialog());
    const wxRect bar = frame->GetMenuBar()->GetScreenRect();
    wxUIActionSimulator person;
    person.MouseMove(bar.x + 15, bar.y + bar.height / 2);
    person.MouseClick();
    desktoptest::OtherProgramWindows server;
    const unsigned long fileMenu = desktoptest::waitUntilMenuDrawn(server);
    person.Char(WXK_RIGHT);
    const unsigned long editMenu = desktoptest::waitUntilMenuDrawn(server, fileMenu);
    const wxRect window = frame->GetScreenRect();
    saveScreenPart(wxRect(window.x, window.y, window.width, std::max(window.height, 320)), "MainWindow-EditMenu");
    person.Char(WXK_ESCAPE);
    EXPECT_TRUE(testsupport::pumpUntil([&] { return server.shownMenu() != editMenu; })) << "the menu stayed open";
}

}  // namespace
