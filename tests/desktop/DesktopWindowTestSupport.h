#pragma once
// What the window tests on a real display share: the folder their pictures go to, a pause that lets the
// toolkit draw, a walk through the preferences' tabs, and a fixture that runs its tests on the desktop
// window system (skipped where there is no display).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "app/windows/CPrefWindow.h"
#include "platform/desktop/DesktopWindowSystem.h"
#include "platform/shell/Display.h"

namespace desktoptest {

// The folder the tests save their pictures in, made when missing: the build's own unless the environment
// names another in VDK_WINDOW_PICTURES. Ends with a slash.
inline std::string pictureFolder() {
    const char* chosen = std::getenv("VDK_WINDOW_PICTURES");
    const std::string path = chosen != nullptr && *chosen != '\0' ? chosen : VDK_WINDOW_PICTURES;
    std::filesystem::create_directories(path);
    return path + "/";
}

// Lets the toolkit lay out and draw what changed before a window is looked at or pictured.
inline void settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        platform::windowSystem()->waitForEvent(10);
        platform::windowSystem()->pumpOne();
    }
}

// Shows each tab of the preferences window in turn and, once it is drawn, hands its name to `look`.
inline void forEachPreferencesTab(platform::Dialog* dialog, const std::function<void(const std::string& tab)>& look) {
    static const char* const kTabNames[] = {"WordProcessing", "Spreadsheet", "LogsAndNotification", "Warnings"};
    auto* window = static_cast<CPrefWindow*>(windowFromHandle(dialog));
    for (std::int32_t tab = 0; tab < static_cast<std::int32_t>(std::size(kTabNames)); ++tab) {
        platform::windowSystem()->setTabSelection(dialog, prefwindow::kTabs, tab);
        window->showTab();
        settle();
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

}  // namespace desktoptest
