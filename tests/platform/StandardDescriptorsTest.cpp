// A program started with standard streams closed: each closed one is taken from /dev/null, so that a
// file the program opens next never stands where standard output or error is written.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/process/Terminal.h"
#include "tests/support/StatusInChild.h"

namespace {

bool isDevNull(int descriptor) {
    struct stat shown {};
    struct stat devNull {};
    return fstat(descriptor, &shown) == 0 && stat("/dev/null", &devNull) == 0 && S_ISCHR(shown.st_mode) &&
           shown.st_rdev == devNull.st_rdev;
}

TEST(StandardDescriptors, ClosedStreamsAreTakenFromDevNullBeforeAFileIsOpened) {
    const struct {
        const char* what;
        int (*body)();
    } cases[] = {
        {"output and error closed", [] {
             close(1);
             close(2);
             if (!platform::takeClosedStandardDescriptors()) return 1;
             if (!isDevNull(1) || !isDevNull(2)) return 2;
             const int file = open("/dev/zero", O_RDONLY);
             return file > 2 ? 0 : 3;
         }},
        {"all three closed", [] {
             close(0);
             close(1);
             close(2);
             if (!platform::takeClosedStandardDescriptors()) return 1;
             return isDevNull(0) && isDevNull(1) && isDevNull(2) ? 0 : 2;
         }},
        {"only input closed: the open ones are left as they are", [] {
             const int before = dup(1);
             close(0);
             if (!platform::takeClosedStandardDescriptors()) return 1;
             struct stat kept {};
             struct stat original {};
             if (fstat(1, &kept) != 0 || fstat(before, &original) != 0) return 2;
             if (kept.st_ino != original.st_ino || kept.st_dev != original.st_dev) return 3;
             return isDevNull(0) ? 0 : 4;
         }},
    };
    for (const auto& item : cases) EXPECT_EQ(testsupport::statusInChild(item.body), 0) << item.what;
}

}  // namespace
