// A file named by a descriptor this process holds ("/proc/self/fd/<n>") is that very file: a pipe takes
// bytes in order and refuses, without writing, any that would go elsewhere; a file appended to keeps what
// it holds; a plain file goes on from where its descriptor stands. A file written in order is not moved
// by the system between its writes.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "foundation/CFail.h"
#include "foundation/files/CFile.h"
#include "platform/files/UnnamedFile.h"
#include "platform/process/SystemError.h"
#include "tests/support/DrainedPipe.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PascalPath.h"
#include "tests/support/TemporaryFolder.h"

namespace helddescriptortest {
namespace {

constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;

std::unique_ptr<CFile> fileOfDescriptor(int descriptor, std::uint32_t access = kReadWrite) {
    auto file = std::make_unique<CFile>(testsupport::pascalPath("unused"), testsupport::pascalPath("/"), kAnyFileCode,
                                        kAnyFileCode, 1, 0, access, access);
    file->nameByOpenDescriptor(descriptor);
    return file;
}

std::int16_t writeText(CFile& file, const std::string& text, std::int16_t origin, std::int32_t offset) {
    return file.write(text.data(), static_cast<std::int32_t>(text.size()), origin, offset);
}

// A descriptor of the file at path, opened with flags; closed with the object.
class OwnDescriptor {
public:
    OwnDescriptor(const std::string& path, int flags) : descriptor(::open(path.c_str(), flags | O_CLOEXEC)) {}
    ~OwnDescriptor() {
        if (descriptor >= 0) ::close(descriptor);
    }
    OwnDescriptor(const OwnDescriptor&) = delete;
    OwnDescriptor& operator=(const OwnDescriptor&) = delete;
    int descriptor;
};

struct ElsewhereCase {
    const char* title;
    std::int16_t origin;
    std::int32_t offset;
};

// After 6 bytes: back to patch the start, back by one, a skip ahead, a skip from the end.
const ElsewhereCase kElsewhere[] = {
    {"the start", kFromStart, 0},
    {"one byte back", kFromCurrent, -1},
    {"past the position", kFromStart, 7},
    {"past the end", kFromEnd, 1},
};

TEST(HeldDescriptorFile, APipeTakesBytesInOrderAndRefusesEveryOtherPlaceWithoutWriting) {
    testsupport::DrainedPipe pipe;
    ASSERT_TRUE(pipe.isOpen());
    auto file = fileOfDescriptor(pipe.descriptor());
    ASSERT_EQ(file->open(), 0);
    // Where the pipe is, however the place is asked: after what went, from here, at the end.
    EXPECT_EQ(writeText(*file, "ab", kFromStart, 0), 0);
    EXPECT_EQ(writeText(*file, "cd", kFromStart, 2), 0);
    EXPECT_EQ(writeText(*file, "ef", kFromEnd, 0), 0);
    for (const ElsewhereCase& c : kElsewhere) {
        SCOPED_TRACE(c.title);
        EXPECT_EQ(writeText(*file, "XX", c.origin, c.offset), platform::error::kCannotSeek);
        EXPECT_EQ(platform::systemErrorBehind(platform::error::kCannotSeek), ESPIPE);
        EXPECT_EQ(file->seek(c.origin, c.offset), platform::error::kCannotSeek);
    }
    EXPECT_EQ(file->setLength(2), platform::error::kCannotSeek);
    // The size and position are what went through; a refused write moved nothing.
    std::int32_t position = -1;
    std::uint32_t size = 0;
    EXPECT_EQ(file->getPosition(position), 0);
    EXPECT_EQ(position, 6);
    EXPECT_EQ(file->getSize(size), 0);
    EXPECT_EQ(size, 6u);
    EXPECT_EQ(file->printLine("%s", "gh"), 0);
    ASSERT_EQ(file->close(), 0);
    EXPECT_EQ(pipe.bytes(), "abcdefgh\r\n");
}

TEST(HeldDescriptorFile, AFileAppendedToKeepsWhatItHoldsAndTakesBytesOnlyAtItsEnd) {
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("log"), "held\n"));
    const OwnDescriptor appending(folder.file("log"), O_WRONLY | O_APPEND);
    ASSERT_GE(appending.descriptor, 0);
    auto file = fileOfDescriptor(appending.descriptor);
    // Made anew it would be cut; held, it stands as it is.
    EXPECT_EQ(file->create(1), 0);
    EXPECT_EQ(file->create(0), platform::error::kFileExists);
    ASSERT_EQ(file->open(), 0);
    EXPECT_EQ(writeText(*file, "one ", kFromCurrent, 0), 0);
    EXPECT_EQ(writeText(*file, "XX", kFromStart, 0), platform::error::kCannotSeek);
    EXPECT_EQ(file->printLine("two"), 0);
    // The limit of an output judges its own bytes, counted from its start.
    std::uint64_t size = 0;
    EXPECT_EQ(file->getFullSize(size), 0);
    EXPECT_EQ(size, 9u);
    ASSERT_EQ(file->close(), 0);
    // The process's own descriptor stays open and in use.
    ASSERT_EQ(::write(appending.descriptor, "!", 1), 1);
    EXPECT_EQ(testsupport::readBytes(folder.file("log")), "held\none two\r\n!");
}

