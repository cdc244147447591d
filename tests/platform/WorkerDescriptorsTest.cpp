// The workers the open-file limit leaves room for: every one of them starts, and the run still has the
// room it keeps for its own opens; a soft limit under the hard one is raised first, so the workers a
// low soft limit alone would refuse are allowed. Each case runs in a child, whose limit it lowers for
// good (a hard limit is not raised again).
#include "platform/process/WorkerDescriptors.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "platform/process/WorkerProcess.h"
#include "tests/support/StatusInChild.h"

namespace {

bool limitOpenFiles(rlim_t soft, rlim_t hard) {
    const rlimit limit{soft, hard};
    return setrlimit(RLIMIT_NOFILE, &limit) == 0;
}

// Starts the workers the limit allows (each waits on its channel), then opens the run's own room.
int startEveryAllowedWorker() {
    const int allowed = platform::workersTheDescriptorsAllow();
    if (allowed < 3) return 10;
    platform::WorkerStart start;
    start.program = "/bin/cat";
    std::vector<platform::Worker> workers;
    for (int number = 0; number < allowed; ++number) {
        workers.push_back(platform::startWorker(start));
        if (workers.back().process == 0) return 11;
    }
    std::vector<int> opened;
    for (int number = 0; number < platform::kDescriptorsForTheRun; ++number) {
        opened.push_back(open("/dev/null", O_RDONLY | O_CLOEXEC));
        if (opened.back() < 0) return 12;
    }
    for (platform::Worker& worker : workers) {
        platform::closeWorkerChannel(worker);
        static_cast<void>(platform::awaitWorkerEnd(worker, 10000));
        static_cast<void>(platform::endWorker(worker));
        platform::releaseWorker(worker);
    }
    return 0;
}

TEST(WorkerDescriptors, EveryWorkerTheLimitAllowsStartsAndTheRunKeepsItsRoom) {
    EXPECT_EQ(testsupport::statusInChild([] { return limitOpenFiles(100, 100) ? startEveryAllowedWorker() : 20; }), 0);
}

TEST(WorkerDescriptors, ASoftLimitUnderTheHardOneIsRaisedFirst) {
    EXPECT_EQ(testsupport::statusInChild([] {
                  // Room for no worker under the soft limit, for several under the hard one.
                  if (!limitOpenFiles(40, 120)) return 20;
                  const int status = startEveryAllowedWorker();
                  if (status != 0) return status;
                  rlimit limit{};
                  return getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur == 120 ? 0 : 21;
              }),
              0);
}

}  // namespace
