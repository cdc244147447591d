// What the Help menu and the desktop opener lead to: "Questions or Problems?" is the guide beside the
// program at its section on problems, as an address a browser reads whole; an opener that ends with a
// failure is told in one message naming what it could not open, once, and only when no modal window shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/FailureReport.h"
#include "app/conversion/NotOpenedNotice.h"
#include "app/windows/ProblemsSection.h"
#include "app/windows/WindowLayer.h"
#include "foundation/encoding/Utf8Codec.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "platform/shell/Launcher.h"
#include "platform/windows/HeadlessWindowSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::TemporaryFolder;
using testsupport::writeBytes;

TEST(ProblemsSectionTest, TheGuideBesideTheProgramAtItsSectionOnProblemsOrNothing) {
    TemporaryFolder folder;
    const std::string program = folder.file("Mes programmes \u00E9t\u00E9/");
    platform::overrideFolderForTesting(platform::Folder::Program, program);
    EXPECT_TRUE(problemsSectionAddress().empty()) << "no guide, no address";
    std::filesystem::create_directories(program + "Help");
    ASSERT_TRUE(writeBytes(program + "Help/User Guide.html", "<html></html>"));
    const std::string address = utf16ToUtf8String(problemsSectionAddress());
    platform::overrideFolderForTesting(platform::Folder::Program, "");
    EXPECT_EQ(address, "file://" + folder.file("") + "Mes%20programmes%20%C3%A9t%C3%A9/Help/User%20Guide.html#problems");
}

class NotOpenedNoticeTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setWindowSystem(&windows);
        setReportWindows(&layer);
        windows.setObserver(&messages);
        const std::string opener = folder.file("failing-opener");
        ASSERT_TRUE(writeBytes(opener, "#!/bin/sh\nexit 3\n"));
        ::chmod(opener.c_str(), 0755);
        platform::setDesktopOpenerForTesting(opener);
    }
    void TearDown() override {
        platform::setDesktopOpenerForTesting("");
        windows.setObserver(nullptr);
        setReportWindows(nullptr);
        platform::setWindowSystem(nullptr);
    }
    void openTwice(const std::string& path) {
        ASSERT_TRUE(writeBytes(path, "{\\rtf1}"));
        for (int i = 0; i < 2; ++i) ASSERT_EQ(platform::openWithDesktop(platform::NativePath::fromNarrow(path)), 0);
        platform::waitForLaunchedPrograms();
    }

    struct Messages : platform::WindowObserver {
        std::vector<std::string> texts;
        void itemTextChanged(platform::Dialog*, const std::string& name, std::uint16_t id, const std::string& text) override {
            if (name == "MessageWindow" && id == 6201) texts.push_back(text);
        }
    } messages;
    TemporaryFolder folder;
    platform::HeadlessWindowSystem windows;
    WindowLayer layer;
    NotOpenedNotice notice;
};

TEST_F(NotOpenedNoticeTest, AFailedOpeningIsToldOnceNamingWhatWasNotOpened) {
    const std::string report = folder.file("Annual report.rtf");
    openTwice(report);
    notice.service();
    notice.service();
    EXPECT_EQ(messages.texts, std::vector<std::string>{"The desktop has nothing to open '" + report + "' with."});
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
    EXPECT_EQ(messages.texts, std::vector<std::string>{"The desktop has nothing to open '" + report + "' with."});
}

}  // namespace
