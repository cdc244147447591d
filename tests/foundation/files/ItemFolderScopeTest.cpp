// A file found by a walk is read through the folder the walk holds: a file object made for its folder, or
// for a folder below it, inside the scope of the file's record reaches what the walk found even after the
// folder was renamed away and a link to somewhere else put at its path; outside the scope, and for another
// folder, the path decides as it always did.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/files/CFile.h"
#include "foundation/files/FileSpec.h"
#include "foundation/files/ItemFolderScope.h"
#include "platform/files/FolderOpening.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PascalPath.h"
#include "tests/support/TemporaryFolder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::pascalPath;

class ItemFolderScopeTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(temporary.file("tree/s/word"));
        fs::create_directories(temporary.file("outside/word"));
        testsupport::writeBytes(temporary.file("tree/s/x.docx"), "inside");
        testsupport::writeBytes(temporary.file("tree/s/word/part.xml"), "inside part");
        testsupport::writeBytes(temporary.file("outside/x.docx"), "outside");
        testsupport::writeBytes(temporary.file("outside/word/part.xml"), "outside part");
        ASSERT_EQ(platform::openFolder(platform::NativePath::fromNarrow(temporary.file("tree/s")), held), 0);
        makeFileSpecBelow(record, pascalPath("x.docx"), pascalPath(temporary.file("tree/s/")), held);
        // The folder is renamed away and a link to the folder outside takes its place.
        fs::rename(temporary.file("tree/s"), temporary.file("moved"));
        fs::create_directory_symlink("../outside", temporary.file("tree/s"));
    }

    // The bytes of `name` in `folder` (a path), read by a file object made for them.
    static std::string readThrough(const std::string& name, const std::string& folder) {
        CFile file(pascalPath(name), pascalPath(folder), kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, 0);
        if (file.open() != 0) return "(not opened)";
        std::uint64_t size = 0;
        if (file.getFullSize(size) != 0) return "(no size)";
        std::string bytes(size, '\0');
        if (file.read(bytes.data(), static_cast<std::int32_t>(size), kFromStart, 0) != 0) return "(not read)";
        return bytes;
    }

    testsupport::TemporaryFolder temporary;
    platform::FolderHandle held;
    FileSpec record{};
};

TEST_F(ItemFolderScopeTest, InsideTheScopeTheFolderAndWhatIsBelowItAreReadWhereTheWalkFoundThem) {
    const ItemFolderScope scope(record);
    EXPECT_EQ(readThrough("x.docx", temporary.file("tree/s/")), "inside");
    EXPECT_EQ(readThrough("part.xml", temporary.file("tree/s/word/")), "inside part");
    // A folder that is not the record's is still reached by its path.
    EXPECT_EQ(readThrough("x.docx", temporary.file("outside/")), "outside");
}

TEST_F(ItemFolderScopeTest, OutsideTheScopeThePathDecides) {
    { const ItemFolderScope ended(record); }
    EXPECT_EQ(readThrough("x.docx", temporary.file("tree/s/")), "outside");
}

TEST_F(ItemFolderScopeTest, TheRecordItselfOpensThroughItsFolder) {
    CFile file(record, kAnyFileCode, kAnyFileCode, 1, 0, kGenericRead, 0);
    ASSERT_EQ(file.open(), 0);
    char bytes[6] = {};
    ASSERT_EQ(file.read(bytes, 6, kFromStart, 0), 0);
    EXPECT_EQ(std::string(bytes, 6), "inside");
}

TEST_F(ItemFolderScopeTest, NoWayBelowTheHeldFolderClimbsOutOfIt) {
    const ItemFolderScope scope(record);
    EXPECT_EQ(readThrough("x.docx", temporary.file("tree/s/../../outside/")), "(not opened)");
}

}  // namespace
