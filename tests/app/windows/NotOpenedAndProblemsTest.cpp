// What the Help menu and the desktop opener lead to: "Questions or Problems?" is the page on problems
// beside the guide, which starts at that section whatever the opener does with anchors; an opener that
// ends with a failure is told naming what it could not open (an address as a person reads it) and what
// happened, once, all that failed together in one message, and only when no modal window shows and no
// batch runs.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FailureReport.h"
#include "app/conversion/DesktopOpener.h"
#include "app/conversion/NotOpenedNotice.h"
#include "app/windows/ProblemsSection.h"
#include "app/windows/WindowLayer.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "platform/shell/Launcher.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "resources/UIStringIds.h"
#include "tests/app/windows/DesktopWithRtfApplication.h"
#include "tests/app/windows/ToldMessages.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::TemporaryFolder;
using testsupport::writeBytes;

TEST(ProblemsSectionTest, ThePageOnProblemsBesideTheGuideOrNothing) {
    TemporaryFolder folder;
    const std::string program = folder.file("Mes programmes \u00E9t\u00E9/");
    testsupport::replaceFolder(platform::Folder::Program, program);
    EXPECT_TRUE(problemsPagePath().empty()) << "no page, nothing to open";
    std::filesystem::create_directories(program + "Help");
    ASSERT_TRUE(writeBytes(program + "Help/Questions or Problems.html", "<html></html>"));
    const std::string page = utf16ToUtf8String(problemsPagePath());
    testsupport::replaceFolder(platform::Folder::Program, "");
    EXPECT_EQ(page, program + "Help/Questions or Problems.html");
}

// The page that ships starts at the section on problems, and the guide links to it: an opener that drops
// an address's anchor still shows the section first.
TEST(ProblemsSectionTest, TheShippedPageStartsAtTheProblemsAndTheGuideLinksToIt) {
    const std::string help = std::string(VDK_RUNTIME_DIR) + "/Help/";
    const std::string page = testsupport::readBytes(help + "Questions or Problems.html");
    const std::size_t body = page.find("<body>");
    ASSERT_NE(body, std::string::npos) << page;
    EXPECT_EQ(page.find("<h1 id=\"problems\">When something goes wrong</h1>", body), body + 7) << page;
    const std::string guide = testsupport::readBytes(help + "User Guide.html");
    EXPECT_NE(guide.find("<a href=\"Questions%20or%20Problems.html\">"), std::string::npos);
}

class NotOpenedNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setWindowSystem(&windows);
        setReportWindows(&layer);
        windows.setObserver(&messages);
        ASSERT_TRUE(writeBytes(opener(), "#!/bin/sh\nexit 3\n"));
        ::chmod(opener().c_str(), 0755);
        platform::setDesktopOpenerForTesting(opener());
    }
    void TearDown() override {
        platform::setDesktopOpenerForTesting("");
        windows.setObserver(nullptr);
        setReportWindows(nullptr);
        platform::setWindowSystem(nullptr);
    }
    std::string opener() const { return folder.file("failing-opener"); }
    void openTwice(const std::string& path) {
        ASSERT_TRUE(writeBytes(path, "{\\rtf1}"));
        for (int i = 0; i < 2; ++i) ASSERT_EQ(platform::openWithDesktop(platform::NativePath::fromNarrow(path)), 0);
        platform::waitForLaunchedPrograms();
    }

    testsupport::ToldMessages messages;
    TemporaryFolder folder;
    platform::HeadlessWindowSystem windows;
    WindowLayer layer;
    NotOpenedNotice notice;
};

