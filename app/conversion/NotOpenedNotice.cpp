#include "app/conversion/NotOpenedNotice.h"

#include <algorithm>
#include <utility>

#include "app/FailureReport.h"
#include "app/MessageWindows.h"
#include "foundation/text/ShownAddress.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/shell/DesktopAssociations.h"

namespace {
constexpr std::uint16_t kApplicationFailed = 30728;       // "'%h' could not be opened: the application %u ended with an error"
constexpr std::uint16_t kUnnamedApplicationFailed = 30729;  // "... the application that opens it ended with an error"
constexpr std::uint16_t kNoApplicationForType = 30730;    // "'%h' could not be opened: no application opens %u files"
constexpr std::uint16_t kNoApplication = 30731;           // "'%h' could not be opened: no application opens it"
constexpr std::uint16_t kItemsNotOpened = 30732;          // "%d items could not be opened:"

// The extension of the item's last name, without its dot; empty for a folder, an address without a
// file name or a name without one.
std::string extensionOf(std::string item) {
    // An address's query and anchor are no part of its name.
    if (item.find("://") != std::string::npos) item = item.substr(0, item.find_first_of("?#"));
    const std::size_t slash = item.find_last_of('/');
    const std::size_t dot = item.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot + 1 == item.size()) return {};
    return item.substr(dot + 1);
}

// The name the desktop gives the application that opens files with the extension; empty when it has none.
std::u16string applicationNameFor(const std::string& extension) {
    platform::DesktopApplication application;
    if (extension.empty() || platform::applicationForExtension(extension, application) != 0) return {};
    const std::string& name = !application.name.empty() ? application.name : application.executable;
    return platform::fileNameFromBytes(name);
}
}  // namespace

std::u16string notOpenedSentence(const platform::ItemNotOpened& item) {
    const std::u16string name = platform::fileNameFromBytes(shownAddress(item.item));
    const std::string extension = extensionOf(item.item);
    if (item.reason == platform::NotOpenedReason::noApplication) {
        if (extension.empty()) return formatUniResourceToString(kNoApplication, name.c_str());
        std::u16string type = u".";
        type += platform::fileNameFromBytes(extension);
        return formatUniResourceToString(kNoApplicationForType, name.c_str(), type.c_str());
    }
    const std::u16string application = applicationNameFor(extension);
    if (application.empty()) return formatUniResourceToString(kUnnamedApplicationFailed, name.c_str());
    return formatUniResourceToString(kApplicationFailed, name.c_str(), application.c_str());
}

NotOpenedNotice::NotOpenedNotice(std::function<bool()> waitWhile) : waitWhile(std::move(waitWhile)) {}

void NotOpenedNotice::service() {
    gather();
    if (gathered.empty()) return;
    const platform::WindowSystem* system = platform::windowSystem();
    if (system != nullptr && system->modalDialogOpen()) return;
    if ((waitWhile && waitWhile()) || platform::openersStarting()) return;
    tell();
}

// The same item tried again before the first try ended is told once.
void NotOpenedNotice::gather() {
    for (platform::ItemNotOpened& item : platform::takeItemsNotOpened()) {
        const bool known = std::ranges::any_of(gathered, [&](const auto& each) { return each.item == item.item; });
        if (!known) gathered.push_back(std::move(item));
    }
}

// One item in a message of its own; several in one message that lists them, one line each.
void NotOpenedNotice::tell() {
    const std::vector<platform::ItemNotOpened> items = std::exchange(gathered, {});
    MessageWindows* windows = reportWindows();
    if (windows == nullptr) return;
    if (items.size() == 1) {
        const std::u16string text = notOpenedSentence(items.front()) + u".";
        windows->showMessage(text.c_str(), nullptr, messageflags::kStopOk);
        return;
    }
    BatchSummaryText message;
    message.opening = formatUniResourceToString(kItemsNotOpened, static_cast<std::int32_t>(items.size()));
    for (const platform::ItemNotOpened& item : items) {
        if (!message.fileList.empty()) message.fileList += u'\n';
        message.fileList += notOpenedSentence(item);
    }
    message.terminalText = message.opening + u'\n' + message.fileList;
    message.result = BatchResult::noneConverted;
    windows->showNamedFilesMessage(message);
}
