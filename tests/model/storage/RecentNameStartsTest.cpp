// The thread's remembered name starts (RecentNameStarts.h): a start answers only for the store that
// numbered it, with exactly its bytes, and what is not remembered is never answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <thread>

#include "model/storage/RecentNameStarts.h"

namespace {

// Serials far from those the stores of other tests take.
constexpr std::uint64_t kStore = 0xF00D000000000001ull;
constexpr std::uint64_t kOtherStore = kStore + 1;

TEST(RecentNameStarts, AnswersOnlyTheSameStoreAndBytes) {
    recentnamestarts::remember(kStore, "ROWSARRAY", 9, 41);
    recentnamestarts::remember(kStore, "Form", 4, 7);
    struct Case {
        std::uint64_t serial;
        const char* start;
        std::size_t length;
        std::optional<std::uint32_t> answer;
    };
    const Case cases[] = {
        {kStore, "ROWSARRAY", 9, 41},
        {kStore, "Form", 4, 7},
        {kOtherStore, "ROWSARRAY", 9, std::nullopt},  // another store may number it otherwise
        {kStore, "ROWSARRAYS", 10, std::nullopt},     // longer
        {kStore, "ROWSARRAY", 8, std::nullopt},       // its first bytes alone
        {kStore, "ROWSARRAX", 9, std::nullopt},       // its last byte differs
        {kStore, "Forms", 4, 7},                      // the length given bounds the start
        {kStore, "", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start, c.length) + " in store " + std::to_string(c.serial - kStore));
        EXPECT_EQ(recentnamestarts::find(c.serial, c.start, c.length), c.answer);
    }
}

TEST(RecentNameStarts, ALongStartIsNeverRemembered) {
    const std::string longest(recentnamestarts::kLongestStart, 'L');
    const std::string tooLong = longest + "L";
    recentnamestarts::remember(kStore, longest.data(), longest.size(), 3);
    recentnamestarts::remember(kStore, tooLong.data(), tooLong.size(), 4);
    EXPECT_EQ(recentnamestarts::find(kStore, longest.data(), longest.size()), 3u);
    EXPECT_EQ(recentnamestarts::find(kStore, tooLong.data(), tooLong.size()), std::nullopt);
}

TEST(RecentNameStarts, ANewerNumberInTheSameSlotReplacesTheOlder) {
    recentnamestarts::remember(kStore, "TEXT", 4, 1);
    recentnamestarts::remember(kStore, "TEXT", 4, 2);
    EXPECT_EQ(recentnamestarts::find(kStore, "TEXT", 4), 2u);
}

TEST(RecentNameStarts, EachThreadRemembersItsOwn) {
    recentnamestarts::remember(kStore, "PAGE", 4, 5);
    std::optional<std::uint32_t> onOtherThread = 0;
    std::thread([&] { onOtherThread = recentnamestarts::find(kStore, "PAGE", 4); }).join();
    EXPECT_EQ(onOtherThread, std::nullopt);
    EXPECT_EQ(recentnamestarts::find(kStore, "PAGE", 4), 5u);
}

}  // namespace
