#pragma once
// Makes the disk under a folder refuse changes with an errno (a full, read-only or over-quota disk) for
// the life of the object.
#include <string>

#include "platform/files/FileSystem.h"

namespace testsupport {

class RefusedChanges {
public:
    RefusedChanges(const std::string& folder, int errnoValue, bool creating) {
        platform::refuseChangesForTesting({folder, errnoValue, creating});
    }
    ~RefusedChanges() { platform::refuseChangesForTesting({}); }
    RefusedChanges(const RefusedChanges&) = delete;
    RefusedChanges& operator=(const RefusedChanges&) = delete;
};

}  // namespace testsupport
