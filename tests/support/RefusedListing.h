#pragma once
// Makes the listing of one folder fail with an errno (a folder this user may not read, a failing disk)
// for the life of the object.
#include <string>

#include "platform/files/FileSystem.h"

namespace testsupport {

class RefusedListing {
public:
    RefusedListing(const std::string& folder, int errnoValue) : folder(folder) {
        platform::refuseListingForTesting({folder, errnoValue});
    }
    ~RefusedListing() { platform::refuseListingForTesting({folder, 0}); }
    RefusedListing(const RefusedListing&) = delete;
    RefusedListing& operator=(const RefusedListing&) = delete;

private:
    std::string folder;
};

}  // namespace testsupport
