#pragma once
// A walk of a wide tree holds a handle for each folder it is in and may list each as it goes: more open
// files than the usual soft limit (1,024) allows. An open here that meets the limit (EMFILE) raises it to
// the hard one, which the kernel grants without asking, and is tried once more; what fails then is told.
#include <cerrno>

#include "platform/process/WorkerDescriptors.h"

namespace platform {

// `open` answers a descriptor, or -1 with errno set.
template <typename Open>
int openWithRaisedLimit(const Open& open) {
    const int opened = open();
    if (opened >= 0 || errno != EMFILE) return opened;
    raisedOpenFileLimit();
    return open();
}

}  // namespace platform
