#include "app/windows/CMessageWindow.h"

#include <cstdio>
#include <new>

#include "app/FailureReport.h"
#include "app/windows/BatchResultIcon.h"
#include "app/windows/LongTextLayout.h"
#include "app/windows/StandardErrorText.h"
#include "foundation/FailureCode.h"
#include "foundation/language/UIStrings.h"
#include "resources/UIStringIds.h"

CMessageWindow::CMessageWindow(const char16_t* text, const char16_t* detailText, std::int16_t* result,
                               std::uint32_t flags)
    : CWindow(nullptr, mainWindowHandle()), text(text), detailText(detailText),
      result(result), flags(flags) {
    ran = runModalDialog(u"MessageWindow", ownerWindow, this) >= 0;
}

CMessageWindow::CMessageWindow(const BatchSummaryText& namingFiles)
    : CWindow(nullptr, mainWindowHandle()), text(nullptr), namingFiles(&namingFiles), detailText(nullptr),
      result(nullptr), flags(0) {
    ran = runModalDialog(u"MessageWindow", ownerWindow, this) >= 0;
}

std::int32_t CMessageWindow::handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return handleModalMessage(done, message, wParam, lParam);
}

// A question's second button is its Cancel or No; a message with one button is answered by it.
std::uint16_t CMessageWindow::escapeItem() {
    return (flags & messagewindowflags::kShowSecond) != 0 ? messagewindow::kSecondButton : messagewindow::kFirstButton;
}

std::int32_t CMessageWindow::init() {
    namespace id = messagewindow;
    namespace bit = messagewindowflags;
    if (namingFiles == nullptr) {
        setItemText(id::kText, text);
        showItem(id::kFileList, 0);
    }
    const bool detailShown = detailText != nullptr && detailText[0] != 0;
    if (detailShown) {
        setItemText(id::kDetail, detailText);
    } else {
        showItem(id::kDetail, 0);
    }
    setIcon();
    if ((flags & bit::kShowThird) == 0) showItem(id::kThirdButton, 0);
    if ((flags & bit::kShowSecond) == 0) showItem(id::kSecondButton, 0);
    if ((flags & bit::kYesNoTexts) != 0) {
        char16_t label[kLoadStringSize];
        setItemText(id::kFirstButton, loadUniText(label, uistring::kYesButton));
        setItemText(id::kSecondButton, loadUniText(label, uistring::kNoButton));
    }
    if ((flags & bit::kTitleInHighHalf) != 0) {
        char title[kLoadStringSize];
        setTitle8(loadText(title, static_cast<std::uint16_t>(flags >> 16)));
    }
    layOut(detailShown);
    center();
    bringToFront();
    return 0;
}

void CMessageWindow::setIcon() {
    namespace bit = messagewindowflags;
    if (namingFiles != nullptr) {
        showBatchResultIcon(*this, messagewindow::kIcon, namingFiles->result);
    } else if ((flags & bit::kStopIcon) != 0) {
        setStopIcon();
    } else if ((flags & bit::kInformationIcon) != 0) {
        setNoteIcon();
    } else if ((flags & bit::kWarningIcon) != 0) {
        setCautionIcon();
    } else {
        setProgramIcon();
    }
}

// The text takes the height it needs (and, when long, more width: LongTextLayout.h); the detail line
// and the buttons follow it down, and the window ends 16 pixels under the buttons.
void CMessageWindow::layOut(bool detailShown) {
    namespace id = messagewindow;
    // The third button keeps its place on the left; the others stay at the right edge.
    std::int32_t height = 0;
    if (namingFiles != nullptr) {
        // Above the text its top margin; below it the gap, the buttons and the gap under them.
        const std::int32_t besideText =
            packedTop(getItemPosition(id::kText)) + kControlGap + getItemHeight(id::kFirstButton) + kControlGap;
        height = showNamedFiles(*this, {id::kText, id::kFileList}, {id::kFirstButton, id::kSecondButton}, *namingFiles,
                                besideText);
    } else {
        height = widenForLongText(*this, id::kText, {id::kFirstButton, id::kSecondButton});
        setItemHeight(id::kText, static_cast<std::int16_t>(height));
    }
    std::uint32_t base = getItemPosition(id::kText);
    if (detailShown) {
        const std::uint32_t detail = getItemPosition(id::kDetail);
        moveItem(id::kDetail, packPoint(packedLeft(detail), packedTop(base) + height + kControlGap));
        base = getItemPosition(id::kDetail);
        height = getItemHeight(id::kDetail);
    }
    for (const std::uint16_t button : {id::kFirstButton, id::kSecondButton, id::kThirdButton}) {
        const std::uint32_t place = getItemPosition(button);
        moveItem(button, packPoint(packedLeft(place), packedTop(base) + height + kControlGap));
    }
    const std::int32_t bottom =
        packedTop(getItemPosition(id::kFirstButton)) + getItemHeight(id::kFirstButton) + kControlGap;
    setClientSize(packPoint(0, bottom));
}

std::int32_t CMessageWindow::command(CommandEvent& event) {
    const auto id = static_cast<std::uint16_t>(event.commandWord & 0xFFFF);
    if (id == messagewindow::kFirstButton || id == messagewindow::kSecondButton || id == messagewindow::kThirdButton) {
        if (result != nullptr) *result = static_cast<std::int16_t>(id);
        done = 1;
    }
    return kNotHandled;
}

void CMessageWindow::setStopIcon() {
    if (getItem(messagewindow::kIcon)) platform::windowSystem()->setItemIcon(dialog, messagewindow::kIcon, platform::IconName::stop);
}

void CMessageWindow::setNoteIcon() {
    if (getItem(messagewindow::kIcon)) platform::windowSystem()->setItemIcon(dialog, messagewindow::kIcon, platform::IconName::information);
}

void CMessageWindow::setCautionIcon() {
    if (getItem(messagewindow::kIcon)) platform::windowSystem()->setItemIcon(dialog, messagewindow::kIcon, platform::IconName::warning);
}

void CMessageWindow::setProgramIcon() {
    if (getItem(messagewindow::kIcon)) platform::windowSystem()->setItemIcon(dialog, messagewindow::kIcon, platform::IconName::program);
}

std::int16_t showMessage(const char16_t* text, const char16_t* detailText, std::uint32_t flags) {
    std::int16_t pressed = 0;
    bool shown = false;
    failureCode([&] {
        const CMessageWindow window(text, detailText, &pressed, flags);
        shown = window.shown();
    });
    // Nothing could show it: the text is not lost.
    if (!shown) writeToStandardError(text, detailText);
    return pressed;
}

void showMessageNamingFiles(const BatchSummaryText& namingFiles) {
    bool shown = false;
    failureCode([&] {
        const CMessageWindow window(namingFiles);
        shown = window.shown();
    });
    if (!shown) writeToStandardError(namingFiles.whole().c_str(), nullptr);
}
