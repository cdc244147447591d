// A path longer than the system takes in one call is read as the system reads a path: links on the way
// followed, ".." taken from the folder it is met in, a relative path from the working folder; and a
// fault on the way answers what the same fault answers on a short path.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "platform/files/FileSystem.h"
#include "platform/files/FolderOpening.h"
#include "platform/files/ReachedParent.h"
#include "platform/files/ScriptOutputFiles.h"
#include "platform/files/WorkingFolder.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::NativePath;
using testsupport::DeepFolder;
using testsupport::TemporaryFolder;

// Paths here are built as byte strings, since joining and measuring them is simpler that way, and
// converted only when handed to the platform calls.
NativePath pathNamed(const std::string& bytes) {
    return NativePath::fromNarrow(bytes);
}

// The item a path names, links followed; a zero identity where there is none.
platform::ItemIdentity identityAt(const std::string& path) {
    // A failed query and a missing item both give the zero identity, so two missing items would
    // compare equal; a test must first check that the identity it expects is not zero.
    platform::ItemInfo info;
    return platform::queryItem(pathNamed(path), info) == 0 ? info.identity() : platform::ItemIdentity{};
}

// The names of the chain's folders from `first` (1: the chain's first) to its end, each with its '/'.
std::string namesFrom(const DeepFolder& chain, std::size_t first) {
    // pathAt(first - 1) is a prefix of the chain's path, so its length is where the wanted names
    // start. For `first` 1 the prefix is the parent folder, and for the chain's depth only the
    // innermost name is left.
    return chain.path().substr(chain.pathAt(first - 1).size());
}

TEST(ReachedParent, AShortPathGoesToTheCallWholeAndALongOneAsItsFolderAndLastName) {
    const TemporaryFolder temporary;
    // The chain takes 4092 bytes, so three more make 4095, the longest path that still leaves room
    // for the ending 0 byte within PATH_MAX.
    const DeepFolder chain(temporary.path(), PATH_MAX - 4);
    const std::string longest = chain.path() + "abc";  // PATH_MAX - 1 bytes
    {
        const platform::ReachedParent at(longest);
        EXPECT_EQ(at.folder(), AT_FDCWD) << "no system call is made for a path the system takes whole";
        // This compares pointers, not text: the name must be the caller's own buffer, passed on
        // uncopied.
        EXPECT_EQ(at.name(), longest.c_str());
    }
    // At 4097 bytes this path no longer fits in one call, so the folder part has to be opened
    // first and the last name given relative to it.
    const std::string longer = longest + "d/";
    const platform::ReachedParent at(longer);
    EXPECT_EQ(at.error(), 0);
    EXPECT_GE(at.folder(), 0);
    EXPECT_STREQ(at.name(), "abcd/") << "the trailing separator stays with the name";
    struct stat reached {};
    struct stat expected {};
    ASSERT_EQ(::fstat(at.folder(), &reached), 0);
    ASSERT_EQ(::stat(chain.path().c_str(), &expected), 0) << "a path the system still takes whole";
    EXPECT_EQ(reached.st_dev, expected.st_dev);
    EXPECT_EQ(reached.st_ino, expected.st_ino);

    // The last name is itself far too long, but only the folders before it are walked, so the
    // missing folder is the fault reported.
    const std::string belowAMissingFolder = chain.path() + "none/" + std::string(PATH_MAX, 'x');
    const platform::ReachedParent missing(belowAMissingFolder);
    EXPECT_EQ(missing.error(), ENOENT);
    EXPECT_EQ(missing.folder(), -1) << "a call made regardless fails rather than reach the working folder";
}

TEST(ReachedParent, APathBelowAHeldFolderStartsAtItsHandleAndLeavesItOpen) {
    const TemporaryFolder temporary;
    ASSERT_EQ(::mkdir((temporary.path() + "sub").c_str(), 0777), 0);
    platform::FolderHandle held;
    ASSERT_EQ(platform::openFolder(pathNamed(temporary.path()), held), 0);
    {
        const NativePath single = NativePath::below(held, "name");
        const platform::ReachedParent at(single);
        EXPECT_EQ(at.folder(), held.descriptor()) << "a single name costs no system call";
        EXPECT_STREQ(at.name(), "name");
    }
    {
        const NativePath deeper = NativePath::below(held, "sub/name/");
        const platform::ReachedParent at(deeper);
        ASSERT_EQ(at.error(), 0);
        // Reaching "sub" takes an opening of its own, so the descriptor has to differ from the
        // held one; the inode check below shows that it is the right folder.
        EXPECT_NE(at.folder(), held.descriptor());
        EXPECT_STREQ(at.name(), "name/");
        struct stat reached {};
        struct stat expected {};
        ASSERT_EQ(::fstat(at.folder(), &reached), 0);
        ASSERT_EQ(::stat((temporary.path() + "sub").c_str(), &expected), 0);
        EXPECT_EQ(reached.st_ino, expected.st_ino);
    }
    // Both ReachedParent objects are gone by now. F_GETFD fails on a closed descriptor, so this
    // catches a destructor that closes one it was only lent.
    EXPECT_NE(::fcntl(held.descriptor(), F_GETFD), -1) << "the held folder's descriptor stays the handle's";
}

