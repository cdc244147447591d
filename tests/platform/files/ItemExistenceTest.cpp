/*
 * Lays out a file, a folder and links to them, then compares three existence queries and the check
 * for a file named as a folder with what is expected of each path. The layout is made afresh for
 * each test and each chain length, so the answers for short paths are also required past PATH_MAX.
 */
#include "platform/files/ItemExistence.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "platform/files/ScriptOutputFiles.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// One path and its three answers. In every row used here an item is either a folder or a
// non-folder, and where there is no item all three are false.
struct Expected {
    const char* name;
    bool item;
    bool folder;
    bool nonFolder;
};

// What stands at each path, asked as the callers ask: links followed, a path through a file or a
// dangling link counting as nothing there. The same items are asked about in a folder deeper than the
// system takes in one path.
class ItemExistence : public testing::TestWithParam<std::size_t> {
protected:
    ItemExistence() : chain(temporary.path(), GetParam()) {}

    void lay() {
        const std::string at = chain.path();
        ASSERT_EQ(platform::createNewFile(platform::NativePath::fromNarrow(at + "file")), 0);
        ASSERT_EQ(platform::createFolder(platform::NativePath::fromNarrow(at + "folder")), 0);
        // Link targets are bare names, resolved in the link's own folder, so they stay short
        // however deep the chain is.
        ASSERT_EQ(platform::makeSymbolicLink("folder", at + "link to folder"), 0);
        ASSERT_EQ(platform::makeSymbolicLink("file", at + "link to file"), 0);
        ASSERT_EQ(platform::makeSymbolicLink("nowhere", at + "dangling link"), 0);
    }

    testsupport::TemporaryFolder temporary;
    testsupport::DeepFolder chain;
};

INSTANTIATE_TEST_SUITE_P(Bytes, ItemExistence, testing::Values(200, PATH_MAX + 100),
                         [](const testing::TestParamInfo<std::size_t>& length) { return std::to_string(length.param); });

TEST_P(ItemExistence, IsAnsweredForEveryKindOfItem) {
    lay();
    const Expected cases[] = {
        {"file", true, false, true},
        {"folder", true, true, false},
        {"folder/", true, true, false},
        {"link to folder", true, true, false},
        {"link to file", true, false, true},
        {"dangling link", false, false, false},
        {"missing", false, false, false},
        {"file/inside", false, false, false},
    };
    for (const Expected& expected : cases) {
        // Names the row in a failure message, since all rows share the same three checks.
        SCOPED_TRACE(expected.name);
        const platform::NativePath path = platform::NativePath::fromNarrow(chain.path() + expected.name);
        EXPECT_EQ(platform::itemExists(path), expected.item);
        EXPECT_EQ(platform::folderExists(path), expected.folder);
        EXPECT_EQ(platform::nonFolderExists(path), expected.nonFolder);
    }
}

TEST_P(ItemExistence, APathNamingAFileAsAFolderIsToldApart) {
    lay();
    const std::string at = chain.path();
    EXPECT_TRUE(platform::namesNonFolderAsFolder(at + "file/"));
    // The link is followed to its file, and two separators count like one.
    EXPECT_TRUE(platform::namesNonFolderAsFolder(at + "link to file//"));
    EXPECT_FALSE(platform::namesNonFolderAsFolder(at + "file")) << "no separator after it";
    EXPECT_FALSE(platform::namesNonFolderAsFolder(at + "folder/"));
    EXPECT_FALSE(platform::namesNonFolderAsFolder(at + "missing/")) << "a missing item is told as missing";
    // The root is a folder, though its path is nothing but a separator.
    EXPECT_FALSE(platform::namesNonFolderAsFolder("/"));
}

}  // namespace
