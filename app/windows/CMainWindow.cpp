#include "app/windows/CMainWindow.h"

#include <algorithm>
#include <iterator>
#include <new>
#include <string_view>
#include <utility>
#include <vector>

#include "app/FailureReport.h"
#include "app/UntakenPath.h"
#include "app/MessageWindows.h"
#include "app/conversion/ConversionLauncher.h"
#include "app/settings/InterfaceLanguage.h"
#include "app/settings/PreferencesFile.h"
#include "app/settings/ProgramFolders.h"
#include "app/settings/RecentFilesFile.h"
#include "app/windows/ClosingAfterBatch.h"
#include "app/windows/DesktopOpening.h"
#include "app/windows/MenuPathText.h"
#include "app/windows/ProblemsSection.h"
#include "engine/ProgramPreferences.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/Paths.h"
#include "foundation/files/RecordFolder.h"
#include "foundation/files/ShellServices.h"
#include "foundation/language/CMUI.h"
#include "foundation/language/UIStrings.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/HeldFolders.h"
#include "platform/files/ItemExistence.h"
#include "resources/UIStringIds.h"

CMainWindow* theMainWindow = nullptr;

namespace {
constexpr std::int16_t kFileNotFound = 2;
// The extensions of the documents the Help folder offers in the Help menu.
constexpr std::u16string_view kHelpExtensions[] = {u".html", u".pdf"};

struct LanguageItem {
    std::uint16_t command;
    std::int16_t choice;
};
constexpr LanguageItem kLanguages[] = {{mainwindow::kDefaultLanguage, 0},
                                       {mainwindow::kEnglish, kEnglishLanguageChoice},
                                       {mainwindow::kFrench, 12},
                                       {mainwindow::kGerman, 7},
                                       {mainwindow::kJapanese, 17}};

// True when a language besides English ships: only then is there a language to choose.
bool otherLanguageShips() {
    return std::ranges::any_of(kLanguages, [](const LanguageItem& language) {
        return language.choice != 0 && language.choice != kEnglishLanguageChoice && languageShips(language.choice);
    });
}

std::u16string fullPath(const FileSpec& file) {
    return std::u16string(file.folder.view()) + std::u16string(file.name.view());
}

bool isEditingCommand(std::uint16_t command) {
    return std::ranges::find(mainwindow::kEditingCommands, command) != std::end(mainwindow::kEditingCommands);
}

// The menu commands a batch greys and its end enables again: everything that could start another batch;
// the editing commands stay as they are, greyed. Exit stays: the program ends once the batch has ended.
bool greyedDuringBatch(std::uint16_t command) {
    return !isEditingCommand(command) && command != mainwindow::kAbout && command != mainwindow::kQuestions &&
           command != mainwindow::kExit &&
           !(command >= mainwindow::kFirstHelpDocument && command <= mainwindow::kLastHelpDocument);
}
}  // namespace

CMainWindow::CMainWindow(ConversionLauncher& launcher, MainWindowActions actions, std::int16_t diagnosticMode)
    : CWindow("MainWindow", nullptr), launcher(launcher), actions(std::move(actions)), diagnosticMode(diagnosticMode) {
    recentFiles.reset(new (std::nothrow) CTypeArray);
    if (recentFiles == nullptr) {
        system()->destroyDialog(dialog);
        throwIfNull(nullptr, __LINE__, unit::kMainWindow);
    }
    init();
    buildHelpMenu();
    refreshRecentList();
    theMainWindow = this;
    setMainWindowHandle(dialog);
    launcher.setRecentFiles(this);
}

CMainWindow::~CMainWindow() {
    launcher.setRecentFiles(nullptr);
    storePlacement();
    if (diagnosticMode == 1) saveRecentList();
    if (theMainWindow == this) theMainWindow = nullptr;
    setMainWindowHandle(nullptr);
    if (system() != nullptr) system()->destroyDialog(dialog);
}

std::int32_t CMainWindow::init() {
    namespace id = mainwindow;
    if (diagnosticMode == 1) loadRecentList();
    setCheck(id::kDumpParamBlocks, gPreferences.dumpParamBlocks);
    setCheck(id::kShowIntermediateXml, gPreferences.showIntermediateXml);
    setCheck(id::kShowFinalDocument, gPreferences.showFinalDocument);
    enableRecentButtons(false);
    for (const std::uint16_t editing : id::kEditingCommands) system()->enableMenuItem(dialog, editing, false);
    if (diagnosticMode == 1) resizeForDiagnosticMode();
    // The diagnostic mode offers the languages that ship; with English alone there is nothing to choose.
    if (diagnosticMode == 1 && otherLanguageShips()) {
        offerShippedLanguages();
        markLanguage();
    } else {
        system()->removeMenu(dialog, id::kLanguageMenu);
    }
    setItemPicture(id::kPicture, makePascal(u"main.png"), demoImagesFolder());
    centrePicture();
    center();
    restorePlacement();
    show(1);
    return 0;
}

