#include "app/windows/CNotificationWindow.h"

#include "app/FailureReport.h"
#include "app/settings/ProgramFolders.h"
#include "app/windows/BatchResultIcon.h"
#include "app/windows/DesktopOpening.h"
#include "app/windows/LongTextLayout.h"
#include "app/windows/StandardErrorText.h"
#include "foundation/FailureCode.h"
#include "foundation/files/Paths.h"
#include "foundation/files/ShellServices.h"

CNotificationWindow::CNotificationWindow(const char16_t* text, std::int16_t showFilesButton)
    : CWindow(nullptr, mainWindowHandle()), text(text),
      showFilesButton(showFilesButton) {
    ran = runModalDialog(u"NotificationWindow", ownerWindow, this) >= 0;
}

CNotificationWindow::CNotificationWindow(const BatchSummaryText& summary)
    : CWindow(nullptr, mainWindowHandle()), text(nullptr), summary(&summary),
      showFilesButton(summary.showFilesButton) {
    ran = runModalDialog(u"NotificationWindow", ownerWindow, this) >= 0;
}

std::int32_t CNotificationWindow::handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return handleModalMessage(done, message, wParam, lParam);
}

std::int32_t CNotificationWindow::init() {
    namespace id = notificationwindow;
    showItem(id::kShowFiles, showFilesButton == 1 ? 1 : 0);
    std::int32_t height = 0;
    if (summary != nullptr) {
        showBatchResultIcon(*this, id::kIcon, summary->result);
        height = showSummary();
    } else {
        setItemText(id::kText, text);
        showItem(id::kFileList, 0);
        height = widenForLongText(*this, id::kText, {id::kOk, id::kShowFiles});
        setItemHeight(id::kText, static_cast<std::int16_t>(height));
    }
    const std::int32_t buttonTop = packedTop(getItemPosition(id::kText)) + height + kControlGap;
    for (const std::uint16_t button : {id::kOk, id::kShowFiles}) {
        moveItem(button, packPoint(packedLeft(getItemPosition(button)), buttonTop));
    }
    setClientSize(packPoint(0, packedTop(getItemPosition(id::kOk)) + getItemHeight(id::kOk) + kControlGap));
    center();
    bringToFront();
    return 0;
}

std::int32_t CNotificationWindow::showSummary() {
    namespace id = notificationwindow;
    // Above the text its top margin; below the list the gap, the buttons and the window's bottom margin.
    const std::int32_t besideText =
        packedTop(getItemPosition(id::kText)) + kControlGap + getItemHeight(id::kOk) + kControlGap;
    return showNamedFiles(*this, {id::kText, id::kFileList}, {id::kOk, id::kShowFiles}, *summary, besideText);
}

std::int32_t CNotificationWindow::command(CommandEvent& event) {
    const auto id = static_cast<std::uint16_t>(event.commandWord & 0xFFFF);
    if (id == notificationwindow::kShowFiles) {
        // Whether the folder opens or not, the window has done its part.
        failureCode([] {
            PascalWString folder = convertedFilesFolder();
            stripSeparator(folder);
            openOrTellNotOpened(std::u16string(folder.view()));
        });
        done = 1;
    } else if (id == notificationwindow::kOk) {
        done = 1;
    }
    return kNotHandled;
}

void showNotification(const char16_t* text, std::int16_t showFilesButton) {
    bool shown = false;
    failureCode([&] {
        const CNotificationWindow window(text, showFilesButton);
        shown = window.shown();
    });
    if (!shown) writeToStandardError(text, nullptr);
}

void showBatchSummary(const BatchSummaryText& summary) {
    bool shown = false;
    failureCode([&] {
        const CNotificationWindow window(summary);
        shown = window.shown();
    });
    if (!shown) writeToStandardError(summary.whole().c_str(), nullptr);
}

std::uint16_t CNotificationWindow::escapeItem() {
    return notificationwindow::kOk;
}
