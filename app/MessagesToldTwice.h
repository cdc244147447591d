#pragma once
// A start with files on a display, from a terminal or a script: its windows show, and what they say is
// told on the standard streams too, as a start without a display tells it (failures and messages on
// standard error, the summary and notices on standard output). A person at the windows reads them there;
// a person at the terminal, or a script that reads the streams, finds the same words where a run without
// a display leaves them. The stream comes first, since the window then waits for its button.
#include "app/MessageWindows.h"

class MessagesToldTwice : public MessageWindows {
public:
    MessagesToldTwice(MessageWindows& windows, MessageWindows& streams) : windows(windows), streams(streams) {}

    std::int16_t showMessage(const char16_t* text, const char16_t* detail, std::uint32_t flags) override;
    void showNotification(const char16_t* text, std::int16_t showFilesButton) override;
    void showBatchSummary(const BatchSummaryText& summary) override;
    void showNamedFilesMessage(const BatchSummaryText& message) override;

private:
    MessageWindows& windows;
    MessageWindows& streams;
};
