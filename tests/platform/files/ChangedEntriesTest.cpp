// An entry that changed kind between its folder's listing and its opening through the folder's handle:
// a folder swapped for a symbolic link to elsewhere is refused, never followed; a plain file that became a
// FIFO, a folder or a link to one is told as changed, at once, without waiting on the FIFO.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/FolderOpening.h"
#include "tests/support/DeepFolder.h"
#include "tests/support/EitherResolution.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FolderEntryPrinting.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::EntryKind;
using platform::FolderEntry;
using platform::FolderHandle;
using platform::NativePath;

bool anythingAt(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0;
}

std::vector<FolderEntry> listedEntries(const FolderHandle& folder) {
    std::vector<FolderEntry> entries;
    EXPECT_EQ(folder.list(entries), 0);
    return entries;
}

// Opens the file, closes it again, and answers the code of the opening.
std::int16_t openingOf(const NativePath& path, bool forReading, bool forWriting) {
    platform::FileHandle handle = platform::kNoFile;
    const std::int16_t code = platform::openFile(path, forReading, forWriting, handle);
    EXPECT_EQ(handle == platform::kNoFile, code != 0);
    platform::closeFile(handle);
    return code;
}

class ChangedEntries : public testsupport::EitherResolution {
protected:
    void SetUp() override {
        EitherResolution::SetUp();
        ASSERT_EQ(::mkdir(walked().c_str(), 0777), 0);
        held = heldOf(walked());
    }

    std::string walked(const std::string& names = "") const { return temporary.file("walked/" + names); }

    static FolderHandle heldOf(const std::string& path) {
        FolderHandle folder;
        EXPECT_EQ(platform::openFolder(NativePath::fromNarrow(path), folder), 0);
        return folder;
    }

    testsupport::TemporaryFolder temporary;
    FolderHandle held;
};

INSTANTIATE_TEST_SUITE_P(Resolutions, ChangedEntries, testsupport::eitherResolution, testsupport::resolutionName);

TEST_P(ChangedEntries, AFolderSwappedForALinkAfterItsListingIsRefused) {
    ASSERT_EQ(::mkdir(temporary.file("elsewhere").c_str(), 0777), 0);
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("elsewhere/doc"), "elsewhere"));
    const std::string targets[] = {temporary.file("elsewhere"), "../elsewhere"};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        ASSERT_EQ(::mkdir(walked("sub").c_str(), 0777), 0);
        ASSERT_TRUE(testsupport::writeBytes(walked("sub/doc"), "walked"));
        ASSERT_EQ(listedEntries(held), (std::vector<FolderEntry>{{"sub", EntryKind::folder}}));

        ASSERT_EQ(::rename(walked("sub").c_str(), temporary.file("set aside").c_str()), 0);
        ASSERT_EQ(::symlink(target.c_str(), walked("sub").c_str()), 0);

        FolderHandle sub;
        EXPECT_EQ(platform::openFolderBelow(held, "sub", sub), platform::error::kKindChanged);
        EXPECT_EQ(platform::systemErrorBehind(platform::error::kKindChanged), ELOOP);
        platform::FolderListing* listing = nullptr;
        EXPECT_EQ(platform::openFolderListing(NativePath::below(held, "sub"), listing), platform::error::kKindChanged);
        EXPECT_EQ(listing, nullptr);
        const std::int16_t linkOnTheWay = platform::errorFromErrno(ELOOP);
        EXPECT_EQ(openingOf(NativePath::below(held, "sub/doc"), true, false), linkOnTheWay);
        EXPECT_EQ(platform::createNewFile(NativePath::below(held, "sub/made")), linkOnTheWay);
        EXPECT_EQ(platform::deleteFile(NativePath::below(held, "sub/doc")), linkOnTheWay);
        EXPECT_EQ(testsupport::readBytes(temporary.file("elsewhere/doc")), "elsewhere");
        EXPECT_FALSE(anythingAt(temporary.file("elsewhere/made")));

        ASSERT_EQ(::unlink(walked("sub").c_str()), 0);
        testsupport::removeDeepTree(temporary.file("set aside"));
    }
}

