/*
 * Checks how separators at the end of a path are trimmed and added, purely as text, with no file
 * touched. One table of paths runs through the trimming as a string, a view and UTF-16 text, which
 * must all agree; adding is checked on single paths.
 */
#include "platform/files/TrailingSeparators.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Trim {
    std::string path;
    std::string trimmed;
};

// Every form a typed path ends in: none, one, several separators; the root alone; a path past the
// system's limit, which is only text here.
TEST(TrailingSeparators, AreTrimmedDownToTheNameOrTheRootInEveryForm) {
    const std::string deep(5000, 'd');
    const Trim cases[] = {
        {"", ""},         {"/", "/"},       {"//", "/"},   {"docs", "docs"},      {"docs/", "docs"},
        {"docs///", "docs"}, {"/a/b/", "/a/b"}, {"./", "."}, {deep + "/x//", deep + "/x"},
    };
    for (const Trim& trim : cases) {
        // The trace is cut to 20 characters so that the 5000-byte path does not flood a failure
        // message.
        SCOPED_TRACE(trim.path.substr(0, 20));
        EXPECT_EQ(platform::withoutTrailingSeparators(trim.path), trim.trimmed);
        EXPECT_EQ(platform::withoutTrailingSeparators(std::string_view(trim.path)), trim.trimmed);
        // Widening byte by byte is correct only while the table's paths are ASCII.
        const std::u16string wide(trim.path.begin(), trim.path.end());
        EXPECT_EQ(platform::withoutTrailingSeparators(wide), std::u16string(trim.trimmed.begin(), trim.trimmed.end()));
    }
}

TEST(TrailingSeparators, AFolderGainsOneSeparatorOnlyWhenItHasNone) {
    EXPECT_EQ(platform::withTrailingSeparator("docs"), "docs/");
    EXPECT_EQ(platform::withTrailingSeparator("docs/"), "docs/");
    EXPECT_EQ(platform::withTrailingSeparator("/"), "/");
    EXPECT_EQ(platform::withTrailingSeparator(""), "") << "an empty path names no folder";
}

}  // namespace
