/*
 * Checks where the program keeps its files and what happens when those places are missing or
 * blocked. Documents and application data are pointed into a temporary folder for each test, while
 * the program folder stays the real one. Folder paths come back with a closing separator. A
 * blocked converted-files folder has a fallback, but a blocked logs folder raises CFail.
 */
#include "app/settings/ProgramFolders.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "foundation/CFail.h"
#include "foundation/files/AppFolders.h"
#include "platform/files/FileName.h"
#include "platform/files/Folders.h"
#include "resources/UIStringIds.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::readBytes;
using testsupport::writeBytes;

std::string bytesOf(const PascalWString& text) {
    return platform::fileNameToBytes(text.view());
}

class ProgramFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::replaceFolder(platform::Folder::Documents, documents());
        testsupport::replaceFolder(platform::Folder::ApplicationData, temporary.path() + "config/");
    }
    void TearDown() override {
        testsupport::replaceFolder(platform::Folder::Documents, "");
        testsupport::replaceFolder(platform::Folder::ApplicationData, "");
    }
    // Neither "home" nor "Documents" exists at first, so making a folder in here also has to make
    // its parents.
    std::string documents() const { return temporary.path() + "home/Documents/"; }

    testsupport::TemporaryFolder temporary;
};

TEST_F(ProgramFoldersTest, ProgramFolderEndsInTheSeparatorWithoutTheProgramName) {
    // The real location differs from machine to machine, so only its form and its existence are
    // checked.
    const std::string folder = bytesOf(programFolder());
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(bytesOf(appSubFolder(uistring::kSoundsFolder)), folder + "Sounds/");
}

TEST_F(ProgramFoldersTest, ConvertedFilesFolderIsMadeWithItsParents) {
    EXPECT_EQ(bytesOf(convertedFilesFolder()), documents() + "Vostrandimeko converted files/");
    EXPECT_TRUE(std::filesystem::is_directory(documents() + "Vostrandimeko converted files"));
}

TEST_F(ProgramFoldersTest, FileInPlaceOfAFolderIsKept) {
    std::filesystem::create_directories(documents());
    ASSERT_TRUE(writeBytes(documents() + "Vostrandimeko converted files", "mine"));
    ASSERT_TRUE(writeBytes(documents() + "Vostrandimeko logs", "mine too"));

    // The converted files then go to Documents itself.
    EXPECT_EQ(bytesOf(convertedFilesFolder()), documents());
    EXPECT_EQ(readBytes(documents() + "Vostrandimeko converted files"), "mine");

    // The logs folder cannot be had, and the failure names its path.
    try {
        // Reaching the next line means no exception came, which is a failure in itself.
        logsFolder();
        ADD_FAILURE() << "a file in place of the logs folder was taken for it";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, result::kFileBlocksFolder);
    }
    // The path is asked for after the exception has been handled, so it must be kept outside the
    // CFail object.
    EXPECT_EQ(bytesOf(folderSetUpFailurePath()), documents() + "Vostrandimeko logs/");
    EXPECT_EQ(readBytes(documents() + "Vostrandimeko logs"), "mine too");
}

TEST_F(ProgramFoldersTest, LanguageChoiceAndFirstRunMarker) {
    // No configuration folder exists yet; a missing file reads as 0, the same as no choice.
    EXPECT_EQ(readLanguageFile(), 0);
    std::filesystem::create_directories(temporary.path() + "config");
    // Two bytes, low one first: 0x07 + 0x04 * 256 = 0x0407. The explicit length keeps exactly
    // those two.
    ASSERT_TRUE(writeBytes(temporary.path() + "config/Vostrandimeko.lng", std::string("\x07\x04", 2)));
    EXPECT_EQ(readLanguageFile(), 0x0407);
    ASSERT_TRUE(writeBytes(temporary.path() + "config/Vostrandimeko.lng", "\x07"));
    EXPECT_EQ(readLanguageFile(), 0) << "a short file is no choice";

    EXPECT_FALSE(firstRunMarkerPresent());
    writeFirstRunMarker();
    EXPECT_TRUE(firstRunMarkerPresent());
    // Writing the marker again must be harmless: it is still there and still empty.
    writeFirstRunMarker();
    EXPECT_EQ(readBytes(temporary.path() + "config/Vostrandimeko.1st"), "");
}

}  // namespace
