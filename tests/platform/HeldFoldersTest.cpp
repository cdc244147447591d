#include "platform/files/HeldFolders.h"

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/DeepFolder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A folder held by its handle names that very folder while its scope lasts, is told by its own path, and
// is let go with its scope; with no scope open nothing is held.
TEST(HeldFolders, AHeldFolderLastsAsLongAsItsScope) {
    testsupport::TemporaryFolder temporary;
    const std::string deep = temporary.file(std::string(200, 'a') + "/" + std::string(200, 'b'));
    std::filesystem::create_directories(deep);
    ASSERT_TRUE(testsupport::writeBytes(deep + "/inside.txt", "held"));

    std::string text;
    EXPECT_EQ(platform::holdFolder(deep, text), 206) << "no scope is open";
    const std::size_t before = platform::heldFolderCount();
    {
        const platform::HeldFolderScope scope;
        ASSERT_EQ(platform::holdFolder(deep + "/", text), 0);
        EXPECT_TRUE(text.starts_with("/proc/self/fd/")) << text;
        EXPECT_EQ(testsupport::readBytes(text + "inside.txt"), "held");
        EXPECT_EQ(platform::toldPathBytes(text + "inside.txt"), deep + "/inside.txt");
        std::string again;
        EXPECT_EQ(platform::holdFolder(deep, again), 0);
        EXPECT_EQ(again, text) << "one handle for one folder";
        // A folder below a held one is reached through it, and told whole.
        std::filesystem::create_directories(deep + "/c");
        std::string below;
        ASSERT_EQ(platform::holdFolder(text + "c", below), 0);
        EXPECT_EQ(platform::toldPathBytes(below + "x"), deep + "/c/x");
        EXPECT_EQ(platform::holdFolder(text + "missing", below), 2);
        EXPECT_EQ(platform::heldFolderCount(), before + 2);
    }
    EXPECT_EQ(platform::heldFolderCount(), before);
    EXPECT_EQ(platform::toldPathBytes(text + "inside.txt"), text + "inside.txt") << "let go with its scope";
}

// A folder deeper than one path may name is held all the same, one folder at a time.
TEST(HeldFolders, AFolderDeeperThanOnePathIsHeld) {
    testsupport::TemporaryFolder temporary;
    std::vector<std::string> folders(30, std::string(200, 'd'));
    ASSERT_TRUE(testsupport::inDeepFolder(temporary.path(), folders, [] { testsupport::writeBytes("bottom.txt", "deep"); }));
    std::string path = temporary.file(folders[0]);
    for (std::size_t i = 1; i < folders.size(); ++i) path += "/" + folders[i];
    ASSERT_GT(path.size(), 4096u);
    const platform::HeldFolderScope scope;
    std::string text;
    ASSERT_EQ(platform::holdFolder(path, text), 0);
    EXPECT_EQ(testsupport::readBytes(text + "bottom.txt"), "deep");
    EXPECT_EQ(platform::toldPathBytes(text + "bottom.txt"), path + "/bottom.txt");
    testsupport::removeDeepTree(temporary.file(folders[0]));
}

}  // namespace
