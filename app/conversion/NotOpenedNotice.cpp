#include "app/conversion/NotOpenedNotice.h"

#include <algorithm>
#include <utility>

#include "app/FailureReport.h"
#include "app/MessageWindows.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/ShownAddress.h"
#include "foundation/text/TextFormat.h"
#include "platform/files/FileName.h"
#include "platform/shell/DesktopAssociations.h"
#include "resources/UIStringIds.h"

namespace {
// Converted files not opened for want of an application, by type and family, until told: how many
// files, and from how many documents or workbooks (a workbook gives a file for each sheet).
struct TypeWithoutApplication {
    std::string extension;
    std::uint16_t familyNameId = 0;
    std::int32_t originals = 0;
    std::int32_t files = 0;
};

std::vector<TypeWithoutApplication>& typesWithoutApplication() {
    static std::vector<TypeWithoutApplication> types;
    return types;
}

// The windows that tell their own openings, innermost last.
std::vector<OpeningsToldInWindow*>& windowsTellingOpenings() {
    static std::vector<OpeningsToldInWindow*> windows;
    return windows;
}

// Failed openings no window claimed, for the program's notice.
std::vector<platform::ItemNotOpened>& unclaimedItemsNotOpened() {
    static std::vector<platform::ItemNotOpened> items;
    return items;
}

// Hands every failed opening to the window that made it, or keeps it for the program's notice.
void routeItemsNotOpened() {
    for (platform::ItemNotOpened& item : platform::takeItemsNotOpened()) {
        auto& windows = windowsTellingOpenings();
        const auto claimer = std::find_if(windows.rbegin(), windows.rend(),
                                          [&](const OpeningsToldInWindow* window) { return window->claims(item.item); });
        if (claimer != windows.rend()) {
            (*claimer)->take(std::move(item));
        } else {
            unclaimedItemsNotOpened().push_back(std::move(item));
        }
    }
}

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
        if (extension.empty()) return formatUniResourceToString(uistring::kNoApplicationForItem, name.c_str());
        std::u16string type = u".";
        type += platform::fileNameFromBytes(extension);
        return formatUniResourceToString(uistring::kNoApplicationForType, name.c_str(), type.c_str());
    }
    const std::u16string application = applicationNameFor(extension);
    if (application.empty()) return formatUniResourceToString(uistring::kUnnamedOpeningApplicationFailed, name.c_str());
    return formatUniResourceToString(uistring::kOpeningApplicationFailed, name.c_str(), application.c_str());
}

// A file for each original is told as so many converted files; more files than originals come from
// workbooks of several sheets, and are told with the workbooks they came from.
std::u16string noApplicationForTypeSentence(const std::string& extension, std::uint16_t familyNameId,
                                            std::int32_t originals, std::int32_t files) {
    std::u16string type = u".";
    type += platform::fileNameFromBytes(extension);
    char16_t family[kLoadStringSize];
    loadUniText(family, familyNameId);
    if (files <= originals) {
        if (originals == 1)
            return formatUniResourceToString(uistring::kOneFileWithoutApplication, type.c_str(), family, type.c_str());
        return formatUniResourceToString(uistring::kFilesWithoutApplication, originals, type.c_str(), family,
                                         type.c_str());
    }
    const std::u16string advice =
        formatUniResourceToString(uistring::kNoApplicationAdvice, type.c_str(), family, type.c_str());
    if (originals == 1)
        return formatUniResourceToString(uistring::kSheetsOfOneWorkbookWithoutApplication, files, advice.c_str());
    return formatUniResourceToString(uistring::kSheetsOfWorkbooksWithoutApplication, files, originals, advice.c_str());
}

void noteNoApplicationForType(const std::string& extension, std::uint16_t familyNameId, std::int32_t files) {
    if (files <= 0) return;
    auto& types = typesWithoutApplication();
    const auto known = std::ranges::find_if(types, [&](const TypeWithoutApplication& type) {
        return type.extension == extension && type.familyNameId == familyNameId;
    });
    if (known != types.end()) {
        ++known->originals;
        known->files += files;
    } else {
        types.push_back(TypeWithoutApplication{extension, familyNameId, 1, files});
    }
}

