// How the toolkit lays out two windows whose layouts are in dialog units: the tour's last page keeps
// the window's margins and whole sentences in both its wordings, and the preferences' labels stand level
// with the text of the combo boxes beside them. Pictures of both go to the test's output folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/stattext.h>
#include <wx/toplevel.h>

#include "app/windows/CPrefWindow.h"
#include "app/windows/GuidedTour.h"
#include "platform/desktop/DesktopWindowSystem.h"
#include "platform/files/Folders.h"
#include "platform/shell/Display.h"
#include "tests/app/windows/DesktopWithRtfApplication.h"
#include "tests/app/windows/MainWindowScenario.h"
#include "tests/desktop/DesktopWindowTestSupport.h"

namespace {

constexpr std::uint16_t kYes = 6203;

using desktoptest::pictureFolder;

wxTopLevelWindow* layoutWindowTitled(const wxString& title) {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetLabel() == title && window->IsShown()) return dynamic_cast<wxTopLevelWindow*>(window);
    }
    return nullptr;
}

// The height of the label's text, as the toolkit measures its lines.
int textHeight(wxWindow* label) {
    wxClientDC measure(label);
    measure.SetFont(label->GetFont());
    wxCoord width = 0;
    wxCoord height = 0;
    measure.GetMultiLineTextExtent(label->GetLabel(), &width, &height);
    return height;
}

// The windows find their pictures in the program's folder.
class WindowLayoutTest : public desktoptest::DesktopWindowsBesideTheProgramTest {};

// Page 3 names the application that opens RTF files, or says there is none in a longer sentence: either
// way its text keeps the margins the buttons keep, shows whole and ends with a full stop.
TEST_F(WindowLayoutTest, TheTourLastPageKeepsTheWindowMarginsInBothWordings) {
    testsupport::MainWindowSession session;
    for (const bool withApplication : {true, false}) {
        SCOPED_TRACE(withApplication ? "with an application" : "without one");
        const testsupport::DesktopWithRtfApplication rtfDesktop(withApplication);
        struct LastPage : platform::WindowObserver {
            std::string picture;
            bool seen = false;
            void dialogShown(platform::Dialog* dialog, const std::string& name) override {
                platform::WindowSystem* system = platform::windowSystem();
                if (name == "MessageWindow") {
                    system->postClick(dialog, kYes);
                    return;
                }
                static_cast<CDemoWindow*>(windowFromHandle(dialog))->goToPage(2);
                desktoptest::waitUntilDrawn(dialog);
                ASSERT_TRUE(platform::desktop::saveDialogPicture(dialog, pictureFolder() + picture));
                lookAtThePage(dialog);
                system->postClick(dialog, demowindow::kCancel);
            }
            void lookAtThePage(platform::Dialog* dialog) {
                platform::WindowSystem* system = platform::windowSystem();
                const platform::PixelRect text = system->itemRect(dialog, demowindow::kText);
                const platform::PixelRect cancel = system->itemRect(dialog, demowindow::kCancel);
                const platform::PixelRect next = system->itemRect(dialog, demowindow::kNext);
                EXPECT_GE(text.left, cancel.left) << "closer to the left edge than the buttons";
                EXPECT_LE(text.right, next.right) << "closer to the right edge than the buttons";
                EXPECT_LE(text.bottom, cancel.top);
                const std::string shown = system->itemText(dialog, demowindow::kText);
                EXPECT_EQ(shown.rfind("3: ", 0), 0u) << shown;
                EXPECT_EQ(shown.back(), '.') << shown;
                wxTopLevelWindow* window = layoutWindowTitled("Guided tour");
                ASSERT_NE(window, nullptr);
                for (wxWindow* child : window->GetChildren()) {
                    auto* label = dynamic_cast<wxStaticText*>(child);
                    if (label == nullptr || !label->GetLabelText().StartsWith("3:")) continue;
                    seen = true;
                    for (const wxString& line : wxSplit(label->GetLabelText(), '\n', '\0')) {
                        EXPECT_LE(label->GetTextExtent(line).x, label->GetSize().x) << line;
                    }
                    EXPECT_GE(label->GetSize().y, textHeight(label)) << "clipped at the bottom";
                }
            }
        } page;
        page.picture = withApplication ? "DemoWindow-page3-application.png" : "DemoWindow-page3-none.png";
        desktop->setObserver(&page);
        runGuidedTour(*session.launcher, 0);
        desktop->setObserver(nullptr);
        EXPECT_TRUE(page.seen);
    }
}

// On every tab of the preferences, a label (or check box) that stands left of a combo box on its row
// has the middle of its text where the box has the middle of its own.
TEST_F(WindowLayoutTest, PreferenceLabelsStandLevelWithTheirComboBoxesText) {
    Preferences record{};
    clearPreferences(record);
    std::int16_t once = 0;
    struct Tabs : platform::WindowObserver {
        int pairs = 0;
        void dialogShown(platform::Dialog* dialog, const std::string&) override {
            desktoptest::forEachPreferencesTab(dialog, [this, dialog](const std::string& tab) {
                platform::desktop::saveDialogPicture(dialog, pictureFolder() + "PrefWindow-level-" + tab + ".png");
                lookAtTheLabels(tab);
            });
            platform::windowSystem()->postClick(dialog, prefwindow::kCancel);
        }
        void lookAtTheLabels(const std::string& tab) {
            wxTopLevelWindow* window = layoutWindowTitled("Preferences");
            ASSERT_NE(window, nullptr);
            for (wxWindow* boxWindow : window->GetChildren()) {
                auto* box = dynamic_cast<wxComboBox*>(boxWindow);
                if (box == nullptr || !box->IsShown()) continue;
                const wxRect boxRect = box->GetRect();
                for (wxWindow* label : window->GetChildren()) {
                    const bool text = dynamic_cast<wxStaticText*>(label) != nullptr;
                    const bool check = dynamic_cast<wxCheckBox*>(label) != nullptr;
                    const wxRect rect = label->GetRect();
                    const bool onTheRow = rect.y < boxRect.GetBottom() && rect.GetBottom() > boxRect.y;
                    if (!(text || check) || !label->IsShown() || !onTheRow || rect.GetRight() >= boxRect.x) continue;
                    ++pairs;
                    const double labelMiddle = text ? rect.y + textHeight(label) / 2.0 : rect.y + rect.height / 2.0;
                    EXPECT_LE(std::abs(labelMiddle - (boxRect.y + boxRect.height / 2.0)), 1.0)
                        << tab << ": '" << label->GetLabel() << "' beside the box at " << boxRect.y;
                }
            }
        }
    } tabs;
    desktop->setObserver(&tabs);
    { const CPrefWindow window(record, &once, nullptr); }
    desktop->setObserver(nullptr);
    EXPECT_EQ(tabs.pairs, 8) << "Convert to, Save files in and Open with twice; Save log in; Play sound";
}

}  // namespace
