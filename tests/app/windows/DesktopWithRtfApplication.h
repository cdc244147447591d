#pragma once
// A desktop of the test's own: RTF files are "text/rtf", opened by default with the application of
// the entry "pagewriter.desktop", whose Name is "Page Writer" and whose program file is
// "pagewriter-bin"; or, made with withApplication false, by nothing. The desktop's search paths are put
// back when it ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "platform/shell/DesktopAssociations.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace testsupport {

class DesktopWithRtfApplication {
public:
    explicit DesktopWithRtfApplication(bool withApplication) {
        const std::string program = programFolder() + "pagewriter-bin";
        std::filesystem::create_directories(folder.file("bin"));
        std::filesystem::create_directories(folder.file("config"));
        std::filesystem::create_directories(folder.file("data/applications"));
        std::filesystem::create_directories(folder.file("data/mime"));
        EXPECT_TRUE(writeBytes(program, "#!/bin/sh\n"));
        ::chmod(program.c_str(), 0755);
        EXPECT_TRUE(writeBytes(folder.file("data/mime/globs2"), "50:text/rtf:*.rtf\n"));
        EXPECT_TRUE(writeBytes(folder.file("data/applications/pagewriter.desktop"),
                               "[Desktop Entry]\nType=Application\nName=Page Writer\nExec=" + program +
                                   " %F\nMimeType=text/rtf;\n"));
        if (withApplication) {
            EXPECT_TRUE(writeBytes(folder.file("config/mimeapps.list"),
                                   "[Default Applications]\ntext/rtf=pagewriter.desktop;\n"));
        }
        platform::DesktopSearchPaths paths;
        paths.configFolders = {folder.file("config/")};
        paths.dataFolders = {folder.file("data/")};
        paths.programSearchPath = folder.file("bin");
        platform::setDesktopSearchPathsForTesting(paths);
    }
    ~DesktopWithRtfApplication() { platform::resetDesktopSearchPaths(); }
    // The folder of the application's program file, ending in '/'.
    std::string programFolder() const { return folder.file("bin/"); }
    DesktopWithRtfApplication(const DesktopWithRtfApplication&) = delete;
    DesktopWithRtfApplication& operator=(const DesktopWithRtfApplication&) = delete;

private:
    TemporaryFolder folder;
};

}  // namespace testsupport
