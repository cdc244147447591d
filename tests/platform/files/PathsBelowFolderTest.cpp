// Paths below a held folder (NativePath::below): every file call starts from the folder's handle, so that
// it reaches the held folder wherever it was moved; nothing climbs out of it; no link on the way is
// followed, while a link to a file at the end is read; names of 255 bytes and trees past PATH_MAX are
// reached by handles alone.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/FolderOpening.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/EitherResolution.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FolderEntryPrinting.h"
#include "tests/support/OpenedFolder.h"
#include "tests/support/RefusedChanges.h"
#include "tests/support/RefusedListing.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::FolderHandle;
using testsupport::openedFolder;
using platform::NativePath;

// Asks about the item itself: a link counts even when its target is missing. The path goes to the
// system whole, so this serves only for paths within its limit.
bool itemStandsAt(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

// Answers the opening's code if that failed, otherwise the write's. Tests of refused names rely on
// getting the opening's code unchanged.
std::int16_t writeAllTo(const NativePath& path, const std::string& bytes) {
    platform::FileHandle handle = platform::kNoFile;
    const std::int16_t opened = platform::openFile(path, false, true, handle);
    if (opened != 0) return opened;
    const std::int16_t written = platform::writeFile(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    platform::closeFile(handle);
    return written;
}

// The file's first bytes, or the code its opening answered.
std::string readAllOf(const NativePath& path) {
    platform::FileHandle handle = platform::kNoFile;
    if (const std::int16_t opened = platform::openFile(path, true, false, handle); opened != 0) {
        return "<" + std::to_string(opened) + ">";
    }
    // The texts compared in these tests are shorter than 64 bytes, so one read is enough.
    char buffer[64] = {};
    std::int32_t read = 0;
    platform::readFile(handle, buffer, sizeof buffer, read);
    platform::closeFile(handle);
    return std::string(buffer, static_cast<std::size_t>(read));
}

// A failed opening gives its code as the only name, such as "<5>", so that a test can expect a
// particular refusal and never takes it for an empty folder.
std::vector<std::string> namesListed(const NativePath& path) {
    platform::FolderListing* listing = nullptr;
    if (const std::int16_t opened = platform::openFolderListing(path, listing); opened != 0) {
        return {"<" + std::to_string(opened) + ">"};
    }
    std::vector<std::string> names;
    for (std::string name; listing->nextNarrow(name);) names.push_back(name);
    platform::closeFolderListing(listing);
    return names;
}

std::int16_t queryOf(const NativePath& path) {
    platform::ItemInfo info;
    return platform::queryItem(path, info);
}

// Each call a test of a name puts to the layer, by what it answers.
struct Call {
    // Shown in the trace, since the calls run in a loop and share one check.
    const char* what;
    std::function<std::int16_t(const NativePath&)> call;
};

// Creating, writing and deleting are among these calls, so one that wrongly reached its item would
// leave a mark on disk. The tests check the items after the loop for that reason. Each call is
// reduced to its result code so that one expectation fits all of them.
std::vector<Call> everyCall() {
    return {
        {"create a file", [](const NativePath& p) { return platform::createNewFile(p); }},
        {"create a folder", [](const NativePath& p) { return platform::createFolder(p); }},
        {"open", [](const NativePath& p) { return writeAllTo(p, "changed"); }},
        {"query", [](const NativePath& p) { return queryOf(p); }},
        {"delete", [](const NativePath& p) { return platform::deleteFile(p); }},
        {"remove a folder", [](const NativePath& p) { return platform::removeEmptyFolder(p); }},
        {"list", [](const NativePath& p) {
             platform::FolderListing* listing = nullptr;
             const std::int16_t code = platform::openFolderListing(p, listing);
             platform::closeFolderListing(listing);
             return code;
         }},
        {"hold", [](const NativePath& p) {
             // The handle is dropped when the lambda returns. Only the code of the opening matters
             // here.
             FolderHandle folder;
             return platform::openFolder(p, folder);
         }},
    };
}

TEST(PathsBelowAFolder, EveryCallReachesTheHeldFolderWhereverItWasMoved) {
    const testsupport::TemporaryFolder temporary;
    ASSERT_EQ(::mkdir(temporary.file("held").c_str(), 0777), 0);
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("held/old"), "old bytes"));
    ASSERT_EQ(::symlink("old", temporary.file("held/link").c_str()), 0);
    // Opened before the rename: the handle stays with the folder itself, while the old path goes
    // on to name another one.
    const FolderHandle held = openedFolder(temporary.file("held"));
    ASSERT_EQ(::rename(temporary.file("held").c_str(), temporary.file("moved").c_str()), 0);
    ASSERT_EQ(::mkdir(temporary.file("held").c_str(), 0777), 0);  // what the old path names now
    // One helper names items through the handle, the other through the folder's new path, so what
    // the layer did is checked by a separate route.
    const auto below = [&held](const char* names) { return NativePath::below(held, names); };
    const auto moved = [&temporary](const char* names) { return temporary.file(std::string("moved/") + names); };

    EXPECT_EQ(platform::createNewFile(below("new")), 0);
    EXPECT_EQ(writeAllTo(below("new"), "written"), 0);
    EXPECT_EQ(testsupport::readBytes(moved("new")), "written");
    // The link's target "old" is found beside it in the moved folder.
    EXPECT_EQ(readAllOf(below("link")), "old bytes");
    std::string target;
    EXPECT_EQ(platform::readLinkTarget(below("link"), target), 0);
    EXPECT_EQ(target, "old");

    platform::ItemInfo info;
    ASSERT_EQ(platform::queryItem(below("old"), info), 0);
    struct stat status {};
    ASSERT_EQ(::stat(moved("old").c_str(), &status), 0);
    // Device and inode together identify the file, so this shows that the query reached the very
    // file in the moved folder.
    EXPECT_EQ(info.identity(), (platform::ItemIdentity{status.st_dev, status.st_ino}));
    // The nine bytes of "old bytes".
    EXPECT_EQ(info.size, 9u);
    const std::uint32_t time = 1000000000;
    EXPECT_EQ(platform::setItemTimes(below("old"), nullptr, &time), 0);
    ASSERT_EQ(::stat(moved("old").c_str(), &status), 0);
    EXPECT_EQ(status.st_mtim.tv_sec, static_cast<time_t>(time));

    EXPECT_EQ(platform::createFolder(below("sub")), 0);
    EXPECT_EQ(platform::createFolder(below("sub")), platform::error::kAlreadyExists);
    EXPECT_EQ(platform::createNewFile(below("sub/deeper")), 0);
    // The target already exists, so this replaces it. "new" is gone afterwards, which is why the
    // listing below shows only link, old and sub.
    EXPECT_EQ(platform::replaceFile(below("new"), below("sub/deeper")), 0);
    EXPECT_EQ(testsupport::readBytes(moved("sub/deeper")), "written");
    EXPECT_EQ(namesListed(below("sub")), std::vector<std::string>{"deeper"});
    // A single dot names the held folder itself.
    EXPECT_EQ(namesListed(below(".")), (std::vector<std::string>{"link", "old", "sub"}));
    EXPECT_EQ(platform::deleteFile(below("sub/deeper")), 0);
    // Works only after "deeper" is deleted, as the folder must be empty.
    EXPECT_EQ(platform::removeEmptyFolder(below("sub")), 0);
    EXPECT_FALSE(itemStandsAt(moved("sub")));

    // A call that had gone by the old path would have left its items in this folder.
    EXPECT_EQ(namesListed(NativePath::fromNarrow(temporary.file("held"))), std::vector<std::string>{})
        << "the folder now at the old path was never reached";
}

