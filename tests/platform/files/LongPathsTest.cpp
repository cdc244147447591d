// Every file call of the platform layer works on a path as long as the file system's folders go: below,
// at and past PATH_MAX (4096 bytes), the most the system takes in one call. The folders are made by the
// test through handles (tests/support/DeepFolder.h), and each call is checked by what it did on disk.
#include <gtest/gtest.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/FolderLock.h"
#include "platform/files/FolderTree.h"
#include "platform/files/HeldItems.h"
#include "platform/files/InProgressFiles.h"
#include "platform/files/ScriptOutputFiles.h"
#include "platform/files/UnnamedFile.h"
#include "platform/files/UnplacedOutput.h"
#include "platform/files/WorkingFolder.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::NativePath;
using testsupport::DeepFolder;
using testsupport::TemporaryFolder;

NativePath narrowPath(const std::string& bytes) {
    return NativePath::fromNarrow(bytes);
}

// The name every item is made under: its path is the folder's and twelve bytes.
constexpr const char* kItem = "item-0000001";
// As long as the first name, so renames and links between the two keep both paths at the tested
// length.
constexpr const char* kOtherItem = "item-0000002";
constexpr std::size_t kItemLength = 12;

// How many descriptors the process has open: a call that left a folder's handle open shows here.
std::size_t openDescriptors() {
    // The count includes the entries "." and ".." and the descriptor of this listing itself. That
    // does no harm, because only two counts taken the same way are compared. It stays 0 when the
    // table cannot be opened.
    std::size_t count = 0;
    if (DIR* table = ::opendir("/proc/self/fd")) {
        while (::readdir(table) != nullptr) ++count;
        ::closedir(table);
    }
    return count;
}

// Closes the handle even when the write failed. The first failure is the one answered: opening,
// then writing, then closing.
std::int16_t writeWhole(const std::string& path, const std::string& bytes) {
    platform::FileHandle handle = platform::kNoFile;
    const std::int16_t opened = platform::openFile(narrowPath(path), false, true, handle);
    if (opened != 0) return opened;
    const std::int16_t written = platform::writeFile(handle, bytes.data(), static_cast<std::int32_t>(bytes.size()));
    const std::int16_t closed = platform::closeFile(handle);
    return written != 0 ? written : closed;
}

// Gives at most the first 64 bytes, enough for the short texts written here. A failed opening
// gives a text no test writes, so that a comparison fails with a readable message.
std::string readWhole(const std::string& path) {
    platform::FileHandle handle = platform::kNoFile;
    if (platform::openFile(narrowPath(path), true, false, handle) != 0) return "<cannot open>";
    char buffer[64] = {};
    std::int32_t read = 0;
    platform::readFile(handle, buffer, sizeof buffer, read);
    platform::closeFile(handle);
    return std::string(buffer, static_cast<std::size_t>(read));
}

// Keeps the names in the order the listing hands them out, which the tests compare exactly. A
// failed opening gives one made-up name instead of an empty list, so it cannot pass for an empty
// folder.
std::vector<std::string> entriesAt(const std::string& path) {
    platform::FolderListing* entries = nullptr;
    if (platform::openFolderListing(narrowPath(path), entries) != 0) return {"<cannot list>"};
    std::vector<std::string> names;
    for (std::string name; entries->nextNarrow(name);) names.push_back(name);
    platform::closeFolderListing(entries);
    return names;
}

