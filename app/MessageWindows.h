#pragma once
// The message and notification windows as the application reaches them. The window layer implements
// them with real windows; TerminalWindows (TerminalWindows.h) writes them to the standard streams where
// there is no display; MessagesToldTwice (MessagesToldTwice.h) does both, for a start with files on a
// display.
#include <cstdint>
#include <functional>
#include <string>

// The buttons of the message window, as showMessage answers them.
namespace messagebutton {
constexpr std::int16_t kFirst = 6203;   // "OK", or "Yes"
constexpr std::int16_t kSecond = 6204;  // "Cancel", or "No"
constexpr std::int16_t kThird = 6205;
}  // namespace messagebutton

// The button sets of the message window (flags).
namespace messageflags {
constexpr std::uint32_t kStopOk = 1;          // a failure: OK only
constexpr std::uint32_t kInformationOk = 2;   // a notice: OK only
constexpr std::uint32_t kSecondButton = 0x8;  // the message asks: it has a second button
constexpr std::uint32_t kYesNo = 42;          // a question: "Yes" and "No"
}  // namespace messageflags

// How a batch went, as the summary's icon tells it.
enum class BatchResult { allConverted, someFailed, noneConverted };

// The summary of a batch, or the message that names its files: the opening paragraphs and the named
// files under their headings, which a window shows in a list that scrolls, every file named; and the
// whole text where there is no window (a terminal), whose lists name at most ten files each.
struct BatchSummaryText {
    std::u16string opening;
    std::u16string fileList;  // empty when no file is named
    std::u16string terminalText;
    BatchResult result = BatchResult::allConverted;
    std::int16_t showFilesButton = 0;

    const std::u16string& whole() const { return terminalText; }
};

class MessageWindows {
public:
    MessageWindows() = default;
    MessageWindows(const MessageWindows&) = delete;
    MessageWindows& operator=(const MessageWindows&) = delete;

    // Shows the text, with the detail line below it when one is given, and waits for a button. Answers
    // the pressed button's id, or 0 when the window was closed without one (which every caller takes as
    // No or Cancel).
    virtual std::int16_t showMessage(const char16_t* text, const char16_t* detail, std::uint32_t flags) = 0;
    // Shows the summary of a batch or the fallback-folder notice; with showFilesButton 1 the window
    // offers to open the converted-files folder.
    virtual void showNotification(const char16_t* text, std::int16_t showFilesButton) = 0;
    // Shows a batch's summary; where there is no screen to fit, as the whole text.
    virtual void showBatchSummary(const BatchSummaryText& summary) {
        showNotification(summary.whole().c_str(), summary.showFilesButton);
    }
    // Shows the message that names a batch's failed and warned files where no summary is asked for;
    // where there is no screen to fit, as the whole text.
    virtual void showNamedFilesMessage(const BatchSummaryText& message) {
        showMessage(message.whole().c_str(), nullptr,
                    message.result == BatchResult::noneConverted ? messageflags::kStopOk : messageflags::kInformationOk);
    }

protected:
    ~MessageWindows() = default;
};