TEST(PathsBelowAFolder, NothingClimbsOutOfTheHeldFolder) {
    const testsupport::TemporaryFolder temporary;
    ASSERT_EQ(::mkdir(temporary.file("held").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(temporary.file("held/sub").c_str(), 0777), 0);
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("held/inside"), "inside"));
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("outside"), "outside"));
    const FolderHandle held = openedFolder(temporary.file("held"));

    // Some of these would end inside the held folder after all: "sub/.." is the folder itself and
    // "../held/inside" leads back in. They are refused too, so the rule goes by the names given
    // and not by where they would lead. Absolute paths are refused likewise.
    const std::string climbing[] = {
        "..", "../outside", "sub/../../outside", "sub/..", "../held/inside", temporary.file("outside"), "/",
    };
    for (const std::string& names : climbing) {
        for (const Call& call : everyCall()) {
            SCOPED_TRACE(names + ", " + call.what);
            EXPECT_EQ(call.call(NativePath::below(held, names)), platform::error::kInvalidName);
        }
        // Renaming takes two paths, so it is not among the single-path calls. Here the source is
        // good and only the target climbs. "inside" must survive every attempt, which is checked
        // after the loop.
        EXPECT_EQ(platform::replaceFile(NativePath::below(held, "inside"), NativePath::below(held, names)),
                  platform::error::kInvalidName);
    }
    EXPECT_EQ(testsupport::readBytes(temporary.file("outside")), "outside");
    EXPECT_EQ(testsupport::readBytes(temporary.file("held/inside")), "inside");

    // Names that stay where they are reach what they name.
    EXPECT_EQ(readAllOf(NativePath::below(held, "./inside")), "inside");
    // Empty names and single dots are passed over, so this makes sub/made.
    EXPECT_EQ(platform::createNewFile(NativePath::below(held, "sub//.//made")), 0);
    EXPECT_TRUE(itemStandsAt(temporary.file("held/sub/made")));
}

