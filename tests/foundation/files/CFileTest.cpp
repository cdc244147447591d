/*
 * Exercises CFile against real files in a temporary folder, from opening and reading to listings,
 * temporary names, times and path limits. A test usually prepares the disk with std::filesystem or
 * writeBytes, acts through a CFile from fileIn, and then checks the disk by the same independent
 * means. Results are error numbers, with 0 for success, so expected failures are compared like any
 * other value. The wide flag is global state: the fixture sets it before each test and puts it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/files/AppFolders.h"
#include "foundation/files/CFile.h"
#include "platform/files/FileName.h"
#include "platform/files/FileSystem.h"
#include "platform/files/Folders.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PascalPath.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr std::uint32_t kReadWrite = kGenericRead | kGenericWrite;

using testsupport::pascalPath;
using testsupport::readBytes;
using testsupport::writeBytes;

// Goes back to the bytes on disk, so that names that are not UTF-8 can be compared with plain byte
// strings.
std::string nameOf(const CFile& file) {
    return platform::fileNameToBytes(file.getName().view());
}

// Every case runs on the wide path (1) and on the 8-bit path (0).
class CFileTest : public ::testing::TestWithParam<std::int16_t> {
protected:
    // The flag is shared by the whole process, so the value found here is kept for TearDown to
    // restore.
    void SetUp() override {
        savedWideFlag = useWideApi;
        useWideApi = GetParam();
    }
    void TearDown() override { useWideApi = savedWideFlag; }

    // Builds a new object from a name and the test folder without opening anything. Two calls with
    // one name therefore give objects that share nothing but the file on disk. The name may
    // contain a separator, as in "missing/child".
    std::unique_ptr<CFile> fileIn(const std::string& bytesName) const {
        return std::make_unique<CFile>(pascalPath(bytesName), pascalPath(folder.path()), kAnyFileCode, kAnyFileCode, 1,
                                       0, kReadWrite, kReadWrite);
    }

    testsupport::TemporaryFolder folder;
    std::int16_t savedWideFlag = 1;
};

// Gives each run a readable suffix, Wide or Narrow, in place of an index, so a failure shows which
// path it came from.
INSTANTIATE_TEST_SUITE_P(WideAndNarrow, CFileTest, ::testing::Values(std::int16_t{1}, std::int16_t{0}),
                         [](const ::testing::TestParamInfo<std::int16_t>& p) { return p.param == 1 ? std::string("Wide") : std::string("Narrow"); });

TEST_P(CFileTest, CreatesOpensReadsAndWritesAtOffsets) {
    auto file = fileIn("report.txt");
    char buffer[16] = {};
    std::uint32_t size = 0;
    std::int32_t position = 0;
    struct Step {
        const char* what;
        std::function<std::int16_t()> run;
        std::int16_t expected;
    };
    // The steps share one file object and run in this order, each relying on the state the earlier
    // ones left. The lambdas capture by reference, so what they read into buffer, size and
    // position can be checked after the loop.
    const Step steps[] = {
        {"read while closed", [&] { return file->read(buffer, 4, kFromStart, 0); }, 6},
        {"write while closed", [&] { return file->write("x", 1, kFromStart, 0); }, 6},
        {"size while closed", [&] { return file->getSize(size); }, 6},
        {"open a missing file", [&] { return file->open(); }, 2},
        {"create new", [&] { return file->create(0); }, 0},
        {"create over it", [&] { return file->create(0); }, 80},
        {"open", [&] { return file->open(); }, 0},
        {"write at 0", [&] { return file->write("hello", 5, kFromStart, 0); }, 0},
        {"overwrite from offset 1", [&] { return file->write("XY", 2, kFromStart, 1); }, 0},
        {"append at the end", [&] { return file->write("!", 1, kFromEnd, 0); }, 0},
        {"size", [&] { return file->getSize(size); }, 0},
        {"read 3 at offset 2", [&] { return file->read(buffer, 3, kFromStart, 2); }, 0},
        {"read on from the current position", [&] { return file->read(buffer + 3, 1, kFromCurrent, 0); }, 0},
        {"position", [&] { return file->getPosition(position); }, 0},
        {"seek before the start", [&] { return file->seek(kFromStart, -1); }, platform::error::kNegativeSeek},
        {"negative count", [&] { return file->read(buffer, -1, kFromStart, 0); }, platform::error::kInvalidParameter},
        {"unknown origin", [&] { return file->write("x", 1, 7, 0); }, platform::error::kInvalidParameter},
        {"open again (no handle leaks)", [&] { return file->open(); }, 0},
    };
    for (const Step& step : steps) EXPECT_EQ(step.run(), step.expected) << step.what;
    EXPECT_EQ(size, 6u);
    // The contents go from "hello" to "hXYlo" to "hXYlo!". Three bytes from offset 2 give "Ylo",
    // and the read from the current position adds "!".
    EXPECT_EQ(std::string(buffer, 4), "Ylo!");
    // 2 + 3 + 1 = 6: the position is where the last read stopped. It was taken before the failing
    // steps and the second open.
    EXPECT_EQ(position, 6);
    EXPECT_EQ(file->close(), 0);
    EXPECT_EQ(readBytes(folder.file("report.txt")), "hXYlo!");
}

TEST_P(CFileTest, AShortReadIsReportedAndNeverLeavesOldBytesInTheBuffer) {
    writeBytes(folder.file("short"), "abc");
    auto file = fileIn("short");
    ASSERT_EQ(file->open(), 0);
    char buffer[8];
    // The filler makes bytes that read left alone distinguishable from bytes it set to zero.
    std::memset(buffer, '#', sizeof buffer);
    // A short read is an error, yet the three bytes that exist are delivered and the other five
    // are cleared.
    EXPECT_EQ(file->read(buffer, 8, kFromStart, 0), platform::error::kEndOfFile);
    EXPECT_EQ(std::string(buffer, 8), std::string("abc\0\0\0\0\0", 8));

    std::int32_t bytesRead = -1;
    // Unlike read, readAvailable takes fewer bytes as success and reports the count: from offset 1
    // of "abc" it gets 2, and at offset 3, the very end, it gets 0.
    EXPECT_EQ(file->readAvailable(buffer, 8, kFromStart, 1, bytesRead), 0);
    EXPECT_EQ(bytesRead, 2);
    EXPECT_EQ(file->readAvailable(buffer, 8, kFromStart, 3, bytesRead), 0);
    EXPECT_EQ(bytesRead, 0);
    // Asking for exactly what is left is no end-of-file error.
    EXPECT_EQ(file->read(buffer, 3, kFromStart, 0), 0);
}

TEST_P(CFileTest, CreateWithDeleteFirstReplacesAndSetLengthCutsOrExtends) {
    writeBytes(folder.file("old"), "old contents");
    auto file = fileIn("old");
    // With 1 as its argument, create replaces an existing file with an empty one; with 0 it would
    // answer 80.
    EXPECT_EQ(file->create(1), 0);
    EXPECT_EQ(readBytes(folder.file("old")), "");

    ASSERT_EQ(file->open(), 0);
    ASSERT_EQ(file->write("0123456789", 10, kFromStart, 0), 0);
    std::int32_t position = 0;
    // The position was 10 after the write. Cutting the file to 4 must bring it to 4, since a later
    // write from the current position would otherwise leave a gap.
    EXPECT_EQ(file->setLength(4), 0);
    EXPECT_EQ(file->getPosition(position), 0);
    EXPECT_EQ(position, 4);
    EXPECT_EQ(file->sizeOrZero(), 4u);
    EXPECT_EQ(file->setLength(6), 0);
    EXPECT_EQ(file->sizeOrZero(), 6u);
    // A refused length changes nothing: the file still has its 6 bytes below, the last two being
    // the zeros from the extension.
    EXPECT_EQ(file->setLength(-1), platform::error::kInvalidParameter);
    file->close();
    EXPECT_EQ(readBytes(folder.file("old")), std::string("0123\0\0", 6));
    EXPECT_EQ(file->sizeOrZero(), 0u);  // closed
}

TEST_P(CFileTest, OpeningAFolderAsAFileFailsWith5) {
    std::filesystem::create_directory(folder.file("docs"));
    auto file = fileIn("docs");
    EXPECT_EQ(file->open(), 5);
    // The failed open leaves the object closed, so read answers 6 here, even for a count of 0 and
    // a null buffer.
    EXPECT_EQ(file->read(nullptr, 0, kFromStart, 0), 6);
    // remove is for files: it refuses a folder, even an empty one like this.
    EXPECT_EQ(file->remove(), 5);
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("docs")));
}

TEST_P(CFileTest, CreateFolderNeverDeletesAFileInTheWay) {
    std::filesystem::create_directory(folder.file("exists"));
    writeBytes(folder.file("blocker"), "user data");
    struct Case {
        const char* name;
        std::int16_t expected;
        bool folderAfter;
    };
    // An existing folder counts as success. The three failures differ in what is wrong: a file
    // holds the name itself (20), the parent is missing (2), or the parent is a file (3).
    const Case cases[] = {
        {"exists", 0, true},
        {"fresh", 0, true},
        {"blocker", 20, false},
        {"missing/child", 2, false},
        {"blocker/child", 3, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fileIn(c.name)->createFolder(), c.expected) << c.name;
        EXPECT_EQ(std::filesystem::is_directory(folder.file(c.name)), c.folderAfter) << c.name;
    }
    EXPECT_EQ(readBytes(folder.file("blocker")), "user data");
}

// Two runs started together make the same folders (the logs folder, say): whichever makes a folder
// first, each finds it made.
TEST_P(CFileTest, AFolderMadeByAnotherAtTheSameMomentIsMade) {
    constexpr int kThreads = 6;
    constexpr int kFolders = 300;
    // Each thread counts in its own element and the vector is not resized, so the counters need no
    // lock. They are read after all threads have been joined.
    std::vector<int> failures(kThreads, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // All threads go through the same names in the same order, which makes them compete
            // for each folder. Losing that race must still answer 0.
            for (int i = 0; i < kFolders; ++i) {
                if (fileIn("made" + std::to_string(i))->createFolder() != 0) ++failures[static_cast<std::size_t>(t)];
            }
        });
    }
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(failures, std::vector<int>(kThreads, 0));
}

TEST_P(CFileTest, ListsAFolderSortedByNameWithEveryEntryReopenable) {
    const std::string sub = folder.file("walk");
    std::filesystem::create_directory(sub);
    // The names mix upper and lower case, a leading dot, UTF-8 and bytes that are not UTF-8. Each
    // file contains its own name, so opening the wrong entry shows up in the text.
    for (const char* name : {"b.docx", "a", ".hidden", "B.docx", "\xE9t\xE9.txt", "caf\xC3\xA9"}) {
        if (!writeBytes(sub + "/" + name, std::string("content of ") + name)) {
            GTEST_SKIP() << "the file system refuses the name " << name;
        }
    }
    std::filesystem::create_directory(sub + "/inner");
    std::error_code linkRefused;
    // The link points to the folder above, so following it would lead back into walk. It is
    // missing from the expected names: the listing leaves it out.
    std::filesystem::create_directory_symlink(folder.path(), sub + "/loop", linkRefused);
    if (linkRefused) GTEST_SKIP() << "the file system refuses symbolic links: " << linkRefused.message();

    auto walk = fileIn("walk");
    std::vector<std::string> names;
    while (CFile* entry = walk->nextFolderItem()) {
        // nextFolderItem hands over a new object that the caller has to delete; null ends the
        // loop.
        std::unique_ptr<CFile> item(entry);
        names.push_back(nameOf(*item));
        EXPECT_EQ(item->getFolder(), pascalPath(sub + "/"));
        if (!item->isFolder()) {
            ASSERT_EQ(item->open(), 0) << names.back();
            const std::string expected = "content of " + names.back();
            std::string text(expected.size(), '\0');
            EXPECT_EQ(item->read(text.data(), static_cast<std::int32_t>(text.size()), kFromStart, 0), 0);
            EXPECT_EQ(text, expected);
        }
    }
    // The order is by character value, not by alphabet: the dot comes before capitals, capitals
    // before small letters, and the byte E9 after all ASCII letters.
    const std::vector<std::string> expected = {".hidden", "B.docx", "a", "b.docx", "caf\xC3\xA9", "inner", "\xE9t\xE9.txt"};
    EXPECT_EQ(names, expected);
    // The link left out above is not reported here either.
    EXPECT_TRUE(walk->passedOverNames().empty());

    // A new listing starts with the next call; an empty or missing folder answers null at once.
    std::unique_ptr<CFile> first(walk->nextFolderItem());
    // The loop above ran until null, which reset the walk, so this call starts again at the first
    // name.
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(nameOf(*first), ".hidden");
    CFile inner(makePascal(u"inner"), pascalPath(sub + "/"), kAnyFileCode, kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    EXPECT_EQ(inner.nextFolderItem(), nullptr);
    EXPECT_EQ(fileIn("absent")->nextFolderItem(), nullptr);
}

TEST_P(CFileTest, ANameThatIsNotUtf8CanBeMadeListedAndOpenedAgain) {
    const PascalWString latin1Name = makePascal(u"\xDCE9t\xDCE9");  // the bytes E9 74 E9
    if (!writeBytes(folder.file("\xE9t\xE9"), "")) GTEST_SKIP() << "the file system refuses a name that is not UTF-8";
    // The file was only a probe for what the file system accepts. It has to go, or create(0) below
    // would answer 80.
    std::filesystem::remove(folder.file("\xE9t\xE9"));
    CFile made(latin1Name, pascalPath(folder.path()), kAnyFileCode, kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    ASSERT_EQ(made.create(0), 0);
    ASSERT_EQ(made.open(), 0);
    ASSERT_EQ(made.write("summer", 6, kFromStart, 0), 0);
    made.close();
    EXPECT_EQ(readBytes(folder.file("\xE9t\xE9")), "summer");

    // An empty name makes the object stand for the folder itself, so this lists the test folder.
    CFile listing(makePascal(u""), pascalPath(folder.path()), kAnyFileCode, kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    std::unique_ptr<CFile> entry(listing.nextFolderItem());
    ASSERT_NE(entry, nullptr);
    // The listed name has the same units as the one the file was made with, so it can be used to
    // open the file again.
    EXPECT_EQ(entry->getName(), latin1Name);
    ASSERT_EQ(entry->open(), 0);
    char text[6];
    EXPECT_EQ(entry->read(text, 6, kFromStart, 0), 0);
    EXPECT_EQ(std::string(text, 6), "summer");
}

TEST_P(CFileTest, TemporaryFilesTakeTheFirstFreeNumberAndKeepTheirName) {
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, folder.path());
    setUpTemporaryFilesFolder();
    const std::string temporary = folder.file("Vostrandimeko temporary files/");
    // Numbers 1 to 3 are taken in three different ways, by a file, a folder and a dangling link,
    // which leaves 4 as the first free one. A check that followed links would take 3 for free.
    writeBytes(temporary + "Vostrandimeko temporary file 1", "");
    std::filesystem::create_directory(temporary + "Vostrandimeko temporary file 2");
    // A link whose target is gone holds its name too.
    std::filesystem::create_symlink(temporary + "gone", temporary + "Vostrandimeko temporary file 3");

    // This constructor takes no name. The folder is known at once, while the name is chosen by the
    // first successful create.
    CFile file(fourCharCode("temp"), kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    EXPECT_EQ(file.getFolder(), pascalPath(temporary));
    EXPECT_EQ(file.create(0), 0);
    EXPECT_EQ(nameOf(file), "Vostrandimeko temporary file 4");
    // Once chosen, the name stays: a second create does not go on to number 5 but finds its own
    // file in the way. With 1 it replaces that file under the same name.
    EXPECT_EQ(file.create(0), 80);  // the same name again
    EXPECT_EQ(file.create(1), 0);
    EXPECT_EQ(nameOf(file), "Vostrandimeko temporary file 4");
    // The fixture's TearDown restores just the wide flag, so the test lifts the folder replacement
    // itself.
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
}

TEST_P(CFileTest, TheTemporaryNameSearchGivesUpWhenEveryNameIsTaken) {
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, folder.path());
    setUpTemporaryFilesFolder();
    const std::string temporary = folder.file("Vostrandimeko temporary files/");
    for (int n = 1; n <= kTemporaryNameLimit; ++n) writeBytes(temporary + "Vostrandimeko temporary file " + std::to_string(n), "");

    CFile file(fourCharCode("temp"), kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    EXPECT_EQ(file.create(0), 80);
    // A search that fails leaves the name empty, and so the next create searches again instead of
    // insisting on a taken name.
    EXPECT_EQ(file.getName().length(), 0);
    // With one gap at 5000, the search has to pass 4999 taken names before it succeeds.
    std::filesystem::remove(temporary + "Vostrandimeko temporary file 5000");
    EXPECT_EQ(file.create(0), 0);
    EXPECT_EQ(nameOf(file), "Vostrandimeko temporary file 5000");
    testsupport::replaceFolder(platform::Folder::TemporaryFiles, "");
}

TEST_P(CFileTest, PathsThatDoNotFitAnswer206) {
    // A folder and a name of 200 units each: the file can be named, but not as a folder string.
    const std::string longName(200, 'n');
    std::filesystem::create_directory(folder.file(longName));
    CFile deep(pascalPath(longName), pascalPath(folder.file(longName) + "/"), kAnyFileCode, kAnyFileCode, 1, 0,
               kReadWrite, kReadWrite);
    // Starts with text so that the check below can tell an emptied output from an untouched one.
    PascalWString asFolder = makePascal(u"unchanged");
    EXPECT_EQ(deep.getPathAsFolder(asFolder), 206);
    EXPECT_EQ(asFolder.length(), 0);
    // A listing needs the path as a folder string. When that does not fit, the result is null, the
    // same as for an empty folder.
    EXPECT_EQ(deep.nextFolderItem(), nullptr);
    EXPECT_FALSE(deep.isFolderWritable());
    // 200 units of folder, a separator and 200 units of name add 401 to the test folder's path, so
    // the full path is not bound by the limit of a folder string.
    EXPECT_EQ(std::u16string(deep.getFullPath()).size(), static_cast<std::size_t>(folder.path().size() + 401));

    // Three-byte characters: over 511 bytes, which both forms of the calls take.
    const std::u16string euros(80, u'\u20AC');
    // 80 characters of 3 bytes make 240 bytes for each part. Two folders and the name come to 720
    // bytes, while the folder string needs just 162 units beyond the test folder's path.
    const std::string eurosBytes = platform::fileNameToBytes(euros);
    std::filesystem::create_directories(folder.file(eurosBytes + "/" + eurosBytes));
    CFile wide(makePascal(euros), makePascal(platform::fileNameFromBytes(folder.path()) + euros + u"/" + euros + u"/"),
               kAnyFileCode, kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    EXPECT_EQ(wide.create(0), 0);
    EXPECT_TRUE(wide.exists());
}

TEST_P(CFileTest, TellsKindTypeAndExtension) {
    writeBytes(folder.file("empty"), "");
    writeBytes(folder.file("full"), "x");
    std::filesystem::create_directory(folder.file("docs"));
    struct KindCase {
        const char* name;
        std::int16_t code;
        std::int16_t outputs[4];
    };
    // The value 7 marks an output that was not written. A file sets the first pair, where the
    // first value tells whether it has contents; a folder sets the second pair; a missing entry
    // sets none.
    const KindCase kinds[] = {
        {"empty", 0, {0, 0, 7, 7}},
        {"full", 0, {1, 0, 7, 7}},
        {"docs", 0, {7, 7, 1, 1}},
        {"missing", 2, {7, 7, 7, 7}},
    };
    for (const KindCase& c : kinds) {
        std::int16_t out[4] = {7, 7, 7, 7};
        EXPECT_EQ(fileIn(c.name)->getKind(out[0], out[1], out[2], out[3]), c.code) << c.name;
        for (int i = 0; i < 4; ++i) EXPECT_EQ(out[i], c.outputs[i]) << c.name << " output " << i;
        EXPECT_EQ(fileIn(c.name)->isFolder(), std::string(c.name) == "docs") << c.name;
        EXPECT_EQ(fileIn(c.name)->exists(), c.code == 0) << c.name;
    }

    const std::pair<const char*, const char*> extensions[] = {
        {"report.final.docx", "DOCX"}, {"README", "???"}, {"x.Tar", "TAR"}, {"a.b.c", "C"}, {"trailing.", ""}};
    for (const auto& [name, extension] : extensions) {
        std::uint32_t type = 0;
        std::uint32_t creator = 0;
        char nameText[256];
        char extensionText[256];
        EXPECT_EQ(fileIn(name)->getTypeAndExtension(&type, &creator, nameText, sizeof nameText, extensionText,
                                                    sizeof extensionText),
                  0);
        EXPECT_EQ(type, kAnyFileCode);
        EXPECT_EQ(creator, kAnyFileCode);
        EXPECT_STREQ(nameText, name);
        EXPECT_STREQ(extensionText, extension) << name;
    }
}

// The name and extension outputs are as large as the caller says, and each is cut on a character
// boundary; the extension is still the whole name's.
TEST_P(CFileTest, TypeAndExtensionStayInsideTheBuffersTheyAreGiven) {
    // The guards lie directly behind the buffers, as char arrays need no padding, so a write past
    // either end would change their filler.
    struct Buffers {
        char name[9];
        char nameGuard[4];
        char extension[3];
        char extensionGuard[4];
    };
    Buffers out;
    std::memset(&out, '#', sizeof out);
    std::uint32_t type = 0;
    std::uint32_t creator = 0;
    CFile file(makePascal(u"r\u00e9sum\u00e9s.docx"), pascalPath(folder.path()), kAnyFileCode, kAnyFileCode, 1, 0,
               kReadWrite, kReadWrite);
    EXPECT_EQ(file.getTypeAndExtension(&type, &creator, out.name, sizeof out.name, out.extension, sizeof out.extension), 0);
    // r, two bytes of é, s, u, m and two more bytes of é make 8, and the 0 byte fills the ninth.
    EXPECT_STREQ(out.name, "r\xC3\xA9sum\xC3\xA9");  // the next character does not fit before the 0 byte
    EXPECT_STREQ(out.extension, "DO");
    EXPECT_EQ(std::string(out.nameGuard, 4), "####");
    EXPECT_EQ(std::string(out.extensionGuard, 4), "####");

    // A buffer of one byte has room for the 0 byte alone, which gives an empty text and still
    // counts as success.
    char one[1] = {'#'};
    EXPECT_EQ(fileIn("README")->getTypeAndExtension(&type, &creator, out.name, sizeof out.name, one, sizeof one), 0);
    EXPECT_STREQ(one, "");
    // A size of 0 leaves no room even for the 0 byte, so the call is refused.
    EXPECT_EQ(fileIn("README")->getTypeAndExtension(&type, &creator, out.name, 0, out.extension, sizeof out.extension), 87);
}

// A derived file that writes its own name units: the path is still read within the name's capacity.
class RawNamedFile : public CFile {
public:
    using CFile::CFile;
    // Unit 0 of the string holds its length, so this changes the claimed length and leaves the
    // characters as they are.
    void claimNameLength(char16_t units) { name.units[0] = units; }
};

TEST_P(CFileTest, TheFullPathReadsTheNameWithinItsCapacity) {
    RawNamedFile file(makePascal(std::u16string(254, u'n')), makePascal(u"/" + std::u16string(253, u'f')), kAnyFileCode,
                      kAnyFileCode, 1, 0, kReadWrite, kReadWrite);
    // The name now claims 65535 units, yet the path must end after the 254 that were stored.
    file.claimNameLength(0xFFFF);
    EXPECT_EQ(std::u16string(file.getFullPath()), u"/" + std::u16string(253, u'f') + std::u16string(254, u'n'));
}

TEST_P(CFileTest, FolderWritabilityLeavesNoScratchFile) {
    writeBytes(folder.file("plain"), "x");
    struct Case {
        std::string path;
        std::int16_t writable;
    };
    // The folder is accepted with and without the separator at the end. A missing path and a plain
    // file both answer 0.
    const Case cases[] = {
        {folder.path(), 1},
        {folder.path().substr(0, folder.path().size() - 1), 1},
        {folder.file("missing"), 0},
        {folder.file("missing/"), 0},
        {folder.file("plain"), 0},
    };
    // Another run's test file, there while this one tests the folder, is neither taken nor in the way.
    writeBytes(folder.file(".Vostrandimeko write test 1"), "another run's");
    for (const Case& c : cases) {
        EXPECT_EQ(isFolderPathWritable(pascalPath(c.path)), c.writable) << c.path;
        std::vector<std::string> left;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            left.push_back(entry.path().filename().string());
        // A directory iterator gives its entries in no fixed order, so they are sorted before the
        // comparison.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, (std::vector<std::string>{".Vostrandimeko write test 1", "plain"})) << c.path;
    }
}

TEST_P(CFileTest, TimesAreSecondsSince1970AndTouchSetsTheModificationTime) {
    writeBytes(folder.file("dated"), "x");
    auto file = fileIn("dated");
    const std::uint32_t when = 1600000000;  // 2020-09-13
    // Null stands for a time that is not given; the second argument is the modification time.
    EXPECT_EQ(file->touch(nullptr, &when), 0);
    EXPECT_EQ(file->secondTimeOrZero(), when);
    EXPECT_NE(file->firstTimeOrZero(), 0u);
    std::uint32_t first = 1;
    std::uint32_t second = 1;
    // getTimes tells why it failed, while firstTimeOrZero turns the same failure into 0.
    EXPECT_EQ(fileIn("missing")->getTimes(first, second), 2);
    EXPECT_EQ(fileIn("missing")->firstTimeOrZero(), 0u);
    EXPECT_EQ(fileIn("missing")->touch(nullptr, &when), 2);
}

TEST_P(CFileTest, HiddenMeansALeadingDotAndRemoveDeletesOnlyFiles) {
    writeBytes(folder.file(".cfg"), "");
    writeBytes(folder.file("log"), "");
    // Nothing is renamed: setHidden succeeds when the name already starts with a dot and is not
    // supported otherwise. A missing file is reported before that, as 2.
    EXPECT_EQ(fileIn(".cfg")->setHidden(), 0);
    EXPECT_EQ(fileIn("log")->setHidden(), platform::error::kNotSupported);
    EXPECT_EQ(fileIn("missing")->setHidden(), 2);

    auto log = fileIn("log");
    ASSERT_EQ(log->open(), 0);
    // An open file can be removed, and the object is closed by it: printLine below answers 6.
    EXPECT_EQ(log->remove(), 0);
    EXPECT_FALSE(std::filesystem::exists(folder.file("log")));
    EXPECT_EQ(log->remove(), 2);
    EXPECT_EQ(log->printLine("closed"), 6);
}

TEST_P(CFileTest, PrintLineWritesWholeLinesAtTheEnd) {
    writeBytes(folder.file("log"), "first\r\n");
    auto log = fileIn("log");
    ASSERT_EQ(log->open(), 0);
    // No seek comes first. The line still lands behind "first", so printLine goes to the end of
    // the file itself.
    EXPECT_EQ(log->printLine("%s - %d", "started", 7), 0);
    // Longer than a usual fixed formatting buffer; the line must arrive whole, with its line end.
    const std::string longLine(5000, 'w');
    EXPECT_EQ(log->printLine("%s", longLine.c_str()), 0);
    log->close();
    EXPECT_EQ(readBytes(folder.file("log")), "first\r\nstarted - 7\r\n" + longLine + "\r\n");
}

TEST_P(CFileTest, AFullPathSplitsIntoNameAndFolder) {
    // The path is split after its last separator, so the folder keeps the separator and the name
    // has none.
    CFile named(pascalPath(folder.file("a.docx")), kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, kGenericRead);
    EXPECT_EQ(nameOf(named), "a.docx");
    EXPECT_EQ(named.getFolder(), pascalPath(folder.path()));
    EXPECT_EQ(named.getFullPathUtf8(), folder.file("a.docx"));

    // A path that ends with the separator leaves an empty name, and the object then stands for the
    // folder.
    CFile folderItself(pascalPath(folder.path()), kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, kGenericRead);
    EXPECT_EQ(folderItself.getName().length(), 0);
    EXPECT_TRUE(folderItself.isFolder());

    CFile fromText(u"b.txt", pascalPath(folder.path()), kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, kGenericRead);
    EXPECT_EQ(fromText.getFullPath(), platform::fileNameFromBytes(folder.file("b.txt")));
    // Starts at 5 to show that the call really writes the 0.
    std::int16_t count = 5;
    EXPECT_EQ(fromText.getResourceCount(fourCharCode("TEXT"), count), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(fromText.openResourcePart(makePascal(u"x"), makePascal(u"/")), 0);
}

}  // namespace
