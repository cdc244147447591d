#pragma once
// What a person is told at the end of a batch, with the window layer's windows on whichever window
// system is in force: five files of which two fail (a .docx cut short and a .txt), fifteen that all
// fail, and the windows that tell it. The app tests run the scenarios on the headless window system,
// the desktop tests on a real display, with a picture of each window.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/windows/CMessageWindow.h"
#include "app/windows/CNotificationWindow.h"
#include "platform/windows/WindowSystem.h"
#include "tests/app/conversion/StopDuringBatch.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

// A modal window as it showed: its layout's name, its icon, its text (the opening and the list of
// files under it, a blank line between), whether the text showed whole and the list needed no scrolling,
// and whether the window was inside the work area.
struct ToldWindow {
    std::string name;
    std::string text;
    std::string list;
    platform::IconName icon = platform::IconName::none;
    bool textWhole = false;
    bool listWhole = false;
    bool insideWorkArea = false;
};

// The ids of the window's text, list of files and OK button.
struct BatchEndControls {
    std::uint16_t text;
    std::uint16_t list;
    std::uint16_t ok;
    std::uint16_t icon;
};

inline BatchEndControls batchEndControls(const std::string& name) {
    if (name == "NotificationWindow") {
        return {notificationwindow::kText, notificationwindow::kFileList, notificationwindow::kOk, notificationwindow::kIcon};
    }
    return {messagewindow::kText, messagewindow::kFileList, messagewindow::kFirstButton, messagewindow::kIcon};
}

// Reads the window as a person sees it: the texts of its shown controls, their places and sizes.
inline ToldWindow readToldWindow(platform::Dialog* dialog, const std::string& name) {
    platform::WindowSystem* system = platform::windowSystem();
    const BatchEndControls ids = batchEndControls(name);
    ToldWindow window;
    window.name = name;
    window.icon = system->itemIcon(dialog, ids.icon);
    const platform::PixelRect client = system->clientRect(dialog);
    const platform::PixelRect ok = system->itemRect(dialog, ids.ok);
    std::int32_t bottom = 0;
    window.textWhole = true;
    if (system->itemVisible(dialog, ids.text)) {
        window.text = system->itemText(dialog, ids.text);
        const platform::PixelRect text = system->itemRect(dialog, ids.text);
        window.textWhole = system->measureWrappedText(dialog, ids.text, window.text, text.width()) <= text.height() &&
                           text.right <= client.width();
        bottom = text.bottom;
    }
    window.listWhole = true;
    if (system->itemVisible(dialog, ids.list)) {
        window.list = system->itemText(dialog, ids.list);
        if (!window.text.empty()) window.text += "\r\r";
        window.text += window.list;
        const platform::PixelRect list = system->itemRect(dialog, ids.list);
        window.listWhole = system->measureWrappedText(dialog, ids.list, window.list, list.width()) <= list.height();
        window.textWhole = window.textWhole && list.top >= bottom && list.right <= client.width();
        bottom = list.bottom;
    }
    window.textWhole = window.textWhole && ok.top >= bottom && ok.bottom <= client.height();
    const platform::PixelRect frame = system->windowRect(dialog);
    const platform::PixelRect area = system->workArea(dialog);
    window.insideWorkArea = frame.left >= area.left && frame.top >= area.top && frame.right <= area.right &&
                            frame.bottom <= area.bottom;
    return window;
}

// Notes each summary and message window, lets the caller look at it (a picture), and presses its OK.
class BatchEndWatcher : public platform::WindowObserver {
public:
    std::function<void(platform::Dialog*, const std::string&)> onDialog;
    std::vector<ToldWindow> told;

    void dialogShown(platform::Dialog* dialog, const std::string& name) override {
        told.push_back(readToldWindow(dialog, name));
        if (onDialog) onDialog(dialog, name);
        platform::windowSystem()->postClick(dialog, batchEndControls(name).ok);
    }
};

// A package whose end was cut off, as a copy that broke off: the start of a zip member and no more.
inline std::string cutShortPackage() {
    std::string bytes("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10);
    bytes += std::string(16, '\x01');
    bytes += std::string("\x13\x00\x00\x00", 4);
    bytes += "[Content_Types].xml";
    bytes += "\x8d\x52\xcbn\xc2\x30";
    return bytes;
}

// Three Word documents, one package cut short and one text file, in the order a folder lists them.
inline std::vector<std::string> writeFiveFileBatch(const TemporaryFolder& folder) {
    std::vector<std::string> paths;
    EXPECT_TRUE(writeBytes(folder.file("Annual report.xml"), kSmallDocument));
    EXPECT_TRUE(writeBytes(folder.file("Budget notes.txt"), "Plain text, not a document the program reads.\n"));
    EXPECT_TRUE(writeBytes(folder.file("Minutes.xml"), kSmallDocument));
    EXPECT_TRUE(writeBytes(folder.file("Quarterly review.docx"), cutShortPackage()));
    EXPECT_TRUE(writeBytes(folder.file("Summary.xml"), kSmallDocument));
    for (const char* name : {"Annual report.xml", "Budget notes.txt", "Minutes.xml", "Quarterly review.docx", "Summary.xml"})
        paths.push_back(folder.file(name));
    return paths;
}

// count text files, none of which converts: "notes-01.txt" and on.
inline std::vector<std::string> writeFailingFiles(const TemporaryFolder& folder, int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "notes-%02d.txt", i);
        EXPECT_TRUE(writeBytes(folder.file(name), "Plain text.\n"));
        paths.push_back(folder.file(name));
    }
    return paths;
}

}  // namespace testsupport