// The refusals tests make of a full disk or an unreadable folder judge a held folder where it stands now.
TEST(PathsBelowAFolder, TheTestsRefusalsFindTheHeldFolderWhereverItWasMoved) {
    const testsupport::TemporaryFolder temporary;
    ASSERT_EQ(::mkdir(temporary.file("held").c_str(), 0777), 0);
    const FolderHandle held = openedFolder(temporary.file("held"));
    ASSERT_EQ(::rename(temporary.file("held").c_str(), temporary.file("moved").c_str()), 0);
    {
        // The refusal is set on the new path while the call uses the handle, so the two meet only
        // if the handle's present place is looked up. The block lifts this refusal before the next
        // is set.
        const testsupport::RefusedChanges full(temporary.file("moved"), ENOSPC, true);
        EXPECT_EQ(platform::createNewFile(NativePath::below(held, "new")), platform::error::kDiskFull);
    }
    const testsupport::RefusedListing unreadable(temporary.file("moved"), EACCES);
    // The code for EACCES, in the form in which a failed listing is written.
    EXPECT_EQ(namesListed(NativePath::below(held, ".")), std::vector<std::string>{"<5>"});
}

// Runs each test under every way of resolving that the base fixture offers, with one held folder
// and one beside it for links to lead to.
class PathsBelowAFolderEitherWay : public testsupport::EitherResolution {
protected:
    void SetUp() override {
        // The base's own preparation comes first, before any folder is made or opened.
        EitherResolution::SetUp();
        ASSERT_EQ(::mkdir(temporary.file("held").c_str(), 0777), 0);
        ASSERT_EQ(::mkdir(temporary.file("elsewhere").c_str(), 0777), 0);
        held = openedFolder(temporary.file("held"));
    }

    std::string inHeld(const std::string& names) const { return temporary.file("held/" + names); }
    NativePath below(const std::string& names) const { return NativePath::below(held, names); }

    testsupport::TemporaryFolder temporary;
    // Declared after the temporary folder, so the handle is let go before that folder is
    // destroyed.
    FolderHandle held;
};

INSTANTIATE_TEST_SUITE_P(Resolutions, PathsBelowAFolderEitherWay, testsupport::eitherResolution,
                         testsupport::resolutionName);

TEST_P(PathsBelowAFolderEitherWay, ALinkToAFileIsReadButNoLinkToAFolderOnTheWay) {
    ASSERT_TRUE(testsupport::writeBytes(inHeld("file"), "inside"));
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("elsewhere/file"), "elsewhere"));
    ASSERT_EQ(::symlink("file", inHeld("link to file").c_str()), 0);
    ASSERT_EQ(::symlink(temporary.file("elsewhere/file").c_str(), inHeld("link to a file elsewhere").c_str()), 0);
    ASSERT_EQ(::symlink(temporary.file("elsewhere").c_str(), inHeld("link to folder").c_str()), 0);

    EXPECT_EQ(readAllOf(below("link to file")), "inside");
    EXPECT_EQ(readAllOf(below("link to a file elsewhere")), "elsewhere")
        << "a link to a file is read wherever it leads";

    // Following the link would give success or some other code, so this one shows that the walk
    // stopped at the link.
    const std::int16_t linkOnTheWay = platform::errorFromErrno(ELOOP);
    for (const Call& call : everyCall()) {
        SCOPED_TRACE(call.what);
        // One name exists behind the link and the other does not. The first would show a wrong
        // write or deletion, the second a wrong creation.
        EXPECT_EQ(call.call(below("link to folder/file")), linkOnTheWay);
        EXPECT_EQ(call.call(below("link to folder/made")), linkOnTheWay);
    }
    EXPECT_EQ(testsupport::readBytes(temporary.file("elsewhere/file")), "elsewhere");
    EXPECT_FALSE(itemStandsAt(temporary.file("elsewhere/made")));
}

