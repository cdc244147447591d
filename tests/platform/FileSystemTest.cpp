/*
 * Runs the platform file calls against real files in temporary folders and compares their answers
 * with the fixed error numbers callers test for, 0 being success. Paths go in as bytes through
 * pathOf or as UTF-16 through fromWide; the mapping tests pin how the two forms convert, and the
 * listing tests then rely on that. Helpers run a whole open, use and close, so an expectation sees
 * only the answers. Where the file system may refuse a FIFO, a link or a name, the test skips with
 * the errno text. Refusals are simulated by scoped objects, built after the setup they must not
 * disturb.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/RefusedChanges.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::NativePath;

using testsupport::writeBytes;

// A path that cannot be used still yields a NativePath; it carries its problem along, and the call
// that receives it answers the error.
NativePath pathOf(const std::string& bytes) {
    return NativePath::fromNarrow(bytes);
}

// Opens the file for reading and closes it again; the answer of the open.
std::int16_t openOf(const std::string& path) {
    platform::FileHandle handle = platform::kNoFile;
    const std::int16_t code = platform::openFile(pathOf(path), true, false, handle);
    // Runs after a failed open as well; closing a handle that is kNoFile answers 0.
    platform::closeFile(handle);
    return code;
}

// Reads errno when called, so it belongs directly after the failed call: another library call in
// between may overwrite the number.
std::string lastSystemError() {
    return std::strerror(errno);
}

// Makes queryItem answer as where statx is refused, for the life of the object.
class StatxRefused {
public:
    StatxRefused() { platform::refuseStatxForTesting(true); }
    // Runs even when a failed ASSERT leaves the test early, so later tests query normally again.
    // It sets false rather than the earlier state, so two of these objects must not overlap.
    ~StatxRefused() { platform::refuseStatxForTesting(false); }
    // A copy's destructor would end the refusal while the first object is still alive.
    StatxRefused(const StatxRefused&) = delete;
    StatxRefused& operator=(const StatxRefused&) = delete;
};

// ---- the file-name mapping --------------------------------------------------------------------

struct NameCase {
    const char* what;
    std::string bytes;
    // An escape is the unit 0xDC00 plus the byte, so 0xFF becomes 0xDCFF; each byte of a rejected
    // sequence gets its own.
    std::u16string name;
};

TEST(FileName, MapsValidUtf8ToCharactersAndEveryOtherByteToAnEscape) {
    // Each row is checked in both directions. In the last one the literals are split because the
    // "b" would otherwise be read as another hex digit of the escape before it.
    const NameCase cases[] = {
        {"ASCII", "plain.txt", u"plain.txt"},
        {"two-byte character", "caf\xC3\xA9", u"caf\u00E9"},
        {"character outside the BMP", "\xF0\x9F\x98\x80.doc", u"\U0001F600.doc"},
        {"byte 0xFF", "bad\xFF", u"bad\xDCFF"},
        {"Latin-1 text", "\xE9t\xE9", u"\xDCE9t\xDCE9"},
        {"sequence cut off at the end", "x\xC3", u"x\xDCC3"},
        {"overlong form of '/'", "\xC0\xAF", u"\xDCC0\xDCAF"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"lone continuation byte", "a\x80" "b", u"a\xDC80" u"b"},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(platform::fileNameFromBytes(c.bytes), c.name) << c.what;
        EXPECT_EQ(platform::fileNameToBytes(c.name), c.bytes) << c.what;
    }
}

TEST(FileName, EveryByteStringSurvivesTheRoundTrip) {
    // Starts at 1 because no path may hold a zero byte. From 128 upwards a single byte is never
    // valid UTF-8, so that half tests every escape.
    for (int b = 1; b < 256; ++b) {
        const std::string one(1, static_cast<char>(b));
        EXPECT_EQ(platform::fileNameToBytes(platform::fileNameFromBytes(one)), one) << b;
    }
    // The fixed seed makes a failing round come up again on the next run.
    std::mt19937 generator(20240611);
    std::uniform_int_distribution<int> byte(1, 255);
    for (int round = 0; round < 2000; ++round) {
        // Lengths go from 1 to 17: round 16 gives 17 bytes and round 17 starts again at 1. Longer
        // strings let valid sequences, cut-off ones and stray bytes meet.
        std::string bytes(static_cast<std::size_t>(round % 17 + 1), ' ');
        for (char& c : bytes) c = static_cast<char>(byte(generator));
        ASSERT_EQ(platform::fileNameToBytes(platform::fileNameFromBytes(bytes)), bytes) << round;
    }
}

TEST(FileName, ALoneSurrogateOutsideTheEscapesIsWrittenInItsThreeByteForm) {
    // 0xD800 stands for no single byte, so it is encoded like an ordinary character: its bits
    // split into 1101, 100000 and 000000, giving ED A0 80. Going from wide to bytes and back
    // therefore does not restore this name; only the direction from bytes to wide and back is
    // lossless.
    EXPECT_EQ(platform::fileNameToBytes(u"\xD800"), "\xED\xA0\x80");
    // The same bytes read back as three escapes, which name the same file again.
    EXPECT_EQ(platform::fileNameToBytes(platform::fileNameFromBytes("\xED\xA0\x80")), "\xED\xA0\x80");
}

// ---- paths ------------------------------------------------------------------------------------

TEST(NativePath, EitherFormTakesAPathOfAnyLengthButNoneHoldsAZero) {
    // The length is the system's to refuse, name by name (see tests/platform/files/LongPathsTest.cpp).
    EXPECT_EQ(NativePath::fromNarrow(std::string(20000, 'a')).problem(), 0);
    EXPECT_EQ(NativePath::fromWide(std::u16string(20000, u'a')).problem(), 0);
    // The explicit length of 3 keeps the zero and the "b"; built from the literal alone, the
    // string would end after "a".
    EXPECT_EQ(NativePath::fromNarrow(std::string("a\0b", 3)).problem(), platform::error::kInvalidName);
    EXPECT_EQ(NativePath::fromWide(std::u16string(u"a\0b", 3)).problem(), platform::error::kInvalidName);
    EXPECT_EQ(NativePath::fromWide(u"d\xDCFF").bytes(), "d\xFF");
}

// ---- results of the calls ----------------------------------------------------------------------

TEST(FileSystem, AnswersTheErrorNumbersCallersTestFor) {
    testsupport::TemporaryFolder folder;
    writeBytes(folder.file("file"), "data");
    std::filesystem::create_directory(folder.file("sub"));
    struct Case {
        const char* what;
        std::int16_t code;
        std::int16_t expected;
    };
    // The calls run here, in row order, while the array is filled; the loop below only compares.
    // The rows share "file" and "sub", so each must leave them in place: the refused delete of
    // "sub" is what lets the later row find an existing folder. A missing parent answers 2, but a
    // parent that is a file answers 3.
    const Case cases[] = {
        {"create over a file", platform::createNewFile(pathOf(folder.file("file"))), 80},
        {"create over a folder", platform::createNewFile(pathOf(folder.file("sub"))), 80},
        {"create in a missing folder", platform::createNewFile(pathOf(folder.file("none/x"))), 2},
        {"open a missing file", openOf(folder.file("missing")), 2},
        {"open below a file", openOf(folder.file("file/x")), 3},
        {"open a folder as a file", openOf(folder.file("sub")), 5},
        {"open a file", openOf(folder.file("file")), 0},
        {"delete a folder", platform::deleteFile(pathOf(folder.file("sub"))), 5},
        {"delete a missing file", platform::deleteFile(pathOf(folder.file("missing"))), 2},
        {"create an existing folder", platform::createFolder(pathOf(folder.file("sub"))), 183},
        {"create a folder where a file is", platform::createFolder(pathOf(folder.file("file"))), 183},
        {"create a folder in a missing one", platform::createFolder(pathOf(folder.file("none/x"))), 2},
        {"a path with a zero", platform::createFolder(NativePath::fromNarrow(std::string("a\0b", 3))), 123},
        {"a name longer than the file system takes", platform::createNewFile(pathOf(std::string(600, 'a'))), 206},
    };
    for (const Case& c : cases) EXPECT_EQ(c.code, c.expected) << c.what;
}

TEST(FileSystem, OpeningAFifoNeverBlocksAndFailsWith5) {
    testsupport::TemporaryFolder folder;
    if (mkfifo(folder.file("pipe").c_str(), 0600) != 0) GTEST_SKIP() << "the file system refuses a FIFO: " << lastSystemError();
    // A plain open for reading waits until some process opens the FIFO for writing. None does
    // here, so an open that blocked would hang the whole test run.
    EXPECT_EQ(openOf(folder.file("pipe")), 5);
}

TEST(FileSystem, ReadsWhatThereIsAndRefusesBadPositionsAndCounts) {
    testsupport::TemporaryFolder folder;
    writeBytes(folder.file("f"), "0123456789");
    platform::FileHandle handle = platform::kNoFile;
    ASSERT_EQ(platform::openFile(pathOf(folder.file("f")), true, true, handle), 0);

    char buffer[32] = {};
    // Starts at a value no read can report, so a count that was never written shows up.
    std::int32_t bytesRead = -1;
    EXPECT_EQ(platform::seekFile(handle, platform::kFromStart, 7, nullptr), 0);
    // Only three of the ten bytes lie past position 7; a short read is a success, and the count
    // tells how much arrived.
    EXPECT_EQ(platform::readFile(handle, buffer, 10, bytesRead), 0);
    EXPECT_EQ(bytesRead, 3);
    EXPECT_EQ(std::string(buffer, 3), "789");

    std::int64_t position = 0;
    EXPECT_EQ(platform::seekFile(handle, platform::kFromEnd, -4, &position), 0);
    // Four back from the end of ten bytes is position 6, counted from the start.
    EXPECT_EQ(position, 6);
    // From here to the length of -1 the handle is open, so these answers come from the arguments
    // and not from a closed file.
    EXPECT_EQ(platform::seekFile(handle, platform::kFromStart, -1, nullptr), platform::error::kNegativeSeek);
    EXPECT_EQ(platform::seekFile(handle, 3, 0, nullptr), platform::error::kInvalidParameter);
    EXPECT_EQ(platform::readFile(handle, buffer, -1, bytesRead), platform::error::kInvalidParameter);
    EXPECT_EQ(platform::writeFile(handle, nullptr, 4), platform::error::kInvalidParameter);
    EXPECT_EQ(platform::setFileLength(handle, -1), platform::error::kInvalidParameter);

    EXPECT_EQ(platform::setFileLength(handle, 4), 0);
    std::uint64_t size = 0;
    EXPECT_EQ(platform::fileSize(handle, size), 0);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(platform::closeFile(handle), 0);
    // Closing resets the caller's handle, which is why the calls below answer kNotOpen and a
    // second close is harmless.
    EXPECT_EQ(handle, platform::kNoFile);

    EXPECT_EQ(platform::readFile(handle, buffer, 1, bytesRead), platform::error::kNotOpen);
    EXPECT_EQ(platform::writeFile(handle, buffer, 1), platform::error::kNotOpen);
    EXPECT_EQ(platform::fileSize(handle, size), platform::error::kNotOpen);
    EXPECT_EQ(platform::closeFile(handle), 0);
}

TEST(FileSystem, QueriesKindHiddenSizeAndTimes) {
    testsupport::TemporaryFolder folder;
    writeBytes(folder.file(".profile"), "abc");
    std::filesystem::create_directory(folder.file("docs"));

    platform::ItemInfo info;
    ASSERT_EQ(platform::queryItem(pathOf(folder.file(".profile")), info), 0);
    EXPECT_FALSE(info.isFolder);
    EXPECT_TRUE(info.isHidden);
    EXPECT_EQ(info.size, 3u);
    EXPECT_NE(info.creationTime, 0u);

    // The trailing slash is deliberate: a folder must be found when spelt with one.
    ASSERT_EQ(platform::queryItem(pathOf(folder.file("docs/")), info), 0);
    EXPECT_TRUE(info.isFolder);
    EXPECT_FALSE(info.isHidden);
    EXPECT_EQ(platform::queryItem(pathOf(folder.file("missing")), info), 2);

    const std::uint32_t noon = 1700000000;  // 2023-11-14
    // The third argument is the modification time, and the query below must return it to the
    // second.
    EXPECT_EQ(platform::setItemTimes(pathOf(folder.file(".profile")), nullptr, &noon), 0);
    ASSERT_EQ(platform::queryItem(pathOf(folder.file(".profile")), info), 0);
    EXPECT_EQ(info.modificationTime, noon);
    EXPECT_EQ(platform::setItemTimes(pathOf(folder.file("missing")), nullptr, &noon), 2);
}

TEST(FileSystem, QueriesWithStatWhereStatxIsRefused) {
    testsupport::TemporaryFolder folder;
    writeBytes(folder.file(".profile"), "abc");
    std::filesystem::create_directory(folder.file("docs"));
    const std::uint32_t noon = 1700000000;
    // Puts the modification time well in the past, so that the creation time checked below cannot
    // be mistaken for the moment the file was made.
    ASSERT_EQ(platform::setItemTimes(pathOf(folder.file(".profile")), nullptr, &noon), 0);

    // Built after the setup and alive to the end of the test, so every query below takes the
    // fallback.
    const StatxRefused refused;
    platform::ItemInfo info;
    ASSERT_EQ(platform::queryItem(pathOf(folder.file(".profile")), info), 0);
    EXPECT_FALSE(info.isFolder);
    EXPECT_TRUE(info.isHidden);
    EXPECT_EQ(info.size, 3u);
    EXPECT_EQ(info.modificationTime, noon);
    EXPECT_EQ(info.creationTime, noon) << "stat keeps no birth time: the modification time stands in";
    ASSERT_EQ(platform::queryItem(pathOf(folder.file("docs/")), info), 0);
    EXPECT_TRUE(info.isFolder);
    EXPECT_EQ(platform::queryItem(pathOf(folder.file("missing")), info), 2);
    // A path below a plain file must still answer 3 and not 2, so the fallback has to keep the two
    // failures apart.
    EXPECT_EQ(platform::queryItem(pathOf(folder.file(".profile/x")), info), 3);
}

TEST(FileSystem, ALinkTargetIsReadWholeWhateverItsLength) {
    testsupport::TemporaryFolder folder;
    // Around the sizes the buffer takes as it grows: a target that fills a buffer exactly must not be
    // taken for a whole one.
    for (const std::size_t length : {1, 255, 256, 257, 511, 512, 513, 1024, 4000}) {
        // Nothing by this name exists; a link stores its target as text, so it can be read back
        // without being followed.
        const std::string target(length, 't');
        const std::string link = folder.file("link" + std::to_string(length));
        if (::symlink(target.c_str(), link.c_str()) != 0) {
            // Skipping leaves the test at the first refused length, so the checks after the loop
            // do not run either.
            GTEST_SKIP() << "the file system refuses a link to " << length << " bytes: " << lastSystemError();
        }
        // Starts with text so that a call that appends to the string, or leaves it alone, is
        // noticed.
        std::string read = "unchanged";
        ASSERT_EQ(platform::readLinkTarget(pathOf(link), read), 0) << length;
        EXPECT_EQ(read.size(), length);
        // Compared inside EXPECT_TRUE so that a failure does not print thousands of letters.
        EXPECT_TRUE(read == target) << length;
    }
    std::string read;
    EXPECT_EQ(platform::readLinkTarget(pathOf(folder.file("missing")), read), 2);
    writeBytes(folder.file("plain"), "x");
    EXPECT_NE(platform::readLinkTarget(pathOf(folder.file("plain")), read), 0) << "a plain file is no link";
}

// The names in a folder's listing, in the narrow form.
std::vector<std::string> narrowListing(const std::string& path) {
    platform::FolderListing* listing = nullptr;
    std::vector<std::string> names;
    // A folder that cannot be listed gives a name no test expects, so it is not mistaken for an
    // empty folder.
    if (platform::openFolderListing(pathOf(path), listing) != 0) return {"<cannot list>"};
    for (std::string name; listing->nextNarrow(name);) names.push_back(name);
    platform::closeFolderListing(listing);
    return names;
}

TEST(FileSystem, ListingsAreSortedAndShowHiddenEntries) {
    testsupport::TemporaryFolder folder;
    for (const char* name : {"b", "a", ".hidden", "C", "z\xC3\xA9"}) writeBytes(folder.file(name), "x");
    std::filesystem::create_directory(folder.file("sub"));

    // The order is by byte value, not by alphabet: "." (0x2E), "C" (0x43), "a" (0x61), and 0xC3
    // only decides after "z". Folders are mixed in with files.
    const std::vector<std::string> expected = {".hidden", "C", "a", "b", "sub", "z\xC3\xA9"};
    EXPECT_EQ(narrowListing(folder.path()), expected);

    platform::FolderListing* listing = nullptr;
    ASSERT_EQ(platform::openFolderListing(NativePath::fromWide(u"" + platform::fileNameFromBytes(folder.path())), listing), 0);
    std::vector<std::u16string> wide;
    for (std::u16string name; listing->nextWide(name);) wide.push_back(name);
    platform::closeFolderListing(listing);
    EXPECT_EQ(listing, nullptr);
    // Stops the test on a wrong count, since the next check indexes the sixth name.
    ASSERT_EQ(wide.size(), expected.size());
    EXPECT_EQ(wide[5], u"z\u00E9");

    EXPECT_EQ(platform::openFolderListing(pathOf(folder.file("missing")), listing), 2);
    EXPECT_EQ(listing, nullptr);
    // A plain file answers 3, where a missing folder answers 2.
    EXPECT_EQ(platform::openFolderListing(pathOf(folder.file("a")), listing), 3);
}

TEST(FileSystem, ListingsNeverShowALinkToAFolder) {
    testsupport::TemporaryFolder folder;
    writeBytes(folder.file("a"), "x");
    std::filesystem::create_directory(folder.file("sub"));
    if (::symlink(folder.file("sub").c_str(), folder.file("linkToSub").c_str()) != 0 ||
        ::symlink(folder.file("a").c_str(), folder.file("linkToA").c_str()) != 0) {
        GTEST_SKIP() << "the file system refuses symbolic links: " << lastSystemError();
    }
    // The link to the file stays, under its own name; only the one that leads to a folder is left
    // out.
    EXPECT_EQ(narrowListing(folder.path()), (std::vector<std::string>{"a", "linkToA", "sub"}));
}

TEST(FileSystem, ANameThatIsNotUtf8IsListedAsItsEscapesAndOpensAgain) {
    testsupport::TemporaryFolder folder;
    writeBytes(folder.file("b"), "x");
    if (!writeBytes(folder.file("\xFF" "raw"), "raw")) {
        GTEST_SKIP() << "the file system refuses a name that is not UTF-8: " << lastSystemError();
    }
    // 0xFF sorts after "b" because bytes compare as unsigned values.
    EXPECT_EQ(narrowListing(folder.path()), (std::vector<std::string>{"b", "\xFF" "raw"}));

    platform::FolderListing* listing = nullptr;
    ASSERT_EQ(platform::openFolderListing(NativePath::fromWide(platform::fileNameFromBytes(folder.path())), listing), 0);
    std::vector<std::u16string> wide;
    for (std::u16string name; listing->nextWide(name);) wide.push_back(name);
    platform::closeFolderListing(listing);
    ASSERT_EQ(wide.size(), 2u);
    EXPECT_EQ(wide[1], u"\xDCFFraw");
    platform::FileHandle handle = platform::kNoFile;
    // The name is appended directly, which works only because the folder's path ends in a
    // separator.
    ASSERT_EQ(platform::openFile(NativePath::fromWide(platform::fileNameFromBytes(folder.path()) + wide[1]), true, false, handle), 0);
    platform::closeFile(handle);
}

}  // namespace

namespace {

// Writes one byte to a file created in the folder; the answers of the create and of the write.
std::pair<std::int16_t, std::int16_t> createAndWrite(const std::string& path) {
    const std::int16_t created = platform::createNewFile(pathOf(path));
    // No write was tried, and its answer is given as 0; the rows that refuse creation expect
    // exactly that.
    if (created != 0) return {created, 0};
    platform::FileHandle handle = platform::kNoFile;
    // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
    EXPECT_EQ(platform::openFile(pathOf(path), false, true, handle), 0);
    const std::int16_t written = platform::writeFile(handle, "x", 1);
    platform::closeFile(handle);
    return {created, written};
}

TEST(FileSystem, ARefusingDiskAnswersItsNumberAndKeepsTheErrnoBehindIt) {
    struct Case {
        const char* what;
        int errnoValue;
        // True when creating is refused already; false when the file can be created and only the
        // write fails.
        bool creating;
        std::int16_t expectedCreate;
        std::int16_t expectedWrite;
    };
    const Case cases[] = {
        {"a full disk", ENOSPC, false, 0, 112},
        {"a used-up quota", EDQUOT, false, 0, 112},
        {"a read-only disk", EROFS, true, 5, 0},
        {"a refused permission", EACCES, true, 5, 0},
    };
    for (const Case& c : cases) {
        testsupport::TemporaryFolder folder;
        std::filesystem::create_directory(folder.file("full"));
        // Declared after the folder, so it is destroyed first and the refusal is over before the
        // folder is cleaned up.
        const testsupport::RefusedChanges refusal(folder.file("full"), c.errnoValue, c.creating);
        const auto [created, written] = createAndWrite(folder.file("full/out"));
        EXPECT_EQ(created, c.expectedCreate) << c.what;
        EXPECT_EQ(written, c.expectedWrite) << c.what;
        // Two causes share each number: 112 covers ENOSPC and EDQUOT, 5 covers EROFS and EACCES.
        // Only the errno tells them apart, and it is asked for before further calls are made.
        EXPECT_EQ(platform::systemErrorBehind(created != 0 ? created : written), c.errnoValue) << c.what;
        if (c.creating) {
            EXPECT_EQ(platform::createFolder(pathOf(folder.file("full/sub"))), 5) << c.what;
        }
        const std::pair<std::int16_t, std::int16_t> success{0, 0};
        // A file next to the refusing folder must work, which shows the refusal is limited to that
        // folder.
        EXPECT_EQ(createAndWrite(folder.file("beside")), success) << c.what;
        // The same folder spelt another way refuses as well.
        EXPECT_NE(createAndWrite(folder.file("full/../full/again")), success) << c.what;
    }
}

}  // namespace
