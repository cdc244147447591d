// The thread's remembered name starts (RecentNameStarts.h): a start answers only for the store that
// numbered it, with exactly its bytes; an absent one only until the store numbers another name; and what
// is not remembered is never answered.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>

#include "model/storage/RecentNameStarts.h"

namespace {

// Serials far from those the stores of other tests take.
constexpr std::uint64_t kStore = 0xF00D000000000001ull;
constexpr std::uint64_t kOtherStore = kStore + 1;
constexpr std::size_t kNumbered = 100;

// The number recalled; none when nothing is remembered, and "absent" apart.
std::string recalled(std::uint64_t serial, const char* start, std::size_t length, std::size_t numbered = kNumbered) {
    const recentnamestarts::Recall recall = recentnamestarts::recall(serial, start, length, numbered);
    if (!recall.remembered) return "none";
    return recall.number ? std::to_string(*recall.number) : "absent";
}

TEST(RecentNameStarts, AnswersOnlyTheSameStoreAndBytes) {
    recentnamestarts::remember(kStore, "ROWSARRAY", 9, 41);
    recentnamestarts::remember(kStore, "Form", 4, 7);
    recentnamestarts::rememberAbsent(kStore, "FRAME", 5, kNumbered);
    recentnamestarts::remember(kStore, "TBLCELLMAR_AND_MIDDLE", 21, 9);
    recentnamestarts::remember(kStore, "TBLCELLMAR12", 12, 10);
    struct Case {
        std::uint64_t serial;
        const char* start;
        std::size_t length;
        std::size_t numbered;
        const char* answer;
    };
    const Case cases[] = {
        {kStore, "ROWSARRAY", 9, kNumbered, "41"},
        {kStore, "ROWSARRAY", 9, kNumbered + 5, "41"},  // a number stays as names are added
        {kStore, "Form", 4, kNumbered, "7"},
        {kOtherStore, "ROWSARRAY", 9, kNumbered, "none"},  // another store may number it otherwise
        {kStore, "ROWSARRAYS", 10, kNumbered, "none"},     // longer
        {kStore, "ROWSARRAY", 8, kNumbered, "none"},       // its first bytes alone
        {kStore, "ROWSARRAX", 9, kNumbered, "none"},       // its last byte differs
        {kStore, "Forms", 4, kNumbered, "7"},              // the length given bounds the start
        {kStore, "", 0, kNumbered, "none"},
        {kStore, "TBLCELLMAR_AND_MIDDLE", 21, kNumbered, "9"},
        {kStore, "TBLCELLMAX_AND_MIDDLE", 21, kNumbered, "none"},  // only a middle byte differs
        {kStore, "TBLCELLMAR12", 12, kNumbered, "10"},
        {kStore, "TBLCELXMAR12", 12, kNumbered, "none"},
        {kStore, "FRAME", 5, kNumbered, "absent"},
        {kStore, "FRAMF", 5, kNumbered, "none"},
        {kStore, "FRAME", 5, kNumbered + 1, "none"},  // a name numbered since may be it
        {kOtherStore, "FRAME", 5, kNumbered, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start, c.length) + " in store " + std::to_string(c.serial - kStore));
        EXPECT_EQ(recalled(c.serial, c.start, c.length, c.numbered), c.answer);
    }
}

TEST(RecentNameStarts, ALongStartIsNeverRemembered) {
    const std::string longest(recentnamestarts::kLongestStart, 'L');
    const std::string tooLong = longest + "L";
    recentnamestarts::remember(kStore, longest.data(), longest.size(), 3);
    recentnamestarts::remember(kStore, tooLong.data(), tooLong.size(), 4);
    EXPECT_EQ(recalled(kStore, longest.data(), longest.size()), "3");
    EXPECT_EQ(recalled(kStore, tooLong.data(), tooLong.size()), "none");
}

TEST(RecentNameStarts, TheLatestOfAStartReplacesWhatWasRemembered) {
    recentnamestarts::rememberAbsent(kStore, "TEXT", 4, kNumbered);
    recentnamestarts::remember(kStore, "TEXT", 4, 1);
    EXPECT_EQ(recalled(kStore, "TEXT", 4), "1");
    recentnamestarts::remember(kStore, "TEXT", 4, 2);
    EXPECT_EQ(recalled(kStore, "TEXT", 4), "2");
    recentnamestarts::rememberAbsent(kStore, "TEXT", 4, kNumbered);
    EXPECT_EQ(recalled(kStore, "TEXT", 4), "absent");
}

TEST(RecentNameStarts, EachThreadRemembersItsOwn) {
    recentnamestarts::remember(kStore, "PAGE", 4, 5);
    std::string onOtherThread;
    std::thread([&] { onOtherThread = recalled(kStore, "PAGE", 4); }).join();
    EXPECT_EQ(onOtherThread, "none");
    EXPECT_EQ(recalled(kStore, "PAGE", 4), "5");
}

}  // namespace