TEST(HeldDescriptorFile, APlainFileGoesOnFromWhereItsDescriptorStandsAndCanStillSeek) {
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("out"), ""));
    const OwnDescriptor held(folder.file("out"), O_RDWR);
    ASSERT_GE(held.descriptor, 0);
    ASSERT_EQ(::write(held.descriptor, "12345", 5), 5);
    auto file = fileOfDescriptor(held.descriptor);
    ASSERT_EQ(file->open(), 0);
    std::int32_t position = -1;
    EXPECT_EQ(file->getPosition(position), 0);
    EXPECT_EQ(position, 5);
    EXPECT_EQ(writeText(*file, "67", kFromCurrent, 0), 0);
    EXPECT_EQ(writeText(*file, "X", kFromStart, 0), 0);
    char read[3] = {};
    EXPECT_EQ(file->read(read, 2, kFromEnd, -2), 0);
    EXPECT_EQ(std::string(read, 2), "67");
    ASSERT_EQ(file->close(), 0);
    EXPECT_EQ(testsupport::readBytes(folder.file("out")), "X234567");
}

// An unnamed file reached by its path is the one the descriptor holds, not a second opening of it.
TEST(HeldDescriptorFile, AnUnnamedFileWrittenByItsPathIsTheDescriptorsOwn) {
    testsupport::TemporaryFolder folder;
    const int unnamed = platform::openUnnamedFile(folder.path());
    ASSERT_GE(unnamed, 0);
    auto file = fileOfDescriptor(unnamed);
    ASSERT_EQ(file->open(), 0);
    EXPECT_EQ(writeText(*file, "body", kFromCurrent, 0), 0);
    ASSERT_EQ(file->close(), 0);
    char read[5] = {};
    EXPECT_EQ(::pread(unnamed, read, 4, 0), 4);
    EXPECT_EQ(std::string(read), "body");
    ::close(unnamed);
}

// A file written in order is where its next write goes already: the system is not asked to move it. A
// descriptor sharing its place shows that: moved behind the object's back, the next write lands there.
TEST(HeldDescriptorFile, WritesInOrderAreNotPrecededByASeek) {
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("out"), ""));
    const OwnDescriptor held(folder.file("out"), O_RDWR);
    ASSERT_GE(held.descriptor, 0);
    auto file = fileOfDescriptor(held.descriptor);
    ASSERT_EQ(file->open(), 0);
    EXPECT_EQ(writeText(*file, "ab", kFromStart, 0), 0);
    ASSERT_EQ(::lseek(held.descriptor, 4, SEEK_SET), 4);
    EXPECT_EQ(writeText(*file, "cd", kFromStart, 2), 0);
    ASSERT_EQ(file->close(), 0);
    EXPECT_EQ(testsupport::readBytes(folder.file("out")), std::string("ab\0\0cd", 6));
}

TEST(HeldDescriptorFile, ADescriptorThatCannotServeTheAccessOrIsNotOpenIsRefused) {
    testsupport::TemporaryFolder folder;
    ASSERT_TRUE(testsupport::writeBytes(folder.file("in"), "text"));
    const OwnDescriptor readOnly(folder.file("in"), O_RDONLY);
    ASSERT_GE(readOnly.descriptor, 0);
    EXPECT_EQ(fileOfDescriptor(readOnly.descriptor)->open(), platform::error::kAccessDenied);
    auto reader = fileOfDescriptor(readOnly.descriptor, kGenericRead);
    ASSERT_EQ(reader->open(), 0);
    char read[5] = {};
    EXPECT_EQ(reader->read(read, 4, kFromStart, 0), 0);
    EXPECT_EQ(std::string(read), "text");

    const OwnDescriptor folderHeld(folder.path(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folderHeld.descriptor, 0);
    EXPECT_EQ(fileOfDescriptor(folderHeld.descriptor, kGenericRead)->open(), platform::error::kAccessDenied);

    const int closed = ::dup(readOnly.descriptor);
    ASSERT_GE(closed, 0);
    ::close(closed);
    EXPECT_EQ(fileOfDescriptor(closed)->open(), platform::error::kFileNotFound);
}

}  // namespace
}  // namespace helddescriptortest
