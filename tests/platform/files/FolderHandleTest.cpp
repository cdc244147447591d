// A folder held by its handle: opened at a path or below another held folder without following a link,
// told by its identity, listed with each entry's kind as it stands, shared by its copies and closed with
// the last, and held however many folders a walk keeps open.
#include "platform/files/FolderHandle.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/files/FileSystem.h"
#include "platform/files/FolderOpening.h"
#include "tests/support/EitherResolution.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FolderEntryPrinting.h"
#include "tests/support/OpenedFolder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::EntryKind;
using platform::FolderEntry;
using platform::FolderHandle;
using testsupport::openedFolder;
using platform::NativePath;

platform::ItemIdentity identityByPath(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return {};
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino)};
}

platform::ItemIdentity identityOfHandle(const FolderHandle& folder) {
    platform::ItemIdentity identity;
    EXPECT_EQ(folder.identity(identity), 0);
    return identity;
}

// Every kind of entry a walk can meet, made by the test with the system's own calls.
void layEveryKind(const std::string& at) {
    ASSERT_TRUE(testsupport::writeBytes(at + "file", "file"));
    ASSERT_EQ(::mkdir((at + "folder").c_str(), 0777), 0);
    ASSERT_EQ(::symlink("file", (at + "link to file").c_str()), 0);
    ASSERT_EQ(::symlink("folder", (at + "link to folder").c_str()), 0);
    ASSERT_EQ(::symlink("nowhere", (at + "dangling link").c_str()), 0);
    ASSERT_EQ(::mkfifo((at + "fifo").c_str(), 0600), 0);
    ASSERT_EQ(::mknod((at + "socket").c_str(), S_IFSOCK | 0600, 0), 0);
}

class FolderHandleOpening : public testsupport::EitherResolution {
protected:
    testsupport::TemporaryFolder temporary;
};

INSTANTIATE_TEST_SUITE_P(Resolutions, FolderHandleOpening, testsupport::eitherResolution, testsupport::resolutionName);

TEST_P(FolderHandleOpening, OpensAFolderBelowAnotherAsTheFolderThere) {
    ASSERT_EQ(::mkdir(temporary.file("outer").c_str(), 0777), 0);
    ASSERT_EQ(::mkdir(temporary.file("outer/inner").c_str(), 0777), 0);
    const FolderHandle top = openedFolder(temporary.path());
    EXPECT_EQ(identityOfHandle(top), identityByPath(temporary.path()));

    const struct {
        const char* names;
        const char* expected;
    } cases[] = {
        {"outer", "outer"},
        {"outer/", "outer"},
        {"outer/inner", "outer/inner"},
        {"./outer//inner/", "outer/inner"},
        {".", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        FolderHandle below;
        ASSERT_EQ(platform::openFolderBelow(top, c.names, below), 0);
        EXPECT_EQ(identityOfHandle(below), identityByPath(temporary.file(c.expected)));
        EXPECT_EQ(::fcntl(below.descriptor(), F_GETFD), FD_CLOEXEC) << "no program started later inherits it";
    }
}

TEST_P(FolderHandleOpening, RefusesWhatIsNoFolderAndNeverFollowsALink) {
    layEveryKind(temporary.path());
    const FolderHandle top = openedFolder(temporary.path());
    const struct {
        const char* names;
        std::int16_t code;
        int cause;  // the errno behind a changed kind
    } cases[] = {
        {"missing", platform::error::kFileNotFound, 0},
        {"file", platform::error::kKindChanged, ENOTDIR},
        {"fifo", platform::error::kKindChanged, ENOTDIR},
        {"socket", platform::error::kKindChanged, ENOTDIR},
        {"link to folder", platform::error::kKindChanged, ELOOP},
        {"link to folder/", platform::error::kKindChanged, ELOOP},
        {"link to file", platform::error::kKindChanged, ELOOP},
        {"dangling link", platform::error::kKindChanged, ELOOP},
        {"link to folder/.", platform::errorFromErrno(ELOOP), 0},
        {"file/folder", platform::error::kPathNotFound, 0},
        {"..", platform::error::kInvalidName, 0},
        {"folder/../..", platform::error::kInvalidName, 0},
        {"/", platform::error::kInvalidName, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.names);
        FolderHandle below;
        EXPECT_EQ(platform::openFolderBelow(top, c.names, below), c.code);
        EXPECT_FALSE(below.isOpen());
        if (c.cause != 0) {
            EXPECT_EQ(platform::systemErrorBehind(c.code), c.cause);
        }
    }
    FolderHandle none;
    FolderHandle below;
    EXPECT_EQ(platform::openFolderBelow(none, "folder", below), platform::error::kNotOpen);
}

TEST(FolderHandle, AtAPathOfItsOwnFollowsALinkAsThePersonNamedIt) {
    const testsupport::TemporaryFolder temporary;
    layEveryKind(temporary.path());
    EXPECT_EQ(identityOfHandle(openedFolder(temporary.file("link to folder"))), identityByPath(temporary.file("folder")));
    FolderHandle folder;
    const auto openAt = [&temporary, &folder](const char* name) {
        return platform::openFolder(NativePath::fromNarrow(temporary.file(name)), folder);
    };
    EXPECT_EQ(openAt("file"), platform::error::kPathNotFound);
    EXPECT_EQ(openAt("fifo"), platform::error::kPathNotFound) << "told at once, not waited on";
}

TEST(FolderHandle, ListsItsEntriesSortedEachWithItsOwnKind) {
    const testsupport::TemporaryFolder temporary;
    layEveryKind(temporary.path());
    ASSERT_TRUE(testsupport::writeBytes(temporary.file(".hidden"), ""));
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("\xC3\xA9t\xC3\xA9"), ""));  // after every ASCII name
    ASSERT_TRUE(testsupport::writeBytes(temporary.file("Zebra"), ""));

    std::vector<FolderEntry> entries;
    ASSERT_EQ(openedFolder(temporary.path()).list(entries), 0);
    const std::vector<FolderEntry> expected = {
        {".hidden", EntryKind::file},
        {"Zebra", EntryKind::file},
        {"dangling link", EntryKind::symbolicLink},
        {"fifo", EntryKind::fifo},
        {"file", EntryKind::file},
        {"folder", EntryKind::folder},
        {"link to file", EntryKind::symbolicLink},
        {"link to folder", EntryKind::symbolicLink},
        {"socket", EntryKind::other},
        {"\xC3\xA9t\xC3\xA9", EntryKind::file},
    };
    EXPECT_EQ(entries, expected);

    EXPECT_EQ(FolderHandle().list(entries), platform::error::kNotOpen);
    EXPECT_TRUE(entries.empty());
}