// The picture takes the size of its bitmap: it is centred over the hint, in the space above it, so it
// stands in the middle of the window (of its drop area, in the wider diagnostic mode).
void CMainWindow::centrePicture() {
    const platform::PixelRect picture = system()->itemRect(dialog, mainwindow::kPicture);
    const platform::PixelRect hint = system()->itemRect(dialog, mainwindow::kHint);
    const std::int32_t left = hint.left + (hint.width() - picture.width()) / 2;
    const std::int32_t top = std::max(0, (hint.top - picture.height()) / 2);
    system()->setItemRect(dialog, mainwindow::kPicture, {left, top, left + picture.width(), top + picture.height()});
}

void CMainWindow::resizeForDiagnosticMode() {
    const platform::PixelRect group = system()->itemRect(dialog, mainwindow::kRecentGroup);
    system()->setClientSize(dialog, group.right + 10, group.bottom + 10);
}

// The items of languages whose files are not there go; the separator after "Default Language" stays.
void CMainWindow::offerShippedLanguages() {
    for (const LanguageItem& language : kLanguages) {
        if (languageShips(language.choice)) continue;
        const std::vector<platform::MenuItemTemplate> items = system()->menuBar(dialog).at(mainwindow::kLanguageMenu).items;
        const auto found = std::ranges::find(items, language.command, &platform::MenuItemTemplate::id);
        if (found != items.end())
            system()->removeMenuItem(dialog, mainwindow::kLanguageMenu, static_cast<std::size_t>(found - items.begin()));
    }
}

// The saved choice is ticked where its language ships; otherwise English, the language in force.
void CMainWindow::markLanguage() {
    const std::int16_t choice = shippedLanguageChoice(readLanguageFile());
    std::uint16_t marked = mainwindow::kDefaultLanguage;
    for (const LanguageItem& language : kLanguages) {
        if (language.choice == choice) marked = language.command;
    }
    for (const LanguageItem& language : kLanguages) system()->checkMenuItem(dialog, language.command, language.command == marked);
}

// The rectangle saved in the other mode belongs to the other window size. A saved place is taken only
// where the window, at its size now, fits whole in the work area of the screen it is on now: one saved
// on another screen or at another scale keeps the window centred, and the next save replaces it.
void CMainWindow::restorePlacement() {
    if (gPreferences.placementSaved != 1 || gPreferences.diagnosticCopy != diagnosticMode) return;
    const platform::PixelRect area = system()->workArea(dialog);
    const platform::PixelRect window = system()->windowRect(dialog);
    const std::int32_t left = gPreferences.windowLeft;
    const std::int32_t top = gPreferences.windowTop;
    if (left < area.left || top < area.top || left + window.width() > area.right ||
        top + window.height() > area.bottom) {
        return;
    }
    system()->moveDialog(dialog, left, top);
}

void CMainWindow::storePlacement() {
    // A place on no real screen is no place to come back to, and no change of the preferences.
    if (system() == nullptr || !system()->placesWindowsOnAScreen()) return;
    const platform::PixelRect rect = system()->windowRect(dialog);
    gPreferences.placementSaved = 1;
    gPreferences.windowTop = static_cast<std::int16_t>(rect.top);
    gPreferences.windowLeft = static_cast<std::int16_t>(rect.left);
    gPreferences.windowHeight = static_cast<std::int16_t>(rect.height());
    gPreferences.windowWidth = static_cast<std::int16_t>(rect.width());
    gPreferences.diagnosticCopy = diagnosticMode;
}

std::int32_t CMainWindow::initMenu(CommandEvent&) {
    return kNotHandled;
}