TEST_P(PathsBelowAFolderEitherWay, NamesOf255BytesAreReachedAndLongerOnesRefused) {
    // NAME_MAX is 255 bytes for one name, without the terminating null. The second string is one
    // byte over.
    const std::string longest(NAME_MAX, 'n');
    const std::string tooLong(NAME_MAX + 1, 'n');
    ASSERT_EQ(platform::createFolder(below(longest)), 0);
    FolderHandle folder;
    ASSERT_EQ(platform::openFolderBelow(held, longest, folder), 0);
    ASSERT_EQ(platform::createNewFile(NativePath::below(folder, longest)), 0);
    // Two names of 255 bytes and a separator make 511 bytes: the limit holds for each name, not
    // for the path.
    EXPECT_EQ(writeAllTo(below(longest + "/" + longest), "longest"), 0);
    EXPECT_EQ(testsupport::readBytes(inHeld(longest + "/" + longest)), "longest");
    std::vector<platform::FolderEntry> entries;
    ASSERT_EQ(folder.list(entries), 0);
    EXPECT_EQ(entries, (std::vector<platform::FolderEntry>{{longest, platform::EntryKind::file}}));

    // Paths of 256, 258 and 512 bytes: the long name stands alone, on the way to another, and last
    // behind a folder that exists.
    for (const std::string& names : {tooLong, tooLong + "/x", longest + "/" + tooLong}) {
        for (const Call& call : everyCall()) {
            SCOPED_TRACE(std::string(call.what) + ", " + std::to_string(names.size()) + " bytes");
            EXPECT_EQ(call.call(below(names)), platform::error::kNameTooLong);
        }
    }
}

// A tree too deep for the temporary folder's own removal, removed by handles when the test ends.
struct TreeRemoved {
    std::string top;
    ~TreeRemoved() { testsupport::removeDeepTree(top); }
};

// 500 folders deep, 5,000 bytes of names: more than the system takes in one path, walked one held folder
// at a time and by one path below the top.
TEST_P(PathsBelowAFolderEitherWay, ATreeDeeperThanPathMaxIsWalkedByHandles) {
    constexpr int kDepth = 500;
    // Set up before the first folder is made, so the tree is removed even when an assertion ends
    // the test halfway down. Being declared before the handles, it also outlives them.
    const TreeRemoved removed{inHeld("level-000")};
    std::vector<std::string> names;
    std::string joined;
    FolderHandle folder = held;
    for (int level = 0; level < kDepth; ++level) {
        // "level-000" and its null take 10 bytes, so the buffer has room to spare.
        char name[16];
        std::snprintf(name, sizeof name, "level-%03d", level);
        names.emplace_back(name);
        joined += names.back() + "/";
        ASSERT_EQ(platform::createFolder(NativePath::below(folder, name)), 0) << level;
        FolderHandle inner;
        ASSERT_EQ(platform::openFolderBelow(folder, name, inner), 0) << level;
        // Moves one level down. The next name is then relative to this handle, so no path passed
        // here grows with the depth.
        folder = inner;
    }
    const std::string bottom = joined + "bottom";
    // Makes sure the tree really passes the limit, without which the rest would prove nothing.
    ASSERT_GT(inHeld(bottom).size(), std::size_t{PATH_MAX});
    ASSERT_EQ(platform::createNewFile(NativePath::below(folder, "bottom")), 0);
    EXPECT_EQ(writeAllTo(NativePath::below(folder, "bottom"), "at the bottom"), 0);

    // Starts again from the top, so the second walk relies only on what is on disk.
    folder = held;
    for (const std::string& name : names) {
        std::vector<platform::FolderEntry> entries;
        ASSERT_EQ(folder.list(entries), 0) << name;
        // Exactly one folder stands at each level, so a stray item or a wrong kind is noticed
        // where it occurs.
        ASSERT_EQ(entries, (std::vector<platform::FolderEntry>{{name, platform::EntryKind::folder}}));
        FolderHandle inner;
        ASSERT_EQ(platform::openFolderBelow(folder, name, inner), 0) << name;
        folder = inner;
    }
    EXPECT_EQ(readAllOf(NativePath::below(folder, "bottom")), "at the bottom");
    // The same file by a single path of 5,006 bytes: 500 names of 10 bytes with their separators,
    // and "bottom".
    EXPECT_EQ(readAllOf(below(bottom)), "at the bottom");
    EXPECT_EQ(platform::deleteFile(below(bottom)), 0);
    // The deepest folder is listed by its long path and is empty once its only file is deleted.
    EXPECT_EQ(namesListed(below(joined)), std::vector<std::string>{});
}

}  // namespace
