// Which paths name a descriptor of this process: its table of open files by "self", by its own number and
// through /dev/fd; nothing else, however close.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "platform/files/HeldDescriptor.h"

namespace {

struct NamedCase {
    std::string path;
    int descriptor;  // -1: names none
};

TEST(HeldDescriptor, OnlyThisProcesssTableOfOpenFilesNamesADescriptor) {
    const std::string own = "/proc/" + std::to_string(::getpid()) + "/fd/";
    const NamedCase cases[] = {
        {"/proc/self/fd/7", 7},
        {"/proc/self/fd/0", 0},
        {own + "12", 12},
        {"/dev/fd/3", 3},
        {"/proc/self/fd/", -1},
        {"/proc/self/fd/5x", -1},
        {"/proc/self/fd/-1", -1},
        {"/proc/self/fd/-5", -1},
        {"/proc/self/fd/+1", -1},
        {"/proc/self/fd/ 1", -1},
        {"/proc/self/fd/1/", -1},
        {"/proc/self/fd/9999999999", -1},
        {"/proc/self/fdinfo/1", -1},
        {"/proc/self/fd", -1},
        {"proc/self/fd/1", -1},
        {"/proc/" + std::to_string(::getpid() + 1) + "/fd/1", -1},
        {"/tmp/out.txt", -1},
        {"", -1},
    };
    for (const NamedCase& c : cases) EXPECT_EQ(platform::heldDescriptorNamedBy(c.path), c.descriptor) << c.path;
}

}  // namespace
