// The main of every test program. Beside GoogleTest's own run it
// - names each skipped test with its reason at the end, one "skipped: Suite.Test: reason" line each, so
//   the skips of a run can be read (and gathered by scripts/skipped-tests.sh) without each test's log;
// - exits 77 when nothing failed and every test that ran skipped itself: CTest reports an entry skipped
//   by that status (SKIP_RETURN_CODE 77), never by what the output says, so an entry of several tests
//   where one failed and another skipped fails, and one where some passed and some skipped passes;
// - fails when no test matched the filter, so an entry that names a suite the program lacks cannot pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kFailed = 1;
constexpr int kEverythingSkipped = 77;

// The reason a skipped test gave, on one line.
std::string skipReason(const testing::TestResult& result) {
    for (int i = 0; i < result.total_part_count(); ++i) {
        const testing::TestPartResult& part = result.GetTestPartResult(i);
        if (!part.skipped()) continue;
        std::string reason = part.message();
        for (char& c : reason) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        if (!reason.empty()) return reason;
    }
    return "(no reason given)";
}

void printSkippedTests(const testing::UnitTest& run) {
    if (run.skipped_test_count() == 0) return;
    std::printf("%d skipped, with their reasons:\n", run.skipped_test_count());
    for (int s = 0; s < run.total_test_suite_count(); ++s) {
        const testing::TestSuite& suite = *run.GetTestSuite(s);
        for (int t = 0; t < suite.total_test_count(); ++t) {
            const testing::TestInfo& test = *suite.GetTestInfo(t);
            if (!test.result()->Skipped()) continue;
            std::printf("skipped: %s.%s: %s\n", suite.name(), test.name(), skipReason(*test.result()).c_str());
        }
    }
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int status = RUN_ALL_TESTS();
    if (GTEST_FLAG_GET(list_tests)) return status;

    const testing::UnitTest& run = *testing::UnitTest::GetInstance();
    printSkippedTests(run);
    if (status != 0 || run.failed_test_count() > 0) return kFailed;
    if (run.test_to_run_count() == 0) {
        std::fprintf(stderr, "no test matches the filter: nothing ran\n");
        return kFailed;
    }
    if (run.successful_test_count() == 0 && run.skipped_test_count() > 0) return kEverythingSkipped;
    return 0;
}
