// What two windows tell a person about the program and its work: About names the version the command
// line's --version prints (one number, the build's), and the progress window's bar stops short of the
// window's right edge, as far from it as the Stop button is from the left one.
#include <gtest/gtest.h>

#include <string>

#include "app/windows/CAboutWindow.h"
#include "app/windows/CProgWindow.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/app/ProgramRunSupport.h"

namespace {

class AboutAndProgressWindowsTest : public apptest::ProgramRunTest, public platform::WindowObserver {
protected:
    // What the program prints for --version, its line end taken off.
    std::string printedVersion() {
        std::string printed = run({"--version"}).output;
        if (!printed.empty() && printed.back() == '\n') printed.pop_back();
        return printed;
    }

    void SetUp() override {
        platform::setWindowSystem(&windows);
        windows.setObserver(this);
    }
    void TearDown() override {
        windows.setObserver(nullptr);
        platform::setWindowSystem(nullptr);
    }
    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        if (name != "AboutWindow") return;
        versionLine = windows.itemText(dialog, aboutwindow::kVersion);
        windows.postClick(dialog, aboutwindow::kOk);
    }

    platform::HeadlessWindowSystem windows;
    std::string versionLine;
};

TEST_F(AboutAndProgressWindowsTest, AboutShowsTheVersionTheCommandLinePrints) {
    const std::string printed = printedVersion();
    const std::string prefix = "vostrandimeko ";
    ASSERT_EQ(printed.rfind(prefix, 0), 0u) << printed;
    const std::string version = printed.substr(prefix.size());
    ASSERT_FALSE(version.empty());
    showAboutWindow();
    EXPECT_EQ(versionLine.rfind("Version " + version + " of ", 0), 0u) << versionLine;
}

TEST_F(AboutAndProgressWindowsTest, TheProgressBarKeepsAMarginAtTheRightEdge) {
    CProgWindow progress;
    platform::Dialog* dialog = progress.dialogHandle();
    const platform::PixelRect client = windows.clientRect(dialog);
    const platform::PixelRect bar = windows.itemRect(dialog, progwindow::kBar);
    const platform::PixelRect stop = windows.itemRect(dialog, progwindow::kStop);
    EXPECT_GE(client.right - bar.right, stop.left - client.left);
}

}  // namespace