std::int32_t CMainWindow::handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    namespace msg = platform::windowmessage;
    switch (message) {
    case msg::kClose:
        quitNowOrAfterBatch();
        return 0;
    case msg::kCommand:
        return command(makeCommandEvent(static_cast<std::int32_t>(wParam), 0, 0));
    case msg::kInitMenu:
        initMenu(makeCommandEvent(0, static_cast<std::int32_t>(wParam), 0));
        return 0;
    case msg::kDropFiles: {
        const auto* paths = reinterpret_cast<const platform::DroppedPaths*>(lParam);
        if (paths != nullptr) convertDroppedPaths(*paths);
        return 1;
    }
    default:
        return 0;
    }
}

std::int32_t CMainWindow::command(CommandEvent& event) {
    namespace id = mainwindow;
    const auto commandId = static_cast<std::uint16_t>(event.commandWord & 0xFFFF);
    const auto code = static_cast<std::uint16_t>((event.commandWord >> 16) & 0xFFFF);
    FileSpec* selected = nullptr;
    switch (commandId) {
    case id::kDumpParamBlocks:
        gPreferences.dumpParamBlocks = static_cast<std::int16_t>(getCheck(commandId));
        break;
    case id::kShowIntermediateXml:
        gPreferences.showIntermediateXml = static_cast<std::int16_t>(getCheck(commandId));
        break;
    case id::kShowFinalDocument:
        gPreferences.showFinalDocument = static_cast<std::int16_t>(getCheck(commandId));
        break;
    case id::kRecentList:
        enableRecentButtons(getSelectedRecent(&selected) >= 0);
        if (code == platform::kListDoubleClicked && selected != nullptr) convertRecentFile(*selected);
        break;
    case id::kConvert:
        if (getSelectedRecent(&selected) >= 0) convertRecentFile(*selected);
        break;
    case id::kReveal:
        if (getSelectedRecent(&selected) >= 0) openOrTell(std::u16string(selected->folder.view()));
        break;
    case id::kRemove:
        if (getSelectedRecent(&selected) >= 0) {
            const FileSpec entry = *selected;
            removeRecentFile(entry);
            refreshRecentList();
            enableRecentButtons(false);
        }
        break;
    case id::kGuidedTour:
        if (actions.runGuidedTour) actions.runGuidedTour();
        break;
    case id::kOpen:
        runBatch([&] { launcher.convertOneFile(nullptr); });
        break;
    case id::kOpenFolder:
        runBatch([&] { launcher.convertChosenFolder(); });
        break;
    case id::kOpenWithSettings:
        convertWithOtherSettings();
        break;
    case id::kTestPicture:
        if (actions.testPicture) actions.testPicture();
        break;
    case id::kExit:
        quitNowOrAfterBatch();
        break;
    case id::kPreferences:
        if (actions.showPreferences) actions.showPreferences();
        break;
    case id::kQuestions:
        openProblemsSection();
        break;
    case id::kAbout:
        if (actions.showAbout) actions.showAbout();
        break;
    case id::kPicture:
        break;
    default:
        if (commandId >= id::kDefaultLanguage && commandId <= id::kJapanese) {
            for (const LanguageItem& language : kLanguages) {
                if (language.command == commandId && languageShips(language.choice)) chooseLanguage(language.choice);
            }
        } else if (commandId >= id::kFirstHelpDocument && commandId <= id::kLastHelpDocument) {
            openHelpDocument(commandId);
        } else if (commandId >= id::kFirstRecentCommand && commandId < id::kFirstRecentCommand + id::kMaxRecentFiles) {
            if (FileSpec* entry = findRecentById(static_cast<std::int32_t>(kFirstFileId) + commandId - id::kFirstRecentCommand)) {
                const FileSpec file = *entry;
                convertRecentFile(file);
            }
        }
        break;
    }
    return 0;
}

void CMainWindow::chooseLanguage(std::int16_t choice) {
    if (launcher.busy()) return;
    writeLanguageFile(choice);
    if (actions.changeLanguage) actions.changeLanguage(choice);
    reportFailureResource(nullptr, uistring::kRestartForLanguage, messageflags::kInformationOk);
    actions.quit();
}

// Closing the window, or Exit, during a batch is heard: the program ends once the batch has ended, and
// the progress window says so meanwhile.
void CMainWindow::quitNowOrAfterBatch() {
    if (launcher.busy()) {
        closeAfterBatch();
        return;
    }
    actions.quit();
}

void CMainWindow::runBatch(const std::function<void()>& batch, bool followFile) {
    if (launcher.busy()) {
        // Asked from inside a batch (the progress window lets messages through): the launcher queues
        // what is dropped; other commands wait for the batch to end.
        batch();
        return;
    }
    if (followFile) followPreferencesFile();
    setMenusEnabled(false);
    batch();
    setMenusEnabled(true);
    refreshRecentList();
    if (closingAfterBatch()) {
        forgetCloseAfterBatch();
        actions.quit();
    }
}

