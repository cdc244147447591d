#pragma once
// The icon a window that ends a batch shows: information when every file converted cleanly, a warning
// when some failed or converted with a warning, the stop sign when none converted.
#include <cstdint>

#include "app/MessageWindows.h"
#include "app/windows/CWindow.h"
#include "platform/windows/WindowSystem.h"

inline platform::IconName batchResultIcon(BatchResult result) {
    switch (result) {
    case BatchResult::allConverted:
        return platform::IconName::information;
    case BatchResult::someFailed:
        return platform::IconName::warning;
    case BatchResult::noneConverted:
        break;
    }
    return platform::IconName::stop;
}

// Shows the result's icon in the window's icon control, where its layout has one.
inline void showBatchResultIcon(CWindow& window, std::uint16_t iconId, BatchResult result) {
    if (window.getItem(iconId)) platform::windowSystem()->setItemIcon(window.dialogHandle(), iconId, batchResultIcon(result));
}
