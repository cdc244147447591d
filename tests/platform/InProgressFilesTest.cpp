// The registry the batch's last resort empties: only the files still in their owners' hands go, whoever
// holds the registration now.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>

#include "platform/files/InProgressFiles.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::InProgressFile;
using platform::NativePath;

TEST(InProgressFiles, TheLastResortRemovesOnlyTheFilesStillInProgress) {
    testsupport::TemporaryFolder folder;
    for (const char* name : {"staged", "done", "moved", "kept"}) testsupport::writeBytes(folder.file(name), "x");

    InProgressFile staged(NativePath::fromNarrow(folder.file("staged")));
    InProgressFile done(NativePath::fromNarrow(folder.file("done")));
    done.forget();  // put in place under its final name: no longer the conversion's to remove
    InProgressFile movedFrom(NativePath::fromNarrow(folder.file("moved")));
    const InProgressFile movedTo(std::move(movedFrom));
    movedFrom.forget();  // the registration went with the move
    { const InProgressFile outlived(NativePath::fromNarrow(folder.file("kept"))); }

    platform::removeInProgressFiles();

    EXPECT_FALSE(std::filesystem::exists(folder.file("staged")));
    EXPECT_FALSE(std::filesystem::exists(folder.file("moved")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("done")));
    EXPECT_TRUE(std::filesystem::exists(folder.file("kept")));
}

}  // namespace