void CMainWindow::setMenusEnabled(bool enable) {
    if (system() == nullptr) return;
    for (const platform::MenuTemplate& menu : system()->menuBar(dialog)) {
        for (const platform::MenuItemTemplate& item : menu.items) {
            if (item.id != 0 && greyedDuringBatch(item.id)) system()->enableMenuItem(dialog, item.id, enable);
        }
    }
    // Help documents that have gone since the menu was built stay greyed.
    for (const auto& [command, path] : helpDocuments) {
        if (!platform::itemExists(platform::NativePath::fromWide(path))) system()->enableMenuItem(dialog, command, false);
    }
    for (const std::uint16_t button : {mainwindow::kConvert, mainwindow::kReveal, mainwindow::kRemove}) {
        if (!enable) enableItem(button, 0);
    }
    if (enable) enableRecentButtons(getSelectedRecent(nullptr) >= 0);
}

// The settings chosen with "This time only" hold for this conversion; the user's own come back after it.
void CMainWindow::convertWithOtherSettings() {
    if (launcher.busy() || !actions.showPreferencesForOneConversion) return;
    // The file is taken in first: the copy put back after the conversion must not undo another run's save.
    followPreferencesFile();
    const auto saved = std::make_unique<Preferences>();
    copyPreferences(*saved, gPreferences);
    std::int16_t once = 0;
    if (actions.showPreferencesForOneConversion(&once)) runBatch([&] { launcher.convertOneFile(nullptr); }, false);
    if (once == 1) copyPreferences(gPreferences, *saved);
}

void CMainWindow::followPreferencesFile() {
    if (!::followPreferencesFile(gPreferences)) return;
    setCheck(mainwindow::kDumpParamBlocks, gPreferences.dumpParamBlocks);
    setCheck(mainwindow::kShowIntermediateXml, gPreferences.showIntermediateXml);
    setCheck(mainwindow::kShowFinalDocument, gPreferences.showFinalDocument);
}

void CMainWindow::dropHandedOverFiles(HandedOverDrop drop) {
    if (system() == nullptr) return;
    const platform::DroppedPaths paths = drop.paths;
    handedOverDrops.push_back(std::move(drop));
    system()->postDrop(dialog, paths);
}

void CMainWindow::convertDroppedPaths(const platform::DroppedPaths& paths) {
    HandedOverDrop handedOver;
    const auto posted = std::find_if(handedOverDrops.begin(), handedOverDrops.end(),
                                     [&paths](const HandedOverDrop& drop) { return drop.paths == paths; });
    if (posted != handedOverDrops.end()) {
        handedOver = std::move(*posted);
        handedOverDrops.erase(posted);
    }
    // Folders too deep for the file record are held by descriptor until the batch has told its end.
    const platform::HeldFolderScope heldFolders;
    CTypeArray items;
    CTypeArray wordResults;
    CTypeArray sheetResults;
    std::map<std::u16string, std::u16string> givenNames;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const std::string& path = paths[i];
        FileSpec item;
        std::int16_t code = makeFileSpecFromPath(item, platform::fileNameFromBytes(path).c_str());
        if (code == result::kSuccess) code = failureCode([&] { items.addFileSpec(item); });
        if (code != result::kSuccess) {
            // A path too long for a file name is refused whole, never cut.
            reportUntakenPath(path, code);
        } else if (i < handedOver.givenNames.size() && !handedOver.givenNames[i].empty()) {
            failureCode([&] { givenNames[fileSpecPath(item)] = handedOver.givenNames[i]; });
        }
    }
    if (items.getCount() == 0) {
        if (handedOver.started) handedOver.started();
        return;
    }
    runBatch([&] { launcher.convertJob(&items, &wordResults, &sheetResults, &givenNames, nullptr, handedOver.started); });
}

void CMainWindow::convertRecentFile(const FileSpec& file) {
    if (const std::u16string path = fullPath(file); !platform::itemExists(platform::NativePath::fromWide(path))) {
        removeRecentFile(file);
        refreshRecentList();
        enableRecentButtons(false);
        reportFailureResource(nullptr, uistring::kRecentFileGone, messageflags::kStopOk, path.c_str());
        return;
    }
    runBatch([&] { launcher.convertOneFile(&file); });
}