TEST(FolderHandle, EachListingReadsTheWholeFolder) {
    const testsupport::TemporaryFolder temporary;
    for (const char* name : {"a", "b", "c"}) ASSERT_TRUE(testsupport::writeBytes(temporary.file(name), ""));
    const FolderHandle folder = openedFolder(temporary.path());
    std::vector<FolderEntry> first;
    std::vector<FolderEntry> second;
    ASSERT_EQ(folder.list(first), 0);
    ASSERT_EQ(folder.list(second), 0);
    EXPECT_EQ(first.size(), 3u);
    EXPECT_EQ(second, first) << "a listing does not start where the one before ended";
}

TEST(FolderHandle, CopiesShareOneDescriptorClosedWithTheLast) {
    const testsupport::TemporaryFolder temporary;
    int descriptor = -1;
    {
        FolderHandle copy;
        {
            const FolderHandle original = openedFolder(temporary.path());
            descriptor = original.descriptor();
            copy = original;
            EXPECT_EQ(copy.descriptor(), descriptor);
        }
        EXPECT_NE(::fcntl(descriptor, F_GETFD), -1) << "still open while a copy holds it";
        EXPECT_EQ(identityOfHandle(copy), identityByPath(temporary.path()));
    }
    EXPECT_EQ(::fcntl(descriptor, F_GETFD), -1);
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(FolderHandle().descriptor(), -1);
}

TEST(FolderHandle, StaysOnItsFolderWhenTheFolderIsMoved) {
    const testsupport::TemporaryFolder temporary;
    ASSERT_EQ(::mkdir(temporary.file("before").c_str(), 0777), 0);
    const FolderHandle folder = openedFolder(temporary.file("before"));
    const platform::ItemIdentity held = identityOfHandle(folder);
    ASSERT_EQ(::rename(temporary.file("before").c_str(), temporary.file("after").c_str()), 0);
    ASSERT_EQ(::mkdir(temporary.file("before").c_str(), 0777), 0);  // another folder where it stood

    EXPECT_EQ(identityOfHandle(folder), held);
    EXPECT_EQ(platform::resolvedPath(folder), platform::resolvedPath(temporary.file("after")));
    EXPECT_EQ(platform::resolvedPath(FolderHandle()), "");
}

// Puts the limit on open files back as it was when the object was made.
class OpenFileLimitKept {
public:
    OpenFileLimitKept() { ::getrlimit(RLIMIT_NOFILE, &kept); }
    ~OpenFileLimitKept() { ::setrlimit(RLIMIT_NOFILE, &kept); }
    OpenFileLimitKept(const OpenFileLimitKept&) = delete;
    OpenFileLimitKept& operator=(const OpenFileLimitKept&) = delete;
    const rlimit& limit() const { return kept; }

private:
    rlimit kept{};
};

// The soft limit on open files lowered to what is open now: the next open meets EMFILE, raises the limit
// to the hard one and opens all the same.
TEST(FolderHandle, RaisesTheOpenFileLimitWhenAnOpenMeetsIt) {
    const testsupport::TemporaryFolder temporary;
    const OpenFileLimitKept kept;
    const int lowestFree = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(lowestFree, 0);
    ::close(lowestFree);
    if (kept.limit().rlim_max == RLIM_INFINITY || kept.limit().rlim_max <= static_cast<rlim_t>(lowestFree) + 1) {
        GTEST_SKIP() << "the hard limit leaves no room to raise the soft one into";
    }
    rlimit full = kept.limit();
    full.rlim_cur = static_cast<rlim_t>(lowestFree);
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &full), 0);
    ASSERT_EQ(::open("/dev/null", O_RDONLY | O_CLOEXEC), -1) << "the limit is met";

    FolderHandle folder;
    EXPECT_EQ(platform::openFolder(NativePath::fromNarrow(temporary.path()), folder), 0);
    rlimit raised{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &raised), 0);
    EXPECT_EQ(raised.rlim_cur, raised.rlim_max);
}

}  // namespace
