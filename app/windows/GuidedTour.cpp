#include "app/windows/GuidedTour.h"

#include <memory>

#include "app/FailureReport.h"
#include "app/MessageWindows.h"
#include "app/conversion/ConversionLauncher.h"
#include "app/conversion/DesktopOpener.h"
#include "app/conversion/NotOpenedNotice.h"
#include "app/settings/ProgramFolders.h"
#include "app/windows/CReportWindow.h"
#include "engine/Preferences.h"
#include "engine/ProgramPreferences.h"
#include "foundation/CFail.h"
#include "foundation/CRandom.h"
#include "foundation/SourceUnits.h"
#include "foundation/files/CTypeArray.h"
#include "foundation/files/ShellServices.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "platform/windows/WindowSystem.h"
#include "resources/UIStringIds.h"

namespace {
constexpr std::uint16_t kLastPage = uistring::kFirstTourPage + demowindow::kPageCount - 1;
// The page text stands out: bold, and this much larger than the window's font.
constexpr std::int32_t kPageTextLarger = 2;
constexpr std::uint16_t kSendReport = 6603;
// The report's answer for its first button, "Yes" in a question.
constexpr std::int32_t kAnsweredYes = 1;
// The pictures of the pages, in "Demo Images".
constexpr const char16_t* kPagePictures[demowindow::kPageCount] = {u"drag.png", u"convert.png", u"open.png"};

PascalWString gRtfApplicationName;

void lookUpRtfApplication() {
    gRtfApplicationName = PascalWString{};
    PascalWString name;
    PascalWString folder;
    if (findAssociatedApplication(0, 0, "rtf", name, folder) != result::kSuccess) return;
    gRtfApplicationName = makePascal(desktopApplicationName(name, folder));
}

// The sample document converted into the converted-files folder, with the user's settings put back
// whole afterwards. The tour opens the result itself, so that its last message can say where the file
// is and what became of the opening. Answers the converted file's full path, or empty when it was not
// converted (the batch has said why).
std::u16string convertSample(ConversionLauncher& launcher, const std::u16string& sampleName) {
    auto saved = std::make_unique<Preferences>();
    copyPreferences(*saved, gPreferences);
    struct Restore {
        Preferences& saved;
        ~Restore() { copyPreferences(gPreferences, saved); }
    } restore{*saved};
    CTypeArray items;
    CTypeArray wordResults;
    CTypeArray sheetResults;
    FileSpec sample;
    makeFileSpec(sample, makePascal(sampleName), sampleDocumentsFolder());
    items.addFileSpec(sample);
    gPreferences.wordProcessing.saveMode = kSaveInConvertedFilesFolder;
    gPreferences.spreadsheet.saveMode = kSaveInConvertedFilesFolder;
    gPreferences.wordProcessing.openMode = kOpenNever;
    gPreferences.spreadsheet.openMode = kOpenNever;
    launcher.convertJob(&items, &wordResults, &sheetResults);
    if (wordResults.getCount() < 1) return {};
    const FileSpec& converted = *wordResults.fileSpecAt(1);
    std::u16string path(converted.folder.view());
    path += converted.name.view();
    return path;
}

// What became of the sample: where it was converted to, and whether the application the desktop has
// for RTF files opened it (or why not, and where one is chosen).
std::u16string sampleOutcome(const std::u16string& sampleName, const std::u16string& converted,
                             OpeningsToldInWindow& openings) {
    if (converted.empty()) return formatUniResourceToString(uistring::kSampleNotConverted, sampleName.c_str());
    std::u16string text =
        formatUniResourceToString(uistring::kSampleConvertedTo, sampleName.c_str(), converted.c_str());
    text += u' ';
    if (gRtfApplicationName.length() == 0) {
        char16_t family[kLoadStringSize];
        loadUniText(family, uistring::kWordProcessingFamily);
        text += formatUniResourceToString(uistring::kSampleNotOpenedNoApplication, u".rtf", family, u".rtf");
        return text;
    }
    const std::u16string whyNot = openWithItsApplicationOrWhyNot(converted, &openings);
    if (!whyNot.empty()) return text + whyNot;
    const std::u16string application(gRtfApplicationName.view());
    return text + formatUniResourceToString(uistring::kSampleOpenedWith, application.c_str());
}

void testConversion(ConversionLauncher& launcher) {
    char16_t name[kLoadStringSize];
    const std::u16string sampleName = loadUniText(name, uistring::kSampleDocumentFileName);
    const std::u16string converted = convertSample(launcher, sampleName);
    // A failure of the application that opens the sample is told over the last message, while it shows.
    OpeningsToldInWindow openings;
    const std::u16string outcome = sampleOutcome(sampleName, converted, openings);
    char16_t thanks[kLoadStringSize];
    std::u16string text = outcome + u"\n\n" + loadUniText(thanks, uistring::kTourThanks);
    reportFailureText(nullptr, u"%u", messageflags::kInformationOk, text.c_str());
}

// Whether the program was told to end while a window waited: the window closed without an answer.
bool endedWithoutAnswer() {
    const platform::WindowSystem* system = platform::windowSystem();
    return system != nullptr && system->endRequested();
}

void runTour(ConversionLauncher& launcher, std::int16_t atStartUp) {
    if (atStartUp == 1 && firstRunMarkerPresent()) return;
    lookUpRtfApplication();
    // The first start offers the tour; a person who asked for it (Ctrl+Shift+2) has answered already.
    if (atStartUp == 1) {
        const std::int32_t answer = reportFailureResource(nullptr, uistring::kAskForTour, messageflags::kYesNo);
        // The first start is over once its question is answered, whichever way; a question the program's
        // end closed is asked again at the next start.
        if (endedWithoutAnswer()) return;
        writeFirstRunMarker();
        if (answer != kAnsweredYes) return;
    }
    std::int16_t testRequested = 0;
    std::int16_t failureCode = 0;
    { const CDemoWindow window(&testRequested, &failureCode); }
    if (failureCode != 0) throwFail(failureCode, __LINE__, unit::kDemoWindow);
    if (testRequested != 1) return;
    if (reportFailureResource(nullptr, uistring::kAskForSampleConversion, messageflags::kYesNo) != kAnsweredYes) return;
    testConversion(launcher);
}
}  // namespace

