#pragma once
// A folder opened as a handle by its path, for a test that holds it: a folder that cannot be opened fails
// the test where it is asked for, and answers a handle that holds nothing.
#include <gtest/gtest.h>

#include <string>

#include "platform/files/FolderOpening.h"

namespace testsupport {

inline platform::FolderHandle openedFolder(const std::string& path) {
    platform::FolderHandle folder;
    EXPECT_EQ(platform::openFolder(platform::NativePath::fromNarrow(path), folder), 0) << path;
    return folder;
}

}  // namespace testsupport
