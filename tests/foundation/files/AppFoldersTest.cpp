/*
 * Checks how the program's own folders are built from the system's folders. Each test first points
 * a system folder somewhere else with replaceFolder, then runs the set-up or getter, then compares
 * the path, the error number or the disk. The order matters because the replacement is
 * process-wide state that the functions under test pick up when called. TearDown lifts the
 * replacements again, so no test inherits a folder from the one before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "foundation/CFail.h"
#include "foundation/files/AppFolders.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "tests/support/PascalPath.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::pascalPath;

// Points the system's folders into a test folder and back.
class AppFoldersTest : public ::testing::Test {
protected:
    // An empty path ends a replacement. This runs after a failed assertion too, and before the
    // folder member deletes its directory.
    void TearDown() override {
        for (auto which : {platform::Folder::TemporaryFiles, platform::Folder::Program, platform::Folder::Desktop}) {
            testsupport::replaceFolder(which, "");
        }
    }
    testsupport::TemporaryFolder folder;
};

// Turns the CFail that the set-up throws into its number, so that the tests can compare results in
// one expression; 0 means nothing was thrown.
std::int16_t setUpFailure() {
    try {
        setUpTemporaryFilesFolder();
    } catch (const CFail& fail) {
        return fail.error;
    }
    return 0;
}

TEST_F(AppFoldersTest, TheTemporaryFilesFolderIsCreatedWithAMissingCacheFolderAbove) {
    // The test makes neither home nor .cache, so the set-up has to create the whole chain of
    // folders.
    const std::string cache = folder.file("home/.cache/");
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, cache);
    EXPECT_EQ(setUpFailure(), 0);
    const std::string expected = cache + "Vostrandimeko temporary files/";
    EXPECT_EQ(temporaryFilesFolder(), pascalPath(expected));
    EXPECT_TRUE(std::filesystem::is_directory(expected));
    EXPECT_EQ(setUpFailure(), 0);  // an existing folder is fine
    EXPECT_EQ(folderSetUpFailurePath().length(), 0);
}

TEST_F(AppFoldersTest, AFileInPlaceOfTheFolderStopsTheSetUpAndIsKept) {
    struct Case {
        const char* what;
        std::string cache;
        std::string blocker;
    };
    const Case cases[] = {
        {"a file named like the folder", folder.file("c1/"), folder.file("c1/Vostrandimeko temporary files")},
        {"a file in place of the cache folder", folder.file("c2/"), folder.file("c2")},
    };
    // The first case needs c1 as a real folder to hold its blocker. c2 must not be made, because
    // there the blocker takes the name of the cache folder itself.
    std::filesystem::create_directory(folder.file("c1"));
    for (const Case& c : cases) {
        std::ofstream(c.blocker) << "user data";
        testsupport::replaceFolder(platform::Folder::TemporaryFiles, c.cache);
        EXPECT_EQ(setUpFailure(), 20) << c.what;
        std::ifstream kept(c.blocker);
        std::stringstream text;
        text << kept.rdbuf();
        EXPECT_EQ(text.str(), "user data") << c.what;
        std::string named = c.blocker;
        // The failure path is reported as a folder, with a separator at the end: a blocker at c2
        // is named as c2/.
        if (named.back() != '/') named += '/';
        EXPECT_EQ(folderSetUpFailurePath(), pascalPath(named)) << c.what;
    }
}

TEST_F(AppFoldersTest, FoldersThatDoNotFitRaise206) {
    // The cache path has 241 units; a separator and the 30 units of the folder's name and its own
    // separator bring it to 272.
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, "/" + std::string(240, 'x'));
    EXPECT_EQ(setUpFailure(), 206);
    testsupport::replaceFolder(platform::Folder::Program, "/" + std::string(300, 'p'));
    EXPECT_THROW(appFolder(nullptr), CFail);
    // With a short program folder, the 260 units of the sub-folder name are what does not fit.
    testsupport::replaceFolder(platform::Folder::Program, "/opt/vdk/");
    const std::u16string longName(260, u's');
    try {
        appFolder(longName.c_str());
        ADD_FAILURE() << "a sub-folder name of 260 units was taken";
    } catch (const CFail& fail) {
        EXPECT_EQ(fail.error, 206);
    }
}

TEST_F(AppFoldersTest, AppFolderAndDesktopEndWithTheSeparator) {
    testsupport::replaceFolder(platform::Folder::Program, "/opt/vdk/bin");
    EXPECT_EQ(*appFolder(nullptr), makePascal(u"/opt/vdk/bin/"));
    EXPECT_EQ(*appFolder(u"Targets"), makePascal(u"/opt/vdk/bin/Targets/"));
    // This compares addresses, not text. A later call overwrites the string of an earlier one, so
    // a caller has to copy the result before calling again.
    EXPECT_EQ(appFolder(nullptr), appFolder(u"Help"));  // one shared string

    testsupport::replaceFolder(platform::Folder::Desktop, folder.file("Desk\xE9"));
    setUpDesktopFolder();
    EXPECT_EQ(desktopFolder(), pascalPath(folder.file("Desk\xE9/")));
}

}  // namespace