TEST(ReachedParent, LinksAndDotDotOnTheWayAreTakenAsTheSystemTakesThem) {
    const TemporaryFolder temporary;
    const DeepFolder chain(temporary.path(), 10000);
    const std::string item = chain.path() + "item";
    ASSERT_EQ(platform::createNewFile(pathNamed(item)), 0);
    const platform::ItemIdentity expected = identityAt(item);
    // Without this check a failed lookup would make `expected` zero, and every case below that
    // also failed to find the item would pass.
    ASSERT_NE(expected, platform::ItemIdentity{});

    // A link in the middle of the chain to a folder higher up: an absolute target and a relative one.
    const std::size_t middle = chain.depth() / 2;
    const std::string linkFolder = chain.pathAt(middle);
    // The links must sit past the limit themselves. With a parent path of 20 bytes, the chain has
    // 50 folders and the middle one, level 25, ends at 20 + 25 * 201 = 5045 bytes.
    ASSERT_GT(linkFolder.size(), std::size_t{PATH_MAX});
    // Level 5 is about a thousand bytes deep, short enough to be stored as a link's target.
    const std::string high = chain.pathAt(5);
    ASSERT_EQ(platform::makeSymbolicLink(high, linkFolder + "absolute"), 0);
    // Three steps up from level `middle` end at level middle - 3, so the path through this link
    // goes on with the name at middle - 2: from level 25 to 22, then name 23.
    ASSERT_EQ(platform::makeSymbolicLink("../../..", linkFolder + "relative"), 0);

    // Going up from the root stays at the root, so surplus "../" do no harm. The 1366 of them make
    // 4098 bytes, enough to pass the limit before the item's own path is added without its first
    // '/'.
    const std::string upToRoot = [] {
        std::string ups;
        while (ups.size() < PATH_MAX) ups += "../";
        return ups;
    }();
    // Every path must end at the same item, so its names resume just below the level its detour
    // reaches: "absolute/" leads to level 5 and goes on with name 6, "absolute/../" leads to level
    // 4 and goes on with name 5.
    const struct Case {
        const char* what;
        std::string path;
    } cases[] = {
        {"an absolute link", linkFolder + "absolute/" + namesFrom(chain, 6) + "item"},
        {"a relative link", linkFolder + "relative/" + namesFrom(chain, middle - 2) + "item"},
        // ".." after a link goes up from where the link leads, not back to the folder that holds it.
        {"'..' after a link", linkFolder + "absolute/../" + namesFrom(chain, 5) + "item"},
        {"'..' and '.' in the chain", chain.path() + "../" + namesFrom(chain, chain.depth()) + "./item"},
        {"separators doubled", chain.pathAt(middle) + "/" + namesFrom(chain, middle + 1) + "item"},
        {"a relative path from the working folder", upToRoot + item.substr(1)},
    };
    for (const Case& c : cases) {
        // A shorter path would go to the system whole and prove nothing about the walk.
        ASSERT_GE(c.path.size(), std::size_t{PATH_MAX}) << c.what;
        EXPECT_EQ(identityAt(c.path), expected) << c.what;
    }
}

