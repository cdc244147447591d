// The program's icon: every window the program opens carries it (the toolkit hands it to the window
// manager, which shows it in the title bar and the task list), and the icon files the package installs
// are the picture the windows show, drawn again here and compared.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include <wx/iconbndl.h>
#include <wx/image.h>
#include <wx/toplevel.h>

#include "platform/desktop/DesktopIcons.h"
#include "platform/desktop/ProgramIconSizes.h"
#include "platform/desktop/ProgramPicture.h"
#include "tests/desktop/DesktopWindowTestSupport.h"
#include "tests/support/FileBytes.h"

namespace {

// The macro must expand to a string literal, since the compiler joins it to the path after it. The
// final slash stays because the names below are appended directly.
const std::string kIconFolder = VDK_APP_TEST_DATA_DIR "/../../../resources/install/icons/hicolor/";

// Returns the first top-level window whose label equals the UTF-8 title, so windows looked up here
// need distinct titles. Null when none matches, or when the match is no wxTopLevelWindow.
wxTopLevelWindow* windowTitled(const std::string& title) {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetLabel() == wxString::FromUTF8(title)) return dynamic_cast<wxTopLevelWindow*>(window);
    }
    return nullptr;
}

class ProgramIconTest : public desktoptest::DesktopWindowSystemTest {};

TEST_F(ProgramIconTest, DialogsAndMainWindowsCarryTheProgramsIconAtEverySize) {
    platform::DialogTemplate dialog{"IconDialog", "A dialog with the icon", 120, 60};
    platform::DialogTemplate main{"IconMain", "A main window with the icon", 120, 60};
    // Apart from name and title, this menu is all that sets the two forms apart.
    main.menus.push_back({"File", {{1, "Quit"}}});
    for (const platform::DialogTemplate& form : {dialog, main}) {
        platform::Dialog* shown = platform::windowSystem()->createDialog(form, nullptr, nullptr, 0);
        ASSERT_NE(shown, nullptr) << form.name;
        wxTopLevelWindow* window = windowTitled(form.title);
        ASSERT_NE(window, nullptr) << form.name;
        const wxIconBundle icons = window->GetIcons();
        // The count rules out extra icons, and the exact lookups below rule out missing ones:
        // GetIconOfExactSize gives an invalid icon rather than a neighbouring size.
        EXPECT_EQ(icons.GetIconCount(), std::size(platform::desktop::kProgramIconSizes)) << form.name;
        for (const int size : platform::desktop::kProgramIconSizes) {
            const wxIcon icon = icons.GetIconOfExactSize(wxSize(size, size));
            EXPECT_TRUE(icon.IsOk()) << form.name << " has no icon of " << size;
        }
        platform::windowSystem()->destroyDialog(shown);
    }
}

// After a change to the picture, scripts/draw-icons.sh writes the files again.
TEST(ProgramIconFilesTest, TheInstalledIconFilesAreThePictureTheWindowsShow) {
    // LoadFile can read PNG only once a handler is registered; wxImage takes ownership of it.
    wxImage::AddHandler(new wxPNGHandler);
    for (const int size : platform::desktop::kProgramIconSizes) {
        const std::string path = kIconFolder + std::to_string(size) + "x" + std::to_string(size) + "/apps/vostrandimeko.png";
        wxImage stored;
        ASSERT_TRUE(stored.LoadFile(wxString::FromUTF8(path), wxBITMAP_TYPE_PNG)) << path;
        const wxImage drawn = platform::desktop::drawIcon(platform::IconName::program, size).ConvertToImage();
        // Equal sizes and alpha on both sides must hold before the buffers are compared, because
        // std::equal reads as many bytes from the drawn image as from the stored one.
        ASSERT_EQ(stored.GetSize(), drawn.GetSize()) << path;
        ASSERT_TRUE(stored.HasAlpha() && drawn.HasAlpha()) << path;
        // wxImage keeps colour and alpha apart: 3 bytes and 1 byte a pixel. A size of 48 would
        // give 2304 pixels, so 6912 colour bytes and 2304 alpha bytes.
        const auto pixels = static_cast<std::size_t>(size) * static_cast<std::size_t>(size);
        EXPECT_TRUE(std::equal(stored.GetData(), stored.GetData() + 3 * pixels, drawn.GetData())) << path;
        EXPECT_TRUE(std::equal(stored.GetAlpha(), stored.GetAlpha() + pixels, drawn.GetAlpha())) << path;
    }
    // The SVG is compared as text, so a difference in spacing alone fails too.
    EXPECT_EQ(testsupport::readBytes(kIconFolder + "scalable/apps/vostrandimeko.svg"),
              platform::desktop::picture::programPictureSvg(platform::desktop::kScalableIconSize));
}

}  // namespace
