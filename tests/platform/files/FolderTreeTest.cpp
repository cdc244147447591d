/*
 * Builds and removes folder trees below a chain of folders and checks the disk afterwards through
 * existence queries. Each test runs twice, once with a short chain path and once with one past
 * PATH_MAX, so the same steps must give the same answers at both lengths. Names are appended
 * straight to the chain's path, which ends in a separator.
 */
#include "platform/files/FolderTree.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <climits>
#include <string>

#include "platform/files/ItemExistence.h"
#include "platform/files/ScriptOutputFiles.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::NativePath;

// Trees made and removed below a folder the system takes whole, and below one it does not.
class FolderTree : public testing::TestWithParam<std::size_t> {
protected:
    FolderTree() : chain(temporary.path(), GetParam()) {}

    bool folderAt(const std::string& name) const { return platform::folderExists(NativePath::fromNarrow(chain.path() + name)); }
    bool anythingAt(const std::string& name) const { return platform::itemExists(NativePath::fromNarrow(chain.path() + name)); }
    // An ASSERT here leaves only this helper: the test goes on, with the failure recorded.
    void file(const std::string& name) const {
        ASSERT_EQ(platform::createNewFile(NativePath::fromNarrow(chain.path() + name)), 0);
    }

    // Declared before the chain, which is built inside it and is therefore destroyed first.
    testsupport::TemporaryFolder temporary;
    testsupport::DeepFolder chain;
};

INSTANTIATE_TEST_SUITE_P(Bytes, FolderTree, testing::Values(200, PATH_MAX + 100),
                         [](const testing::TestParamInfo<std::size_t>& length) { return std::to_string(length.param); });

TEST_P(FolderTree, MakingCountsTheFoldersItMadeAndStopsAtAFileInTheWay) {
    // Starts at a value no count can have, so the 3 must come from the call.
    int made = -1;
    EXPECT_EQ(platform::makeFolders(chain.path() + "a/b/c/", &made), 0);
    EXPECT_EQ(made, 3);
    EXPECT_TRUE(folderAt("a/b/c"));
    EXPECT_EQ(platform::makeFolders(chain.path() + "a/b/d", &made), 0);
    EXPECT_EQ(made, 1) << "only the missing folder is made";
    EXPECT_EQ(platform::makeFolders(chain.path() + "a/b", &made), 0);
    EXPECT_EQ(made, 0);

    file("a/plain");
    EXPECT_EQ(platform::makeFolders(chain.path() + "a/plain/x/", &made), ENOTDIR);
    EXPECT_EQ(made, 0);
    EXPECT_FALSE(folderAt("a/plain")) << "the file stays";
    EXPECT_TRUE(anythingAt("a/plain"));
}

TEST_P(FolderTree, RemovingATreeTakesEverythingInItAndFollowsNoLinkOut) {
    ASSERT_EQ(platform::makeFolders(chain.path() + "outside/kept/"), 0);
    ASSERT_EQ(platform::makeFolders(chain.path() + "tree/x/y/"), 0);
    file("tree/x/y/deep file");
    file("tree/top file");
    // Relative targets: a link's target is no longer than the system takes in one path.
    ASSERT_EQ(platform::makeSymbolicLink("../../outside", chain.path() + "tree/x/link out"), 0);
    // This link stands where a tree would, while the one above lies inside a tree and climbs from
    // tree/x back to the chain's folder.
    ASSERT_EQ(platform::makeSymbolicLink("outside", chain.path() + "link in place"), 0);

    platform::removeFolderTree(chain.path() + "tree/");
    platform::removeFolderTree(chain.path() + "link in place");
    EXPECT_FALSE(anythingAt("tree"));
    EXPECT_FALSE(anythingAt("link in place")) << "a link in the tree's place goes itself";
    EXPECT_TRUE(folderAt("outside/kept")) << "what a link led to stays";
}

TEST_P(FolderTree, EmptyFoldersGoUpwardAsFarAsCountedAndNoFurtherThanTheFirstThatHoldsAnything) {
    ASSERT_EQ(platform::makeFolders(chain.path() + "a/b/c/d/"), 0);
    // The count includes the starting folder: d and c go, b is left.
    platform::removeEmptyFoldersUpward(chain.path() + "a/b/c/d/", 2);
    EXPECT_FALSE(anythingAt("a/b/c"));
    EXPECT_TRUE(folderAt("a/b")) << "two were counted";

    file("a/kept");
    // Only b goes although five were allowed, because a now holds a file.
    platform::removeEmptyFoldersUpward(chain.path() + "a/b", 5);
    EXPECT_FALSE(anythingAt("a/b"));
    EXPECT_TRUE(folderAt("a")) << "a folder holding a file stays, and the walk stops there";
    EXPECT_TRUE(folderAt(""));
}

}  // namespace