NotOpenedNotice::NotOpenedNotice(std::function<bool()> waitWhile) : waitWhile(std::move(waitWhile)) {}

void NotOpenedNotice::service() {
    gather();
    if (gathered.empty() && typesWithoutApplication().empty()) return;
    const platform::WindowSystem* system = platform::windowSystem();
    if (system != nullptr && system->modalDialogOpen()) return;
    if ((waitWhile && waitWhile()) || platform::openersStarting()) return;
    tell();
}

// The same item tried again before the first try ended is told once.
void NotOpenedNotice::gather() {
    routeItemsNotOpened();
    for (platform::ItemNotOpened& item : std::exchange(unclaimedItemsNotOpened(), {})) {
        const bool known = std::ranges::any_of(gathered, [&](const auto& each) { return each.item == item.item; });
        if (!known) gathered.push_back(std::move(item));
    }
}

// One item in a message of its own; several in one message that lists them, one line each.
void NotOpenedNotice::tell() {
    const std::vector<platform::ItemNotOpened> items = std::exchange(gathered, {});
    const std::vector<TypeWithoutApplication> types = std::exchange(typesWithoutApplication(), {});
    MessageWindows* windows = reportWindows();
    if (windows == nullptr) return;
    if (!types.empty()) {
        std::u16string text;
        for (const TypeWithoutApplication& type : types) {
            if (!text.empty()) text += u"\n\n";
            text += noApplicationForTypeSentence(type.extension, type.familyNameId, type.originals, type.files);
        }
        windows->showMessage(text.c_str(), nullptr, messageflags::kInformationOk);
    }
    if (items.empty()) return;
    if (items.size() == 1) {
        const std::u16string text = notOpenedSentence(items.front()) + u".";
        windows->showMessage(text.c_str(), nullptr, messageflags::kStopOk);
        return;
    }
    BatchSummaryText message;
    message.opening = formatUniResourceToString(uistring::kItemsNotOpened, static_cast<std::int32_t>(items.size()));
    for (const platform::ItemNotOpened& item : items) {
        if (!message.fileList.empty()) message.fileList += u'\n';
        message.fileList += notOpenedSentence(item);
    }
    message.terminalText = message.opening + u'\n' + message.fileList;
    message.result = BatchResult::noneConverted;
    windows->showNamedFilesMessage(message);
}

OpeningsToldInWindow::OpeningsToldInWindow() {
    windowsTellingOpenings().push_back(this);
    if (platform::WindowSystem* system = platform::windowSystem()) system->addPoller(this);
}

// What is still to tell when the window closes is told by the program's notice, after it.
OpeningsToldInWindow::~OpeningsToldInWindow() {
    if (platform::WindowSystem* system = platform::windowSystem()) system->removePoller(this);
    std::erase(windowsTellingOpenings(), this);
    for (platform::ItemNotOpened& item : pending) unclaimedItemsNotOpened().push_back(std::move(item));
}

void OpeningsToldInWindow::opened(const std::string& item) {
    if (!claims(item)) openedItems.push_back(item);
}

bool OpeningsToldInWindow::claims(const std::string& item) const {
    return std::ranges::find(openedItems, item) != openedItems.end();
}

void OpeningsToldInWindow::take(platform::ItemNotOpened item) {
    const bool known = std::ranges::any_of(pending, [&](const auto& each) { return each.item == item.item; });
    if (!known) pending.push_back(std::move(item));
}

// Told one by one, each as soon as it is known: the person is looking at the window that opened it.
void OpeningsToldInWindow::service() {
    routeItemsNotOpened();
    MessageWindows* windows = reportWindows();
    while (!pending.empty() && windows != nullptr) {
        const platform::ItemNotOpened item = pending.front();
        pending.erase(pending.begin());
        const std::u16string text = notOpenedSentence(item) + u".";
        windows->showMessage(text.c_str(), nullptr, messageflags::kStopOk);
    }
}