TEST(ReachedParent, AFaultOnTheWayAnswersWhatItAnswersOnAShortPath) {
    const TemporaryFolder temporary;
    const DeepFolder chain(temporary.path(), 10000);
    const std::string shortFolder = temporary.file("short/");
    ASSERT_EQ(platform::createFolder(pathNamed(shortFolder)), 0);
    // Both folders get the same three items, so that the length of the path is the only difference
    // between the two answers compared below.
    for (const std::string& folder : {shortFolder, chain.path()}) {
        ASSERT_EQ(platform::createNewFile(pathNamed(folder + "file")), 0);
        ASSERT_EQ(platform::makeSymbolicLink("loop", folder + "loop"), 0);
        ASSERT_EQ(platform::makeSymbolicLink("nowhere/", folder + "dangling"), 0);
    }
    using Call = std::int16_t (*)(const std::string&);
    // The lambdas capture nothing, which lets them convert to the plain function pointer `Call`.
    const struct {
        const char* what;
        Call call;
    } calls[] = {
        {"query", [](const std::string& p) {
             platform::ItemInfo info;
             return platform::queryItem(pathNamed(p), info);
         }},
        {"open", [](const std::string& p) {
             // The handle is closed after a failed open too, which is the expected outcome here,
             // so it needs a defined starting value.
             platform::FileHandle handle = platform::kNoFile;
             const std::int16_t code = platform::openFile(pathNamed(p), true, false, handle);
             platform::closeFile(handle);
             return code;
         }},
        {"create a file", [](const std::string& p) { return platform::createNewFile(pathNamed(p)); }},
        {"create a folder", [](const std::string& p) { return platform::createFolder(pathNamed(p)); }},
        {"delete", [](const std::string& p) { return platform::deleteFile(pathNamed(p)); }},
        {"remove a folder", [](const std::string& p) { return platform::removeEmptyFolder(pathNamed(p)); }},
        {"read a link", [](const std::string& p) {
             std::string target;
             return platform::readLinkTarget(pathNamed(p), target);
         }},
        {"set times", [](const std::string& p) {
             const std::uint32_t time = 1;
             return platform::setItemTimes(pathNamed(p), nullptr, &time);
         }},
        {"list", [](const std::string& p) {
             platform::FolderListing* listing = nullptr;
             const std::int16_t code = platform::openFolderListing(pathNamed(p), listing);
             platform::closeFolderListing(listing);
             return code;
         }},
    };
    // Names of 256 bytes are one past the usual limit of 255 for a single name, so they fail
    // however short the whole path is.
    const struct {
        const char* what;
        std::string below;
        std::int16_t onAShortPath;  // 0: whatever the system answers there, the same on a long one
    } faults[] = {
        {"a missing folder on the way", "missing/x", 2},
        {"a file on the way", "file/x", 3},
        {"a link that leads to itself", "loop/x", 0},
        {"a link that leads nowhere", "dangling/x", 2},
        {"a name of 256 bytes on the way", std::string(256, 'n') + "/x", 206},
        {"a last name of 256 bytes", std::string(256, 'n'), 206},
    };
    // Every call is expected to fail, so creating and deleting leave both folders as they were and
    // all the pairs can share one setup.
    for (const auto& fault : faults) {
        for (const auto& call : calls) {
            SCOPED_TRACE(std::string(call.what) + ", " + fault.what);
            const std::int16_t shortAnswer = call.call(shortFolder + fault.below);
            if (fault.onAShortPath != 0) {
                EXPECT_EQ(shortAnswer, fault.onAShortPath);
            }
            // Success is ruled out here, which is what frees 0 to mean "no fixed code" in the
            // table.
            EXPECT_NE(shortAnswer, 0);
            EXPECT_EQ(call.call(chain.path() + fault.below), shortAnswer);
        }
    }
}

TEST(ReachedParent, AWorkingFolderDeeperThanTheSystemTakesIsToldAndUsed) {
    const TemporaryFolder temporary;
    const DeepFolder chain(temporary.path(), 6000);
    // The way back is kept as a descriptor, which fchdir can use from any depth.
    const int before = ::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(before, 0);
    const int deep = ::open(temporary.path().c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(deep, 0);
    // The test walks there by the chain's names: the path is past what chdir takes.
    int at = deep;
    const std::string names = namesFrom(chain, 1);
    // Each step closes the folder it came from, starting with `deep`, so one descriptor is open
    // between steps. If an opening fails, `at` becomes -1, the remaining steps fail as well, and
    // the check after the loop reports it.
    for (std::size_t start = 0; start < names.size();) {
        const std::size_t slash = names.find('/', start);
        const int inner = ::openat(at, names.substr(start, slash - start).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        at = inner;
        start = slash + 1;
    }
    ASSERT_GE(at, 0);
    // The whole process now works in the deep folder. Results are only collected until the way
    // back is taken, because a fatal assertion in between would return early and leave later tests
    // there.
    ASSERT_EQ(::fchdir(at), 0);
    ::close(at);

    const std::string told = platform::workingFolder();
    const std::int16_t made = platform::createNewFile(pathNamed("relative"));
    platform::ItemInfo info;
    // The file was made by its bare name and is looked up by its full path, which shows that it
    // landed in the deep folder.
    const std::int16_t found = platform::queryItem(pathNamed(chain.path() + "relative"), info);
    ASSERT_EQ(::fchdir(before), 0);
    ::close(before);

    // The temporary folder may itself be reached through a link, so the expected text is the
    // resolved path, with the separator added.
    EXPECT_EQ(told, platform::resolvedPath(chain.path()) + "/");
    EXPECT_EQ(made, 0);
    EXPECT_EQ(found, 0);
}

}  // namespace