struct Swap {
    const char* what;
    std::function<int(const std::string&)> make;  // puts the new item at the path; 0 or an errno
    bool forReading;
    bool forWriting;
    std::int16_t onAPathOfItsOwn;  // what the same opening answers there, as it always has
};

// Each case a plain file listed as one, replaced by something else before it is opened.
TEST_P(ChangedEntries, AFileThatBecameAnotherKindIsToldWithoutWaiting) {
    ASSERT_EQ(::mkdir(temporary.file("folder").c_str(), 0777), 0);
    ASSERT_EQ(::mkfifo(temporary.file("fifo").c_str(), 0600), 0);
    const auto fifo = [](const std::string& at) { return ::mkfifo(at.c_str(), 0600) == 0 ? 0 : errno; };
    const auto folder = [](const std::string& at) { return ::mkdir(at.c_str(), 0777) == 0 ? 0 : errno; };
    const auto socket = [](const std::string& at) {
        return ::mknod(at.c_str(), S_IFSOCK | 0600, 0) == 0 ? 0 : errno;
    };
    const auto linkTo = [this](const char* name) {
        return [target = temporary.file(name)](const std::string& at) {
            return ::symlink(target.c_str(), at.c_str()) == 0 ? 0 : errno;
        };
    };
    const std::int16_t noReader = platform::errorFromErrno(ENXIO);
    const Swap swaps[] = {
        {"a FIFO, read", fifo, true, false, platform::error::kAccessDenied},
        {"a FIFO, written with no reader", fifo, false, true, noReader},
        {"a FIFO, read and written", fifo, true, true, platform::error::kAccessDenied},
        {"a folder, read", folder, true, false, platform::error::kAccessDenied},
        {"a folder, written", folder, false, true, platform::error::kAccessDenied},
        {"a link to a folder", linkTo("folder"), true, false, platform::error::kAccessDenied},
        {"a link to a FIFO", linkTo("fifo"), true, false, platform::error::kAccessDenied},
        {"a socket", socket, true, false, noReader},
    };
    for (const Swap& swap : swaps) {
        SCOPED_TRACE(swap.what);
        ASSERT_TRUE(testsupport::writeBytes(walked("doc"), "a plain file"));
        ASSERT_EQ(listedEntries(held), (std::vector<FolderEntry>{{"doc", EntryKind::file}}));
        ASSERT_EQ(::unlink(walked("doc").c_str()), 0);
        ASSERT_EQ(swap.make(walked("doc")), 0);

        EXPECT_EQ(openingOf(NativePath::below(held, "doc"), swap.forReading, swap.forWriting),
                  platform::error::kKindChanged);
        EXPECT_EQ(openingOf(NativePath::fromNarrow(walked("doc")), swap.forReading, swap.forWriting),
                  swap.onAPathOfItsOwn);
        testsupport::removeDeepTree(walked("doc"));
    }
}

TEST_P(ChangedEntries, AFolderThatBecameAFileIsTold) {
    ASSERT_EQ(::mkdir(walked("sub").c_str(), 0777), 0);
    ASSERT_EQ(listedEntries(held), (std::vector<FolderEntry>{{"sub", EntryKind::folder}}));
    ASSERT_EQ(::rmdir(walked("sub").c_str()), 0);
    ASSERT_TRUE(testsupport::writeBytes(walked("sub"), "a plain file"));

    FolderHandle sub;
    EXPECT_EQ(platform::openFolderBelow(held, "sub", sub), platform::error::kKindChanged);
    EXPECT_EQ(platform::systemErrorBehind(platform::error::kKindChanged), ENOTDIR);
    EXPECT_EQ(platform::createNewFile(NativePath::below(held, "sub/made")), platform::error::kPathNotFound);
}

}  // namespace
