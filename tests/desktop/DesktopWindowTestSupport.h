#pragma once
// What the window tests on a real display share: the folder their pictures go to, a picture of a part of
// the screen, waits for a window or a menu to be drawn as it stands, a walk through the preferences'
// tabs, and a fixture that runs its tests on the desktop window system (skipped where there is no
// display). They wait for what they need, never for a time: a machine loaded with a build beside the
// tests draws late, not differently.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include <wx/bitmap.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/gdicmn.h>
#include <wx/toplevel.h>

#include "app/windows/CPrefWindow.h"
#include "platform/desktop/DesktopWindowSystem.h"
#include "platform/files/Folders.h"
#include "platform/shell/Display.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/desktop/OtherProgramWindows.h"
#include "tests/support/ReplacedFolders.h"

namespace desktoptest {

// The folder the tests save their pictures in, made when missing: the build's own unless the environment
// names another in VDK_WINDOW_PICTURES. Ends with a slash.
inline std::string pictureFolder() {
    const char* chosen = std::getenv("VDK_WINDOW_PICTURES");
    const std::string path = chosen != nullptr && *chosen != '\0' ? chosen : VDK_WINDOW_PICTURES;
    std::filesystem::create_directories(path);
    return path + "/";
}

// Saves the part of the screen (a window with a menu open over it) as the picture `name`.png.
inline void saveScreenPart(const wxRect& part, const std::string& name) {
    wxBitmap picture(part.GetSize());
    {
        wxScreenDC screen;
        wxMemoryDC memory(picture);
        memory.Blit(0, 0, part.width, part.height, &screen, part.x, part.y);
    }
    const std::string path = pictureFolder() + name + ".png";
    ASSERT_TRUE(picture.SaveFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
}

// The toolkit's top-level window that shows the dialog (found by its title).
inline wxWindow* toolkitWindow(platform::Dialog* dialog) {
    const wxString title = wxString::FromUTF8(platform::windowSystem()->title(dialog));
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->IsShown() && window->GetLabel() == title) return window;
    }
    return nullptr;
}

// Waits until the toolkit has drawn the dialog as it stands, before it is looked at or pictured. A window
// just shown is drawn once the X server has mapped it and the toolkit has handled the exposure that
// follows; one that changed, at the toolkit's next frame: both later on a busy machine. A paint is asked
// for, so that a window drawn already is drawn again rather than waited for in vain.
inline void waitUntilDrawn(platform::Dialog* dialog) {
    wxWindow* window = toolkitWindow(dialog);
    ASSERT_NE(window, nullptr) << "no window titled " << platform::windowSystem()->title(dialog);
    // Shared with the handler, which stays bound as long as the window lives.
    auto painted = std::make_shared<bool>(false);
    window->Bind(wxEVT_PAINT, [painted](wxPaintEvent& event) {
        *painted = true;
        event.Skip();
    });
    window->Refresh();
    ASSERT_TRUE(testsupport::pumpUntil([&painted] { return *painted; })) << "the window was never drawn";
}

// Waits until a menu other than `before` shows over the windows, drawn, on the screen (a menu is the
// toolkit's own window, which tells nobody when it has painted); answers the menu's window.
inline unsigned long waitUntilMenuDrawn(OtherProgramWindows& server, unsigned long before = 0) {
    unsigned long menu = 0;
    const bool drawn = testsupport::pumpUntil([&] {
        if (menu == 0) {
            const unsigned long shown = server.shownMenu();
            if (shown == 0 || shown == before || !server.askToDraw(shown)) return false;
            menu = shown;
        }
        return server.drewSinceAsked() && server.screenShows(menu);
    });
    EXPECT_TRUE(drawn) << "no menu was drawn";
    return menu;
}

// Shows each tab of the preferences window in turn and, once it is drawn, hands its name to `look`.
inline void forEachPreferencesTab(platform::Dialog* dialog, const std::function<void(const std::string& tab)>& look) {
    static const char* const kTabNames[] = {"WordProcessing", "Spreadsheet", "LogsAndNotification", "Warnings"};
    auto* window = static_cast<CPrefWindow*>(windowFromHandle(dialog));
    for (std::int32_t tab = 0; tab < static_cast<std::int32_t>(std::size(kTabNames)); ++tab) {
        platform::windowSystem()->setTabSelection(dialog, prefwindow::kTabs, tab);
        window->showTab();
        waitUntilDrawn(dialog);
        look(kTabNames[tab]);
    }
}

// Runs its tests on the desktop window system, made once for the suite; each test is skipped where there
// is no display, and leaves no observer behind.
class DesktopWindowSystemTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!platform::displayAvailable()) return;
        desktop = platform::desktop::makeDesktopWindowSystem().release();
        platform::setWindowSystem(desktop);
    }
    static void TearDownTestSuite() {
        platform::setWindowSystem(nullptr);
        delete desktop;
        desktop = nullptr;
    }
    void SetUp() override {
        if (desktop == nullptr) GTEST_SKIP() << "no display: the window tests need one (run them through xvfb-run)";
    }
    void TearDown() override {
        if (desktop != nullptr) desktop->setObserver(nullptr);
    }

    static inline platform::WindowSystem* desktop = nullptr;
};

// The same, with the program's folder where the build puts what the program ships beside it (the
// samples, the help, the sounds).
class DesktopWindowsBesideTheProgramTest : public DesktopWindowSystemTest {
protected:
    void SetUp() override {
        DesktopWindowSystemTest::SetUp();
        if (IsSkipped()) return;
        testsupport::replaceFolder(platform::Folder::Program, VDK_RUNTIME_DIR "/");
    }
    void TearDown() override {
        testsupport::replaceFolder(platform::Folder::Program, "");
        DesktopWindowSystemTest::TearDown();
    }
};

}  // namespace desktoptest
