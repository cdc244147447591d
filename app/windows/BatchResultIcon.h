#pragma once
// The icon a window that ends a batch shows: information when every file converted cleanly, a warning
// when some failed or converted with a warning, the stop sign when none converted.
#include "app/MessageWindows.h"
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