// Converted files the desktop has no application for are counted by what the person converted: a
// workbook gives a file for each sheet, and is one workbook in the count, with its files told beside it.
TEST_F(NotOpenedNoticeTest, FilesWithoutAnApplicationAreCountedByTheDocumentsAndWorkbooksConverted) {
    const std::string rtfAdvice = " no application on this desktop opens .rtf files. To have such files opened, choose "
                                  "one in Preferences > Word Processing > Open with: > A specific application..., or "
                                  "make an application the desktop's default for .rtf files.";
    const std::string csvAdvice = " no application on this desktop opens .csv files. To have such files opened, choose "
                                  "one in Preferences > Spreadsheet > Open with: > A specific application..., or make "
                                  "an application the desktop's default for .csv files.";
    const struct {
        const char* what;
        std::uint16_t family;
        std::vector<std::vector<std::u16string>> originals;  // the files converted from each original
        std::string told;  // the whole message, or its words up to the first colon
    } cases[] = {
        {"one document", uistring::kWordProcessingFamily, {{u"a.rtf"}}, "One converted file was not opened:" + rtfAdvice},
        {"three documents", uistring::kWordProcessingFamily, {{u"a.rtf"}, {u"b.rtf"}, {u"été.rtf"}},
         "3 converted files were not opened:" + rtfAdvice},
        {"one workbook of three sheets", uistring::kSpreadsheetFamily, {{u"S1.csv", u"S2.csv", u"S3.csv"}},
         "The 3 files converted from one workbook were not opened:" + csvAdvice},
        {"two workbooks, one of a single sheet", uistring::kSpreadsheetFamily, {{u"x.csv"}, {u"S1.csv", u"S2.csv"}},
         "The 3 files converted from 2 workbooks were not opened:"},
        {"two workbooks of a sheet each", uistring::kSpreadsheetFamily, {{u"x.csv"}, {u"y.csv"}}, "2 converted files were not opened:" + csvAdvice},
    };
    const testsupport::DesktopWithRtfApplication desktopWithoutApplications(false);
    for (const auto& c : cases) {
        messages.texts.clear();
        DesktopOpener opener;
        for (const std::vector<std::u16string>& files : c.originals) {
            auto* list = static_cast<FileSpec*>(allocMemory(static_cast<std::int32_t>(files.size() * sizeof(FileSpec))));
            ASSERT_NE(list, nullptr);
            for (std::size_t i = 0; i < files.size(); ++i) {
                ASSERT_TRUE(writeBytes(folder.file(utf16ToUtf8String(files[i])), "converted"));
                list[i] = FileSpec{};
                makeFileSpec(list[i], makePascal(files[i]), makePascal(utf8ToUtf16String(folder.path())));
            }
            EXPECT_EQ(opener.openConvertedFiles(list, c.family), 0) << c.what;
            freeMemory(list);
        }
        notice.service();
        ASSERT_EQ(messages.texts.size(), 1U) << c.what;
        const std::string& told = messages.texts.front();
        EXPECT_EQ(c.told.back() == ':' ? told.substr(0, told.find(':') + 1) : told, c.told) << c.what;
    }
}

TEST_F(NotOpenedNoticeTest, AFailedOpeningIsToldOnceNamingWhatWasNotOpened) {
    const std::string report = folder.file("Annual report.rtf");
    openTwice(report);
    notice.service();
    notice.service();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"'" + report + "' could not be opened: no application opens .rtf files."});
}

// A batch of many files whose openings fail is told once, after the batch, in one message naming each.
TEST_F(NotOpenedNoticeTest, FailedOpeningsOfABatchAreToldTogetherAfterIt) {
    bool batchRuns = true;
    NotOpenedNotice afterBatch([&batchRuns] { return batchRuns; });
    std::vector<std::string> reports;
    for (int i = 1; i <= 3; ++i) {
        reports.push_back(folder.file("Report " + std::to_string(i) + ".rtf"));
        openTwice(reports.back());
        afterBatch.service();
    }
    EXPECT_TRUE(messages.texts.empty()) << "nothing while the batch runs";
    batchRuns = false;
    afterBatch.service();
    afterBatch.service();
    std::string list;
    for (const std::string& report : reports) {
        if (!list.empty()) list += '\n';
        list += "'" + report + "' could not be opened: no application opens .rtf files";
    }
    EXPECT_EQ(messages.texts, std::vector<std::string>{"3 items could not be opened:"});
    EXPECT_EQ(messages.lists, std::vector<std::string>{list});
}

// An address is named with its percent-escapes decoded, and what they decode to escaped as any name is; a
// path keeps its own '%'.
TEST_F(NotOpenedNoticeTest, AnAddressIsNamedAsAPersonReadsIt) {
    const struct {
        std::string opened;
        std::string named;
        std::string why;
    } cases[] = {
        {"file:///srv/Mes%20notes%20%C3%A9t%C3%A9.html#problems", "file:///srv/Mes notes \u00E9t\u00E9.html#problems",
         "no application opens .html files"},
        {"https://example.com/a%0Ab%FF%zz%00%4", "https://example.com/a\\nb\\xFF%zz%00%4", "no application opens it"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(platform::runOpener(opener(), {c.opened}, c.opened), 0);
        platform::waitForLaunchedPrograms();
        messages.texts.clear();
        notice.service();
        EXPECT_EQ(messages.texts, std::vector<std::string>{"'" + c.named + "' could not be opened: " + c.why + "."});
    }
    const std::string report = folder.file("100%20sure.rtf");
    openTwice(report);
    messages.texts.clear();
    notice.service();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"'" + report + "' could not be opened: no application opens .rtf files."});
}

TEST_F(NotOpenedNoticeTest, AFailedOpeningWaitsWhileAModalWindowShows) {
    const std::string report = folder.file("Minutes.rtf");
    openTwice(report);
    // The notice's turn comes inside the modal window's loop: it waits for the window to close.
    struct InsideModal : platform::WindowObserver {
        NotOpenedNotice* notice = nullptr;
        std::vector<std::string>* texts = nullptr;
        std::size_t toldInside = 0;
        void dialogShown(platform::Dialog*, const std::string&) override {
            notice->service();
            toldInside = texts->size();
        }
    } inside;
    inside.notice = &notice;
    inside.texts = &messages.texts;
    windows.setObserver(&inside);
    layer.showMessage(u"Something else.", nullptr, messageflags::kStopOk);
    windows.setObserver(&messages);
    EXPECT_EQ(inside.toldInside, 0U);
    notice.service();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"'" + report + "' could not be opened: no application opens .rtf files."});
}

}  // namespace
