#include "app/conversion/NotOpenedNotice.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/FailureReport.h"
#include "foundation/text/ShownAddress.h"
#include "platform/files/FileName.h"
#include "platform/shell/Launcher.h"

namespace {
constexpr std::uint16_t kNotOpenedMessage = 30683;  // "The desktop has nothing to open '%h' with."
}

void NotOpenedNotice::service() {
    const platform::WindowSystem* system = platform::windowSystem();
    if (system != nullptr && system->modalDialogOpen()) return;
    std::vector<std::string> items = platform::takeItemsNotOpened();
    // The same item tried again before the first try ended is told once.
    std::vector<std::string> told;
    for (const std::string& item : items) {
        if (std::find(told.begin(), told.end(), item) != told.end()) continue;
        told.push_back(item);
        const std::u16string name = platform::fileNameFromBytes(shownAddress(item));
        reportFailureResource(nullptr, kNotOpenedMessage, messageflags::kStopOk, name.c_str());
    }
}
