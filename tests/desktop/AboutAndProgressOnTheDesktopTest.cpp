// The About and progress windows as the toolkit lays them out: About's version line (the version
// --version prints, with the build date) shows whole in its label, and the progress bar stops short of
// the window's right edge by at least the margin the Stop button keeps at the left one.
#include <gtest/gtest.h>

#include <string>

#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "app/ProgramVersion.h"
#include "app/windows/CAboutWindow.h"
#include "app/windows/CProgWindow.h"
#include "platform/desktop/DesktopWindowSystem.h"
#include "platform/shell/Display.h"
#include "tests/desktop/DesktopWindowTestSupport.h"

namespace {

class AboutAndProgressOnTheDesktopTest : public desktoptest::DesktopWindowSystemTest {};

TEST_F(AboutAndProgressOnTheDesktopTest, AboutShowsItsVersionLineWhole) {
    struct VersionLine : platform::WindowObserver {
        std::string text;
        int textWidth = 0;
        int labelWidth = 0;
        void dialogShown(platform::Dialog* dialog, const std::string& name) override {
            if (name != "AboutWindow") return;
            desktoptest::waitUntilDrawn(dialog);
            for (wxWindow* window : wxTopLevelWindows) {
                for (wxWindow* child : window->GetChildren()) {
                    auto* label = dynamic_cast<wxStaticText*>(child);
                    if (label == nullptr || !label->GetLabelText().StartsWith("Version ")) continue;
                    text = label->GetLabelText().ToStdString(wxConvUTF8);
                    textWidth = label->GetTextExtent(label->GetLabelText()).x;
                    labelWidth = label->GetSize().x;
                }
            }
            platform::windowSystem()->postClick(dialog, aboutwindow::kOk);
        }
    } line;
    desktop->setObserver(&line);
    showAboutWindow();
    EXPECT_EQ(line.text.rfind(std::string("Version ") + programVersion() + " of ", 0), 0u) << line.text;
    EXPECT_LE(line.textWidth, line.labelWidth) << "cut at the right: " << line.text;
}

TEST_F(AboutAndProgressOnTheDesktopTest, TheProgressBarStopsShortOfTheRightEdge) {
    CProgWindow progress;
    platform::Dialog* dialog = progress.dialogHandle();
    desktoptest::waitUntilDrawn(dialog);
    const platform::PixelRect client = desktop->clientRect(dialog);
    const platform::PixelRect bar = desktop->itemRect(dialog, progwindow::kBar);
    const platform::PixelRect stop = desktop->itemRect(dialog, progwindow::kStop);
    EXPECT_GE(client.right - bar.right, stop.left - client.left);
}

}  // namespace