void CMainWindow::noteConvertedFile(const FileSpec& file) {
    // The list outlives the batch, and with it a folder held by descriptor: it keeps the folder's own
    // path, and a file whose folder is too long for the record is not listed.
    FileSpec entry = file;
    const std::u16string folder = toldPath(std::u16string(file.folder.view()));
    if (!fitsInPascal(static_cast<std::int32_t>(folder.size()))) return;
    entry.folder = makePascal(folder);
    if (const std::int32_t listed = indexOfRecentFile(entry); listed != 0) {
        // Collected again, the file is the newest once more; moving it in the order needs no memory.
        failureCode([&] { arrivals.arrived(fileIdOf(*recentFileAt(listed))); });
        return;
    }
    if (recentFiles->getCount() >= mainwindow::kMaxRecentFiles) forgetOldestRecentFile();
    const std::uint32_t id = nextFreeRecentId();
    // Every listed entry keeps a menu command of its own; with the oldest entry gone a free one is there.
    if (id < kFirstFileId || id - kFirstFileId >= static_cast<std::uint32_t>(mainwindow::kMaxRecentFiles)) return;
    setFileId(entry, id);
    failureCode([&] { addRecentFile(entry); });
}

void CMainWindow::forgetOldestRecentFile() {
    if (const FileSpec* oldest = findRecentById(static_cast<std::int32_t>(arrivals.oldest()))) {
        const FileSpec entry = *oldest;
        removeRecentFile(entry);
    }
}

void CMainWindow::buildHelpMenu() {
    if (system() == nullptr) return;
    const PascalWString folder = appSubFolder(uistring::kHelpFolder);
    platform::FolderListing* listing = nullptr;
    if (platform::openFolderListing(platform::NativePath::fromWide(folder.view()), listing) != result::kSuccess) return;
    const std::size_t itemCount = system()->menuBar(dialog).at(mainwindow::kHelpMenu).items.size();
    std::size_t position = itemCount > 0 ? itemCount - 1 : 0;
    std::uint16_t next = mainwindow::kFirstHelpDocument;
    std::u16string name;
    while (next <= mainwindow::kLastHelpDocument && listing->nextWide(name)) {
        if (isProblemsPage(name)) continue;  // "Questions or Problems?" opens it
        for (const std::u16string_view extension : kHelpExtensions) {
            const std::size_t found = name.find(extension);
            if (found == std::u16string::npos || found == 0) continue;
            system()->insertMenuItem(dialog, mainwindow::kHelpMenu, position++, {next, utf16ToUtf8String(name.substr(0, found))});
            helpDocuments[next] = std::u16string(folder.view()) + name;
            ++next;
            break;
        }
    }
    platform::closeFolderListing(listing);
    if (next != mainwindow::kFirstHelpDocument) system()->insertMenuItem(dialog, mainwindow::kHelpMenu, position, {});
}

// The page on problems; a page that has gone is said as for a help document, and one the desktop has no
// opener for is named, as a failed opening is named later (NotOpenedNotice.h).
void CMainWindow::openProblemsSection() {
    const std::u16string page = problemsPagePath();
    if (page.empty()) {
        CFail failure(kFileNotFound, __LINE__, unit::kMainWindow);
        reportFailureResource(&failure, uistring::kCommandFailed, messageflags::kStopOk);
        return;
    }
    openOrTell(page);
}

// A document that has gone is named and its item greyed; one the desktop has no opener for is named
// and its item stays, for an opener may be there the next time.
void CMainWindow::openHelpDocument(std::uint16_t commandId) {
    const auto found = helpDocuments.find(commandId);
    if (found == helpDocuments.end()) return;
    if (!platform::itemExists(platform::NativePath::fromWide(found->second))) {
        system()->enableMenuItem(dialog, commandId, false);
        reportFailureResource(nullptr, uistring::kHelpDocumentGone, messageflags::kStopOk, found->second.c_str());
        return;
    }
    openOrTell(found->second);
}

void CMainWindow::openOrTell(const std::u16string& pathOrAddress) {
    if (actions.openDocument && actions.openDocument(pathOrAddress)) return;
    tellNothingToOpenWith(pathOrAddress);
}

