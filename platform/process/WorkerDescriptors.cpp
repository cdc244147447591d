#include "platform/process/WorkerDescriptors.h"

#include <dirent.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace platform {

namespace {

// The descriptors this process has open (the one that lists them is not counted).
long descriptorsOpen() {
    DIR* listing = ::opendir("/proc/self/fd");
    if (listing == nullptr) return 0;
    long count = 0;
    while (const dirent* entry = ::readdir(listing)) {
        if (entry->d_name[0] != '.') ++count;
    }
    ::closedir(listing);
    return count > 0 ? count - 1 : 0;
}

int workersThatFit(long openFileLimit, long openNow) {
    // One more is held while a worker starts.
    const long room = openFileLimit - openNow - kDescriptorsForTheRun - 1;
    return static_cast<int>(std::clamp<long>(room / kDescriptorsPerWorker, 1, INT_MAX));
}

}  // namespace

long raisedOpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // An unlimited hard limit is refused by the kernel's own ceiling: the soft one stays.
        if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > static_cast<rlim_t>(INT_MAX)) return INT_MAX;
    return static_cast<long>(limit.rlim_cur);
}


int workersTheDescriptorsAllow() {
    const long limit = raisedOpenFileLimit();
    if (limit <= 0) return INT_MAX;
    return workersThatFit(limit, descriptorsOpen());
}

}  // namespace platform
