/*
 * Checks that each folder query answers a path ending in a separator, and that a replaced folder
 * shows in its query and can be put back.
 */
#include <gtest/gtest.h>

#include "platform/files/Folders.h"
#include "tests/support/ReplacedFolders.h"

namespace {

TEST(Folders, ProgramFolderIsTheTestExecutablesFolder) {
    const std::string folder = platform::programFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), platform::kPathSeparator);
    // Holds only while the test executable lies under a path containing this text.
    EXPECT_NE(folder.find("tests"), std::string::npos);
}

TEST(Folders, EveryFolderCanBeOverriddenAndRestored) {
    using platform::Folder;
    const struct {
        Folder which;
        std::string (*query)();
    } folders[] = {
        {Folder::Program, platform::programFolder},
        {Folder::ApplicationData, platform::applicationDataFolder},
        {Folder::Desktop, platform::desktopFolder},
        {Folder::Documents, platform::documentsFolder},
        {Folder::TemporaryFiles, platform::temporaryFilesFolder},
    };
    for (const auto& f : folders) {
        const std::string system = f.query();
        EXPECT_EQ(system.back(), '/');
        testsupport::replaceFolder(f.which, "/tmp/elsewhere");
        // The replacement was given without a trailing slash; the query still answers with one.
        EXPECT_EQ(f.query(), "/tmp/elsewhere/");
        testsupport::replaceFolder(f.which, "");
        EXPECT_EQ(f.query(), system);
    }
}

}  // namespace
