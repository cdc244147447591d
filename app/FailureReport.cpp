#include "app/FailureReport.h"

#include "app/windows/StandardErrorText.h"
#include "foundation/CFail.h"
#include "foundation/language/UIStrings.h"

namespace {

MessageWindows* gReportWindows = nullptr;

std::int32_t answerOf(std::int16_t button) {
    switch (button) {
    case messagebutton::kFirst:
        return 1;
    case messagebutton::kSecond:
        return 3;
    case messagebutton::kThird:
        return 2;
    default:
        return button;
    }
}
}  // namespace

void setReportWindows(MessageWindows* windows) {
    gReportWindows = windows;
}

MessageWindows* reportWindows() {
    return gReportWindows;
}

std::u16string failureDetailText(const CFail& failure) {
    return formatUniToString(u"error %d at %s:%d", static_cast<std::int32_t>(failure.error),
                             failure.fileName != nullptr ? failure.fileName : "", static_cast<std::int32_t>(failure.line));
}

std::int32_t reportFailureArgs(const CFail* failure, const char16_t* format, std::span<const UniFormatValue> values,
                               std::uint32_t buttons) {
    // Whole, however long the names in it are.
    const std::u16string whole = formatUniCoreToString(format != nullptr ? format : u"", values);
    const char16_t* text = whole.c_str();
    const std::u16string detail = failure != nullptr ? failureDetailText(*failure) : std::u16string();
    const char16_t* detailLine = failure != nullptr ? detail.c_str() : nullptr;
    // Before the windows are there or after they are gone, the message still reaches the user.
    if (gReportWindows == nullptr) {
        writeToStandardError(text, detailLine);
        return 0;
    }
    return answerOf(gReportWindows->showMessage(text, detailLine, buttons));
}

std::int32_t reportFailureResourceArgs(const CFail* failure, std::uint16_t stringId,
                                       std::span<const UniFormatValue> values, std::uint32_t buttons) {
    char16_t format[kLoadStringSize + 1];
    loadUniText(format, stringId);
    return reportFailureArgs(failure, format, values, buttons);
}

namespace {
platform::Dialog* gMainWindowDialog = nullptr;
}

platform::Dialog* mainWindowHandle() {
    return gMainWindowDialog;
}

void setMainWindowHandle(platform::Dialog* dialog) {
    gMainWindowDialog = dialog;
}