// A handle of the folder at an absolute path ending in '/', opened one name at a time by the test itself
// rather than by the calls under test; -1 when a name on the way is missing.
int folderByHandles(const std::string& folder) {
    // O_PATH handles serve only as starting points for further calls and need no read permission
    // on the folders. For "/a/b/" the loop opens "a" (start 1, slash 2), then "b" (start 3, slash
    // 4), and ends at start 5, the size. The closing slash is what ends the last name.
    int current = ::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (std::size_t start = 1; current >= 0 && start < folder.size();) {
        const std::size_t slash = folder.find('/', start);
        const std::string component = folder.substr(start, slash - start);
        const int inner = ::openat(current, component.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(current);
        // The outer handle is closed once the inner one is open or refused, so at most two are
        // open at a time. A refusal leaves -1 here, which ends the loop.
        current = inner;
        start = slash + 1;
    }
    return current;
}

// Whether an item stands in the folder, links not followed.
bool standsAt(const std::string& folder, const char* name) {
    const int current = folderByHandles(folder);
    struct stat status {};
    // Only the short name goes to the system, relative to the handle, so this check works at
    // lengths where a plain stat of the whole path would fail.
    const bool found = current >= 0 && ::fstatat(current, name, &status, AT_SYMLINK_NOFOLLOW) == 0;
    if (current >= 0) ::close(current);
    return found;
}

// The lengths of the items' paths: well below the system's limit, just below it, the longest it takes
// whole, the shortest it does not, and far beyond.
class LongPaths : public testing::TestWithParam<std::size_t> {
protected:
    // The chain is shortened by the item's name so that the whole item path has exactly the
    // parameter's length: for 4096 the folder's path takes 4084 bytes and the name 12.
    LongPaths() : chain(temporary.path(), GetParam() - kItemLength) {}

    std::string item() const { return chain.path() + kItem; }
    std::string otherItem() const { return chain.path() + kOtherItem; }

    TemporaryFolder temporary;
    DeepFolder chain;
};

// PATH_MAX counts the terminating null, so 4095 bytes of path still fit in one call and 4096 do
// not.
INSTANTIATE_TEST_SUITE_P(Bytes, LongPaths, testing::Values(1000, 4000, PATH_MAX - 1, PATH_MAX, 10000),
                         [](const testing::TestParamInfo<std::size_t>& length) {
                             return std::to_string(length.param);
                         });

TEST_P(LongPaths, AFileIsMadeWrittenReadQueriedRenamedAndDeleted) {
    // The other checks say something about a given length only if the path really has it.
    ASSERT_EQ(item().size(), GetParam());
    // Taken after the fixture is built, so that whatever the fixture keeps open is in both counts.
    const std::size_t descriptors = openDescriptors();

    EXPECT_EQ(platform::createNewFile(narrowPath(item())), 0);
    EXPECT_EQ(platform::createNewFile(narrowPath(item())), 80) << "made once only";
    EXPECT_EQ(writeWhole(item(), "written"), 0);
    EXPECT_EQ(readWhole(item()), "written");

    platform::FileHandle handle = platform::kNoFile;
    std::uint64_t size = 0;
    ASSERT_EQ(platform::openFile(narrowPath(item()), true, false, handle), 0);
    EXPECT_EQ(platform::fileSize(handle, size), 0);
    // The seven bytes of "written".
    EXPECT_EQ(size, 7u);
    platform::closeFile(handle);

    const std::uint32_t someTime = 1000000000;
    // Only one of the two times is given. The query below shows that it is the modification time
    // that was set.
    EXPECT_EQ(platform::setItemTimes(narrowPath(item()), nullptr, &someTime), 0);
    platform::ItemInfo info;
    ASSERT_EQ(platform::queryItem(narrowPath(item()), info), 0);
    EXPECT_FALSE(info.isFolder);
    EXPECT_EQ(info.size, 7u);
    EXPECT_EQ(info.modificationTime, someTime);

    // The wide form reaches the same file.
    platform::ItemInfo wide;
    ASSERT_EQ(platform::queryItem(NativePath::fromWide(platform::fileNameFromBytes(item())), wide), 0);
    // Equal identities prove that both forms reached one file, which equal sizes or times would
    // not.
    EXPECT_EQ(wide.identity(), info.identity());

    EXPECT_EQ(platform::replaceFile(narrowPath(item()), narrowPath(otherItem())), 0);
    EXPECT_FALSE(standsAt(chain.path(), kItem));
    EXPECT_EQ(readWhole(otherItem()), "written");
    // The rename took the first file away, so a new one is needed to try the rename over an
    // existing target.
    ASSERT_EQ(platform::createNewFile(narrowPath(item())), 0);
    EXPECT_EQ(writeWhole(item(), "newer"), 0);
    EXPECT_EQ(platform::replaceFile(narrowPath(item()), narrowPath(otherItem())), 0)
        << "over the file that stands there";
    EXPECT_EQ(readWhole(otherItem()), "newer");

    EXPECT_EQ(platform::deleteFile(narrowPath(otherItem())), 0);
    EXPECT_FALSE(standsAt(chain.path(), kOtherItem));
    // With the file gone, deleting and querying answer the same code.
    EXPECT_EQ(platform::deleteFile(narrowPath(otherItem())), 2);
    EXPECT_EQ(platform::queryItem(narrowPath(otherItem()), info), 2);
    EXPECT_EQ(openDescriptors(), descriptors) << "every folder handle is closed when its call ends";
}

TEST_P(LongPaths, AFolderIsMadeListedLockedAndRemoved) {
    // One byte longer than the item's path. With the parameter at PATH_MAX - 1 the item still fits
    // in one call, but the same folder with its separator no longer does.
    const std::string folder = item() + "/";
    const std::size_t descriptors = openDescriptors();

    EXPECT_EQ(platform::createFolder(narrowPath(item())), 0);
    EXPECT_EQ(platform::createFolder(narrowPath(item())), 183);
    platform::ItemInfo info;
    ASSERT_EQ(platform::queryItem(narrowPath(folder), info), 0);
    EXPECT_TRUE(info.isFolder);
    EXPECT_EQ(platform::folderWritable(folder), 0);
    {
        // The block ends the lock's life before the folder is filled and removed, and before
        // descriptors are counted again.
        const platform::FolderLock lock(narrowPath(folder));
        EXPECT_TRUE(lock.held());
    }
    ASSERT_EQ(platform::createNewFile(narrowPath(folder + "b")), 0);
    ASSERT_EQ(platform::createNewFile(narrowPath(folder + ".a")), 0);
    // "b" was made first, yet ".a" is expected first: the listing is not in order of creation, and
    // names with a leading dot are not left out.
    EXPECT_EQ(entriesAt(folder), (std::vector<std::string>{".a", "b"}));
    EXPECT_EQ(entriesAt(chain.path()), (std::vector<std::string>{kItem}));
    EXPECT_EQ(platform::removeEmptyFolder(narrowPath(item())), platform::errorFromErrno(ENOTEMPTY))
        << "a folder that holds anything stays";

    // Folders made below one another, each missing one, and the whole tree removed again.
    EXPECT_EQ(platform::makeFolders(folder + "x/y/z/"), 0);
    // This call answers a plain errno value, unlike the removal above, whose code went through
    // errorFromErrno.
    EXPECT_EQ(platform::makeFolders(folder + "b/z/"), ENOTDIR) << "a file stands in the way";
    EXPECT_EQ(platform::queryItem(narrowPath(folder + "x/y/z"), info), 0);
    EXPECT_TRUE(info.isFolder);
    // Takes only x and what lies below it. The files beside it are deleted one by one below, since
    // the folder can be removed only when empty.
    platform::removeFolderTree(folder + "x/");
    EXPECT_FALSE(standsAt(folder, "x"));

    EXPECT_EQ(platform::deleteFile(narrowPath(folder + "b")), 0);
    EXPECT_EQ(platform::deleteFile(narrowPath(folder + ".a")), 0);
    EXPECT_EQ(platform::removeEmptyFolder(narrowPath(item())), 0);
    EXPECT_FALSE(standsAt(chain.path(), kItem));
    EXPECT_EQ(openDescriptors(), descriptors);
}

TEST_P(LongPaths, LinksAreMadeReadAndResolved) {
    ASSERT_EQ(platform::createNewFile(narrowPath(item())), 0);
    // The target is the bare name of the neighbouring file, so the link's content stays 12 bytes
    // at every path length.
    ASSERT_EQ(platform::makeSymbolicLink(kItem, otherItem()), 0);
    std::string target;
    EXPECT_EQ(platform::readLinkTarget(narrowPath(otherItem()), target), 0);
    EXPECT_EQ(target, kItem);

    // Both name one file, whose resolved path is its folder's and its name.
    const std::string temporaryFolder = platform::resolvedPath(temporary.path());
    // The temporary folder is resolved on its own first, because it may itself be reached through
    // a link. The resolved form has no closing separator, so one is put back before the rest of
    // the chain's path.
    const std::string expected = temporaryFolder + "/" + chain.path().substr(temporary.path().size()) + kItem;
    EXPECT_EQ(platform::resolvedPath(item()), expected);
    EXPECT_EQ(platform::resolvedPath(otherItem()), expected) << "the link is followed";
    // Cuts the item's 12 bytes and the separator before them, as a resolved folder path ends
    // without one.
    EXPECT_EQ(platform::resolvedPath(chain.path()), expected.substr(0, expected.size() - kItemLength - 1));
    EXPECT_EQ(platform::resolvedPath(item() + "-missing"), item() + "-missing") << "what cannot be resolved stays";
}

TEST_P(LongPaths, HeldAndUnplacedItemsAreMadePlacedAndClearedThere) {
    const std::string& folder = chain.path();
    // Both passes use the same folder and the same names, so each must leave the folder empty for
    // the next.
    for (const bool unnamedRefused : {false, true}) {
        SCOPED_TRACE(unnamedRefused ? "under hidden names" : "without names");
        platform::refuseUnnamedFilesForTesting(unnamedRefused);

        std::string heldFile;
        std::string heldFolder;
        int fileHold = -1;
        int folderHold = -1;
        ASSERT_EQ(platform::makeHeldFile(folder, "held file ", heldFile, fileHold), 0);
        ASSERT_EQ(platform::makeHeldFolder(folder, "held folder ", heldFolder, folderHold), 0);
        EXPECT_EQ(heldFile.rfind(folder, 0), 0u);
        // The folder's name is the given prefix and six more characters, and the path returned
        // ends in a separator.
        EXPECT_EQ(heldFolder.size(), folder.size() + std::strlen("held folder XXXXXX/"));
        // Both holds are still open here. The same call is made again after they are closed, so
        // that only the holds can explain the different result.
        platform::removeUnheldItems(folder, {"held file ", "held folder "});
        EXPECT_EQ(entriesAt(folder).size(), 2u) << "held items stay";
        ::close(fileHold);
        ::close(folderHold);
        platform::removeUnheldItems(folder, {"held file ", "held folder "});
        EXPECT_TRUE(entriesAt(folder).empty()) << "items nobody holds go";

        // A usable descriptor is expected in both passes, so refusing unnamed files must not make
        // this call fail.
        const int unnamed = platform::openUnnamedFile(folder);
        EXPECT_GE(unnamed, 0);
        if (unnamed >= 0) ::close(unnamed);

        platform::UnplacedFile output;
        ASSERT_EQ(output.make(folder), 0);
        ASSERT_EQ(output.linkAs(item()), 0);
        platform::UnplacedFile newer;
        ASSERT_EQ(newer.make(folder), 0);
        // Linking never takes the place of a standing item, while replacing does. The refused link
        // leaves the new file usable for the replacement that follows.
        EXPECT_EQ(newer.linkAs(item()), EEXIST);
        EXPECT_EQ(newer.replace(item()), 0);
        std::int64_t changed = 0;
        EXPECT_TRUE(platform::newestModification(item(), changed));

        platform::UnplacedFolder sheets;
        ASSERT_EQ(sheets.make(folder), 0);
        // Puts a file in the first folder, so that the empty listing after the replacement proves
        // that the contents went with the old folder.
        ASSERT_EQ(platform::createNewFile(narrowPath(sheets.folderPath() + "sheet.csv")), 0);
        ASSERT_EQ(sheets.renameAs(otherItem()), 0);
        platform::UnplacedFolder newerSheets;
        ASSERT_EQ(newerSheets.make(folder), 0);
        EXPECT_EQ(newerSheets.replace(otherItem()), 0);
        EXPECT_EQ(entriesAt(otherItem()), std::vector<std::string>{}) << "the new folder stands in the old one's place";
        // Checked while all four output objects are still alive, so their destructors cannot have
        // done the tidying.
        EXPECT_EQ(entriesAt(folder), (std::vector<std::string>{kItem, kOtherItem})) << "nothing hidden is left";
        platform::removeFolderTree(otherItem());
        EXPECT_EQ(platform::deleteFile(narrowPath(item())), 0);
    }
    // The last pass left the refusal on. It would otherwise stay in force for later tests in this
    // process.
    platform::refuseUnnamedFilesForTesting(false);
}

TEST_P(LongPaths, TheLastResortRemovesAFileInProgressThere) {
    ASSERT_EQ(platform::createNewFile(narrowPath(item())), 0);
    // Must stay alive across the next call, which removes the file while it is still registered as
    // in progress.
    platform::InProgressFile staged(narrowPath(item()));
    platform::removeInProgressFiles();
    EXPECT_FALSE(standsAt(chain.path(), kItem));
}

TEST_P(LongPaths, AFifoThereTakesOutputStraight) {
    // The FIFO is made and opened relative to this handle, since its full path can be longer than
    // mkfifo takes.
    const int folder = folderByHandles(chain.path());
    ASSERT_GE(folder, 0);
    if (::mkfifoat(folder, kItem, 0600) != 0) {
        ::close(folder);
        GTEST_SKIP() << "the file system refuses a FIFO: " << std::strerror(errno);
    }
    // The test reads, so that the open for writing finds a reader and never waits.
    const int reader = ::openat(folder, kItem, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ::close(folder);
    // Without a reader the opening below would have nobody to write to.
    ASSERT_GE(reader, 0);
    EXPECT_TRUE(platform::takesOutputStraight(item()));
    int writer = -1;
    ASSERT_EQ(platform::openStraightOutput(item(), writer), 0);
    EXPECT_EQ(::write(writer, "out", 3), 3);
    // Larger than the three bytes sent and filled with zeros, so the text read is terminated for
    // the string comparison.
    char got[8] = {};
    EXPECT_EQ(::read(reader, got, sizeof got), 3);
    EXPECT_STREQ(got, "out");
    ::close(writer);
    ::close(reader);
}

}  // namespace
