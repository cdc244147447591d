// The words for a failed file operation: errors that share one number are told apart by the errno kept
// behind it, and a refused permission is told by what was refused.
#include <gtest/gtest.h>

#include <cerrno>

#include "foundation/files/FileFailureCause.h"
#include "platform/process/SystemError.h"

namespace {

TEST(FileFailureCause, ErrorsThatShareANumberAreToldApart) {
    struct Case {
        int errnoValue;
        FileAccess access;
        const char16_t* expected;
    };
    const Case cases[] = {
        {ENOSPC, FileAccess::writing, u"the disk is full"},
        {EDQUOT, FileAccess::writing, u"the disk quota of this user is used up"},
        {EROFS, FileAccess::writing, u"the disk is read-only"},
        {EACCES, FileAccess::writing, u"it may not be written by this user"},
        {EACCES, FileAccess::reading, u"it is not open to this user"},
        {EPERM, FileAccess::reading, u"it is not open to this user"},
        {ENOENT, FileAccess::reading, u"it does not exist"},
        {ENOTDIR, FileAccess::writing, u"a part of its path is not a folder"},
        {ENAMETOOLONG, FileAccess::writing, u"its path is too long"},
        {EFBIG, FileAccess::writing, u"it would be larger than this system allows a file to be"},
        {EIO, FileAccess::reading, u"the system answers error 20005"},
    };
    for (const Case& c : cases) {
        const std::int16_t code = platform::errorFromErrno(c.errnoValue);
        EXPECT_EQ(fileFailureCause(code, c.access), c.expected) << c.errnoValue;
    }
}

TEST(FileFailureCause, OnlyTheNumbersOfFileOperationsAreFileSystemFailures) {
    for (const std::int16_t code : {2, 3, 5, 112, 206, 20005}) EXPECT_TRUE(isFileSystemFailure(code)) << code;
    // A lack of memory, a Stop, a refused format: told by their own words elsewhere.
    for (const std::int16_t code : {0, 12, -9999, 32002, 32003}) EXPECT_FALSE(isFileSystemFailure(code)) << code;
}

}  // namespace
