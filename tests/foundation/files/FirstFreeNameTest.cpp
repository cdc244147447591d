/*
 * Checks the search that takes the lowest free numbered name in a folder by creating the file at
 * it. Helpers turn one search into a string, a name or a failure code, so that a run of searches
 * compares with a list. A HeldNumbers record may be passed along: its numbers are skipped without
 * a try until it is cleared or used for another folder or pattern. One test puts a callback in
 * place of the file creation to see which numbers are tried, and another searches from 16 threads
 * at once.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "foundation/encoding/Utf8Codec.h"
#include "foundation/files/FirstFreeName.h"
#include "foundation/files/HeldNumbers.h"
#include "platform/files/FileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Prefix, suffix, first and last number: the names run from "note 1.txt" to "note 5.txt", so a
// sixth search finds nothing left.
constexpr NumberedNamePattern kNotes = {u"note ", u".txt", 1, 5};
constexpr NumberedNamePattern kLogs = {u"20241231-235958", u".log", 0, 3};

PascalWString pathOf(const testsupport::TemporaryFolder& folder) {
    return makePascal(utf8ToUtf16String(folder.path()));
}

// The name taken in the folder, or the failure's code in words.
std::string takeIn(const testsupport::TemporaryFolder& folder, const NumberedNamePattern& pattern) {
    const FreeNameTaken taken = createFirstFreeName(pathOf(folder), pattern);
    // A failure should carry no name; one that does gets a text that matches no expected entry.
    if (taken.code != 0) return "code " + std::to_string(taken.code) + (taken.name.length() == 0 ? "" : " with a name");
    // The search has to leave a real file behind, not just a name that looked free, or another run
    // could take the same one.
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
        // The target is not there, so a check that follows links would call this name free.
        for (const std::string& name : c.danglingLinks) std::filesystem::create_symlink(place.file("gone"), place.file(name));
        std::vector<std::string> taken;
        // Runs as many searches as names are expected. Files made by earlier searches stay, so the
        // second search in an empty folder gets 2.
        for (std::size_t i = 0; i < c.taken.size(); ++i) taken.push_back(takeIn(place, c.pattern));
        EXPECT_EQ(taken, c.taken) << c.what;
        for (const std::string& name : c.files) EXPECT_EQ(testsupport::readBytes(place.file(name)), "theirs") << c.what;
    }
}

// A long-lived process (the desktop) takes a name freed below the ones it took, by itself or by another
// run, before any higher one; a name another run took since is passed over.
TEST_F(FirstFreeNameTest, ANameFreedBelowTheOnesTakenServesAgain) {
    EXPECT_EQ(take(kNotes), "note 1.txt");
    EXPECT_EQ(take(kNotes), "note 2.txt");
    std::filesystem::remove(folder.file("note 1.txt"));
    EXPECT_EQ(take(kNotes), "note 1.txt");
    ASSERT_TRUE(testsupport::writeBytes(folder.file("note 3.txt"), "another run's"));
    EXPECT_EQ(take(kNotes), "note 4.txt");
    // The folder now holds 1, 3 and 4: the next search gets 2, the one after it 5, and the last
    // finds no free number and answers 80, the code for a name that exists.
    std::filesystem::remove(folder.file("note 2.txt"));
    EXPECT_EQ(take(kNotes), "note 2.txt");
    EXPECT_EQ(take(kNotes), "note 5.txt");
    EXPECT_EQ(take(kNotes), "code 80");
    EXPECT_EQ(testsupport::readBytes(folder.file("note 3.txt")), "another run's");
}

// A holder's numbers are passed over without a try: even a file of its that an outside hand deleted
// keeps its number, so that one path never stands for two of its files. Every other number is tried.
TEST_F(FirstFreeNameTest, AHoldersNumbersArePassedOver) {
    HeldNumbers held;
    const auto takeHeld = [&](const testsupport::TemporaryFolder& in, const NumberedNamePattern& pattern) {
        const FreeNameTaken taken = createFirstFreeName(pathOf(in), pattern, &held);
        return taken.code == 0 ? utf16ToUtf8String(taken.name.view()) : "code " + std::to_string(taken.code);
    };
    EXPECT_EQ(takeHeld(folder, kNotes), "note 1.txt");
    EXPECT_EQ(takeHeld(folder, kNotes), "note 2.txt");
    std::filesystem::remove(folder.file("note 1.txt"));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("note 3.txt"), "another run's"));
    EXPECT_EQ(takeHeld(folder, kNotes), "note 4.txt") << "the holder's 1 and 2 and another run's 3 are passed over";
    EXPECT_EQ(take(kNotes), "note 1.txt") << "a search without the holder tries every number";

    // Let go, its numbers are tried again; another folder or pattern starts the record anew.
    held.forgetAll();
    // Notes 1, 3 and 4 stand in the folder and 2 is free. Had the record kept 1, 2 and 4, the
    // answer would be 5.
    std::filesystem::remove(folder.file("note 2.txt"));
    EXPECT_EQ(takeHeld(folder, kNotes), "note 2.txt");
    const testsupport::TemporaryFolder other;
    EXPECT_EQ(takeHeld(other, kNotes), "note 1.txt");
    std::filesystem::remove(other.file("note 1.txt"));
    // The record held 1 for the .txt pattern; were it kept across the change, this would answer 2.
    EXPECT_EQ(takeHeld(other, {u"note ", u".md", 1, 5}), "note 1.md");
    EXPECT_EQ(takeHeld(other, kNotes), "note 1.txt") << "the record of the first pattern went with the switch";
}

// A holder of many names in one folder pays one try for the next, whatever it holds: numbers held in runs
// are passed over a run at a time.
TEST(HeldNumbersTest, TheSearchTriesOnlyNumbersNotHeld) {
    constexpr std::int32_t kLast32 = INT32_MAX;
    struct Case {
        const char* what;
        std::int32_t firstNumber, lastNumber;
        std::vector<std::int32_t> held;
        std::vector<std::int32_t> taken;  // numbers whose tries answer "taken"
        std::int32_t expected;            // the number taken, or -1 for none free
        std::vector<std::int32_t> tried;
    };
    std::vector<std::int32_t> thousand;
    for (std::int32_t number = 1; number <= 1000; ++number) thousand.push_back(number);
    const std::vector<std::int32_t> thousandBackwards(thousand.rbegin(), thousand.rend());
    // With runs apart, 1 and 2 are skipped, 3 answers taken, 4 and 5 are skipped, 6 answers taken
    // and 7 is free: three tries. In the last case the held number is the largest 32-bit value, so
    // the search must end there without stepping past it, which would overflow.
    const Case cases[] = {
        {"nothing held", 1, 5, {}, {1, 2}, 3, {1, 2, 3}},
        {"a thousand held", 1, 5000, thousand, {}, 1001, {1001}},
        {"held in any order, joined into one run", 1, 5000, thousandBackwards, {1001}, 1002, {1001, 1002}},
        {"runs apart, taken numbers between them", 1, 9, {1, 2, 4, 5, 9}, {3, 6}, 7, {3, 6, 7}},
        {"a number held twice", 1, 5, {2, 2, 1}, {}, 3, {3}},
        {"everything held or taken", 1, 5, {1, 2, 3}, {4, 5}, -1, {4, 5}},
        {"the last 32-bit number held", kLast32 - 2, kLast32, {kLast32}, {kLast32 - 2, kLast32 - 1}, -1,
         {kLast32 - 2, kLast32 - 1}},
    };
    for (const Case& c : cases) {
        HeldNumbers held;
        for (const std::int32_t number : c.held) {
            // Called again before each hold with the same key, prepareFor must keep what is held.
            // If it started anew, just the last number would remain, and the search with a
            // thousand held would take 1.
            held.prepareFor(u"folder");
            held.hold(number);
        }
        std::vector<std::int32_t> tried;
        // No file is made here: the callback stands for the creation, answering 80 for a name that
        // exists and 0 for one it took.
        const FreeNumberTaken found = takeFirstFreeNumber(
            {u"n", u"", c.firstNumber, c.lastNumber},
            [&](std::int32_t number, const std::u16string&) -> std::int16_t {
                tried.push_back(number);
                return std::find(c.taken.begin(), c.taken.end(), number) != c.taken.end() ? 80 : 0;
            },
            &held);
        EXPECT_EQ(found.code == 0 ? found.number : -1, c.expected) << c.what;
        EXPECT_EQ(tried, c.tried) << c.what;
    }
}

TEST_F(FirstFreeNameTest, ThePathHandedBackRemovesTheFile) {
    const FreeNameTaken taken = createFirstFreeName(where(), kNotes);
    ASSERT_EQ(taken.code, 0);
    // The path handed back is complete, usable without the folder. An empty folder afterwards
    // shows that the search left no other file behind.
    EXPECT_EQ(platform::deleteFile(taken.path), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder.path()));
}

TEST_F(FirstFreeNameTest, SearchesAtOnceTakeDistinctNames) {
    // 100 numbers for 16 threads, so the range can't run out however the tries collide.
    static constexpr NumberedNamePattern kMany = {u"claim ", u"", 1, 100};
    // Sized before the threads start, so the references they hold stay valid, and each thread
    // writes its own slot without a lock.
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
    // The set drops duplicates, so 16 names mean that no two threads took the same one.
    EXPECT_EQ(names.size(), taken.size());
}

}  // namespace
