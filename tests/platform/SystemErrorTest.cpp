#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

#include "platform/process/SystemError.h"

namespace {

struct ErrnoCase {
    int errnoValue;
    std::int16_t expected;
};

TEST(SystemError, MapsPosixErrorsToTheNumbersCallersTestFor) {
    const ErrnoCase cases[] = {
        {0, 0},       {ENOENT, 2},  {ENOTDIR, 3}, {EMFILE, 4},   {EACCES, 5},         {EPERM, 5},
        {EROFS, 5},   {EISDIR, 5},  {EEXIST, 80}, {ENOSPC, 112}, {ENAMETOOLONG, 206},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::errorFromErrno(c.errnoValue), c.expected) << c.errnoValue;
    EXPECT_NE(platform::errorFromErrno(EIO), 0);
}

TEST(SystemError, AnExistingFolderIs183) {
    EXPECT_EQ(platform::folderErrorFromErrno(EEXIST), 183);
    EXPECT_EQ(platform::folderErrorFromErrno(ENOENT), 2);
}

}  // namespace

namespace {

TEST(SystemError, RemembersTheErrnoBehindEachNumberForItsThread) {
    platform::errorFromErrno(EROFS);
    platform::errorFromErrno(ENOSPC);
    platform::errorFromErrno(0);  // a success overwrites nothing
    EXPECT_EQ(platform::systemErrorBehind(5), EROFS);
    EXPECT_EQ(platform::systemErrorBehind(112), ENOSPC);

    platform::errorFromErrno(EDQUOT);
    platform::errorFromErrno(EACCES);
    EXPECT_EQ(platform::systemErrorBehind(5), EACCES);
    EXPECT_EQ(platform::systemErrorBehind(112), EDQUOT);

    // A failure found without a system call behind it is not told by an older one's cause.
    EXPECT_EQ(platform::errorWithCause(5, 0), 5);
    EXPECT_EQ(platform::systemErrorBehind(5), 0);

    int seenByAnotherThread = -1;
    std::thread([&] { seenByAnotherThread = platform::systemErrorBehind(112); }).join();
    EXPECT_EQ(seenByAnotherThread, 0);
}

}  // namespace
