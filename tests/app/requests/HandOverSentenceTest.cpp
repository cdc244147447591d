// What a later start tells of the files and folders it handed to the running program: each counted as
// what it is.
#include <gtest/gtest.h>

#include <string>

#include "app/requests/FileHandOver.h"
#include "foundation/encoding/Utf8Codec.h"

namespace {

TEST(HandOverSentence, FilesAndFoldersAreCountedAsTheyAre) {
    const struct {
        int files;
        int folders;
        const char* told;
    } cases[] = {
        {1, 0, "One file went to the program that is already running."},
        {3, 0, "3 files went to the program that is already running."},
        {0, 1, "One folder went to the program that is already running."},
        {0, 2, "2 folders went to the program that is already running."},
        {2, 1, "2 files and one folder went to the program that is already running."},
        {1, 3, "One file and 3 folders went to the program that is already running."},
        {0, 0, ""},
    };
    for (const auto& c : cases) {
        HandOverResult result;
        result.handedOver = c.files + c.folders;
        result.handedFolders = c.folders;
        EXPECT_EQ(utf16ToUtf8String(handOverSentence(result)), c.told) << c.files << " files, " << c.folders << " folders";
    }
}

}  // namespace
