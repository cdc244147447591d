#include "app/CommandLineQuiet.h"

std::int16_t QuietMessages::showMessage(const char16_t* text, const char16_t* detail, std::uint32_t flags) {
    if (flags == messageflags::kInformationOk) return 0;
    return told.showMessage(text, detail, flags);
}

// The message that names a batch's failed and warned files, where no summary is asked for: each failed
// file was told already as it failed; a batch with no failure has nothing to tell.
void QuietMessages::showNamedFilesMessage(const BatchSummaryText& message) {
    if (message.result == BatchResult::allConverted) return;
    told.showNamedFilesMessage(message);
}