CDemoWindow::CDemoWindow(std::int16_t* testRequested, std::int16_t* failureCode)
    : CWindow(nullptr, mainWindowHandle()), testRequested(testRequested), failureCode(failureCode) {
    runModalDialog(u"DemoWindow", ownerWindow, this);
}

std::int32_t CDemoWindow::handleMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) {
    return handleModalMessage(done, message, wParam, lParam);
}

std::uint16_t CDemoWindow::escapeItem() {
    return demowindow::kCancel;
}

std::int32_t CDemoWindow::init() {
    if (getItem(demowindow::kText)) platform::windowSystem()->setItemBold(dialog, demowindow::kText, kPageTextLarger);
    goToPage(0);
    center();
    return 0;
}

std::int32_t CDemoWindow::initMenu(CommandEvent&) {
    return kNotHandled;
}

std::int32_t CDemoWindow::command(CommandEvent& event) {
    namespace id = demowindow;
    switch (static_cast<std::uint16_t>(event.commandWord & 0xFFFF)) {
    case id::kCancel:
        done = 1;
        return 0;
    case id::kFail:
        done = 1;
        if (failureCode != nullptr) *failureCode = static_cast<std::int16_t>(randomInRange(-9000, -1000));
        return 0;
    case id::kPrevious:
        goToPage(static_cast<std::int16_t>(currentPage - 1));
        return 0;
    case id::kNext:
        goToPage(static_cast<std::int16_t>(currentPage + 1));
        return 0;
    default:
        return kNotHandled;
    }
}

void CDemoWindow::goToPage(std::int16_t page) {
    namespace id = demowindow;
    if (page >= 0 && page < id::kPageCount && page != currentPage) {
        currentPage = page;
        setItemPicture(id::kPicture, makePascal(kPagePictures[page]), demoImagesFolder());
        auto textId = static_cast<std::uint16_t>(uistring::kFirstTourPage + page);
        // Page 3 has a text of its own when no application opens RTF files, or the desktop has no name for it.
        if (textId == kLastPage && gRtfApplicationName.length() == 0) textId = uistring::kNoRtfApplicationTourPage;
        char16_t format[kLoadStringSize];
        loadUniText(format, textId);
        char16_t text[kLoadStringSize];
        // The page's %u takes UTF-16 text with its 0 unit.
        const std::u16string applicationName(gRtfApplicationName.view());
        formatUniString(text, format, applicationName.c_str());
        setItemText(id::kText, text);
    }
    if (page >= id::kPageCount) {
        if (testRequested != nullptr) *testRequested = 1;
        done = 1;
    }
    enableItem(id::kPrevious, currentPage > 0 ? 1 : 0);
}

const PascalWString& rtfApplicationName() {
    return gRtfApplicationName;
}

void runGuidedTour(ConversionLauncher& launcher, std::int16_t atStartUp) {
    try {
        runTour(launcher, atStartUp);
    } catch (const CFail& failure) {
        if (failure.error == result::kStopQuietly) return;
        if (showFailureReport(failure) == kSendReport) sendFailureReport(failure);
    }
}
