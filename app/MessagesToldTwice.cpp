#include "app/MessagesToldTwice.h"

std::int16_t MessagesToldTwice::showMessage(const char16_t* text, const char16_t* detail, std::uint32_t flags) {
    streams.showMessage(text, detail, flags);
    return windows.showMessage(text, detail, flags);
}

void MessagesToldTwice::showNotification(const char16_t* text, std::int16_t showFilesButton) {
    streams.showNotification(text, showFilesButton);
    windows.showNotification(text, showFilesButton);
}

void MessagesToldTwice::showBatchSummary(const BatchSummaryText& summary) {
    streams.showBatchSummary(summary);
    windows.showBatchSummary(summary);
}

void MessagesToldTwice::showNamedFilesMessage(const BatchSummaryText& message) {
    streams.showNamedFilesMessage(message);
    windows.showNamedFilesMessage(message);
}