void CMainWindow::refreshRecentList() {
    namespace id = mainwindow;
    if (system() == nullptr) return;
    system()->clearList(dialog, id::kRecentList);
    for (std::size_t i = 0; i < recentMenuItems; ++i) system()->removeMenuItem(dialog, id::kFileMenu, id::kFirstRecentMenuPosition);
    recentMenuItems = 0;
    const std::int32_t count = recentFiles->getCount();
    for (std::int32_t i = 1; i <= count; ++i) {
        system()->addListText(dialog, id::kRecentList, utf16ToUtf8String(recentFiles->fileSpecAt(i)->name.view()));
    }
    // The menu shows the entries that arrived last, the newest first, and few enough of them that "Exit"
    // below stays on the screen; the list keeps them all.
    for (const std::uint32_t newer : arrivals.newestFirst(static_cast<std::size_t>(id::kMaxRecentMenuItems))) {
        const FileSpec* found = findRecentById(static_cast<std::int32_t>(newer));
        if (found == nullptr) continue;
        const FileSpec& entry = *found;
        // After the Open items and their separator: the entries, then a separator before "Exit".
        const auto command = static_cast<std::uint16_t>(id::kFirstRecentCommand + (fileIdOf(entry) - kFirstFileId));
        system()->insertMenuItem(dialog, id::kFileMenu, id::kFirstRecentMenuPosition + recentMenuItems++,
                                 {command, menuTextOf(fullPath(entry))});
        system()->enableMenuItem(dialog, command, !launcher.busy());
    }
    if (count > 0) system()->insertMenuItem(dialog, id::kFileMenu, id::kFirstRecentMenuPosition + recentMenuItems++, {});
}

void CMainWindow::loadRecentList() {
    for (const std::u16string& path : readRecentFilesFile(platform::NativePath::fromWide(recentFilesFilePath()))) {
        if (!platform::itemExists(platform::NativePath::fromWide(path))) continue;
        FileSpec entry;
        if (makeFileSpecFromPath(entry, path.c_str()) != result::kSuccess) continue;
        noteConvertedFile(entry);
    }
}

void CMainWindow::saveRecentList() {
    // In the order they arrived, so that the next start reads them back as the same order.
    std::vector<std::u16string> paths;
    for (const std::uint32_t id : arrivals.oldestFirst()) {
        if (const FileSpec* entry = findRecentById(static_cast<std::int32_t>(id))) paths.push_back(fullPath(*entry));
    }
    writeRecentFilesFile(platform::NativePath::fromWide(recentFilesFilePath()), paths);
}

std::int32_t CMainWindow::getSelectedRecent(FileSpec** entry) {
    const std::int32_t row = system()->listSelection(dialog, mainwindow::kRecentList);
    if (entry != nullptr) *entry = row >= 0 ? recentFileAt(row + 1) : nullptr;
    return row;
}

void CMainWindow::enableRecentButtons(bool enable) {
    for (const std::uint16_t button : {mainwindow::kConvert, mainwindow::kReveal, mainwindow::kRemove}) {
        enableItem(button, enable ? 1 : 0);
    }
}

// The order of arrival follows every change of the list, so the two never disagree.
std::int32_t CMainWindow::addRecentFile(const FileSpec& file) {
    const bool listed = indexOfRecentFile(file) != 0;
    const std::int32_t count = recentFiles->addFileSpec(file);
    if (!listed && failureCode([&] { arrivals.arrived(fileIdOf(file)); }) != result::kSuccess) {
        recentFiles->removeFileSpec(file);
        throwFail(result::kOutOfMemory, __LINE__, unit::kMainWindow);
    }
    return count;
}

std::int32_t CMainWindow::removeRecentFile(const FileSpec& file) {
    if (const std::int32_t listed = indexOfRecentFile(file); listed != 0) {
        arrivals.removed(fileIdOf(*recentFileAt(listed)));
    }
    return recentFiles->removeFileSpec(file);
}

std::int32_t CMainWindow::indexOfRecentFile(const FileSpec& file) {
    return recentFiles->indexOfFileSpec(file);
}

FileSpec* CMainWindow::recentFileAt(std::int32_t index) {
    return recentFiles->fileSpecAt(index);
}

FileSpec* CMainWindow::findRecentById(std::int32_t id) {
    return id > 0 ? recentFiles->findByFileId(static_cast<std::uint32_t>(id)) : nullptr;
}

std::uint32_t CMainWindow::nextFreeRecentId() {
    return recentFiles->nextFreeFileId();
}

void CMainWindow::clearRecentFiles() {
    recentFiles->freeAllFileSpecs();
    arrivals.clear();
}
