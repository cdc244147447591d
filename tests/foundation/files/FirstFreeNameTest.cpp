#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/FirstFreeName.h"
#include "platform/files/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr NumberedNamePattern kNotes = {u"note ", u".txt", 1, 5};
constexpr NumberedNamePattern kLogs = {u"20241231-235958", u".log", 0, 3};

PascalWString pathOf(const testsupport::TemporaryFolder& folder) {
    return makePascal(utf8ToUtf16String(folder.path()));
}

// The name taken in the folder, or the failure's code in words.
std::string takeIn(const testsupport::TemporaryFolder& folder, const NumberedNamePattern& pattern) {
    const FreeNameTaken taken = createFirstFreeName(pathOf(folder), pattern);
    if (taken.code != 0) return "code " + std::to_string(taken.code) + (taken.name.length() == 0 ? "" : " with a name");
    EXPECT_TRUE(std::filesystem::is_regular_file(folder.file(utf16ToUtf8String(taken.name.view()))));
    return utf16ToUtf8String(taken.name.view());
}

class FirstFreeNameTest : public ::testing::Test {
protected:
    PascalWString where() const { return pathOf(folder); }
    std::string take(const NumberedNamePattern& pattern) { return takeIn(folder, pattern); }

    testsupport::TemporaryFolder folder;
};

// What stands in the folder before the first search, and the names the searches then take.
TEST_F(FirstFreeNameTest, TakesTheFirstNameNothingStandsAt) {
    struct Case {
        const char* what;
        std::vector<std::string> files, folders, danglingLinks;
        NumberedNamePattern pattern;
        std::vector<std::string> taken;
    };
    const std::u16string longStem(300, u'n');
    const Case cases[] = {
        {"an empty folder", {}, {}, {}, kNotes, {"note 1.txt", "note 2.txt"}},
        {"a file, a folder and a link whose target is gone hold their names",
         {"note 1.txt"}, {"note 2.txt"}, {"note 3.txt"}, kNotes, {"note 4.txt", "note 5.txt"}},
        {"names taken further on are passed over", {"note 2.txt", "note 3.txt"}, {}, {}, kNotes,
         {"note 1.txt", "note 4.txt"}},
        {"number 0 is the name without a number", {}, {}, {}, kLogs,
         {"20241231-235958.log", "20241231-2359581.log", "20241231-2359582.log"}},
        {"every name taken", {"note 1.txt", "note 2.txt", "note 3.txt", "note 4.txt", "note 5.txt"}, {}, {}, kNotes,
         {"code 80"}},
        {"a name longer than a file name may be", {}, {}, {}, {longStem, u"", 1, 3}, {"code 206"}},
    };
    for (const Case& c : cases) {
        const testsupport::TemporaryFolder place;
        for (const std::string& name : c.files) ASSERT_TRUE(testsupport::writeBytes(place.file(name), "theirs"));
        for (const std::string& name : c.folders) std::filesystem::create_directory(place.file(name));
        for (const std::string& name : c.danglingLinks) std::filesystem::create_symlink(place.file("gone"), place.file(name));
        std::vector<std::string> taken;
        for (std::size_t i = 0; i < c.taken.size(); ++i) taken.push_back(takeIn(place, c.pattern));
        EXPECT_EQ(taken, c.taken) << c.what;
        for (const std::string& name : c.files) EXPECT_EQ(testsupport::readBytes(place.file(name)), "theirs") << c.what;
    }
}

// The search goes on after the number taken last, so a series of names costs one try each; a name freed
// behind it serves again once the search has gone round.
TEST_F(FirstFreeNameTest, GoesOnFromTheNumberTakenLastAndGoesRoundAtTheEnd) {
    EXPECT_EQ(take(kNotes), "note 1.txt");
    EXPECT_EQ(take(kNotes), "note 2.txt");
    std::filesystem::remove(folder.file("note 1.txt"));
    EXPECT_EQ(take(kNotes), "note 3.txt");
    // Another run took the next name since: it is passed over.
    ASSERT_TRUE(testsupport::writeBytes(folder.file("note 4.txt"), "another run's"));
    EXPECT_EQ(take(kNotes), "note 5.txt");
    EXPECT_EQ(take(kNotes), "note 1.txt");
    EXPECT_EQ(take(kNotes), "code 80");
    EXPECT_EQ(testsupport::readBytes(folder.file("note 4.txt")), "another run's");

    // Another pattern, or the same one in another folder, starts from its own first number.
    EXPECT_EQ(take({u"note ", u".md", 1, 5}), "note 1.md");
    const testsupport::TemporaryFolder other;
    EXPECT_EQ(takeIn(other, kNotes), "note 1.txt");
}

TEST_F(FirstFreeNameTest, ThePathHandedBackRemovesTheFile) {
    const FreeNameTaken taken = createFirstFreeName(where(), kNotes);
    ASSERT_EQ(taken.code, 0);
    EXPECT_EQ(platform::deleteFile(taken.path), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(FirstFreeNameTest, SearchesAtOnceTakeDistinctNames) {
    static constexpr NumberedNamePattern kMany = {u"claim ", u"", 1, 100};
    std::vector<FreeNameTaken> taken(16);
    std::vector<std::thread> threads;
    const PascalWString in = where();
    for (FreeNameTaken& slot : taken) threads.emplace_back([&slot, &in] { slot = createFirstFreeName(in, kMany); });
    for (std::thread& thread : threads) thread.join();
    std::set<std::u16string> names;
    for (const FreeNameTaken& slot : taken) {
        EXPECT_EQ(slot.code, 0);
        names.emplace(slot.name.view());
    }
    EXPECT_EQ(names.size(), taken.size());
}

}  // namespace
