#include "platform/files/InstalledLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A tree holding the program's files where a layout puts them; the program itself need not be there.
class InstalledLayout : public ::testing::Test {
protected:
    void place(const std::string& relativePath) {
        const std::filesystem::path path = tree.file(relativePath);
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(testsupport::writeBytes(path.string(), "x"));
    }
    std::string program() const { return tree.file("usr/bin/vostrandimeko"); }

    testsupport::TemporaryFolder tree;
};

TEST_F(InstalledLayout, EachFileIsSoughtInTheInstalledPlaceFirstThenBesideTheProgram) {
    const std::string prefix = tree.file("usr/");
    const std::string bin = prefix + "bin/";
    EXPECT_EQ(platform::dataFolderCandidates(program()), (std::vector<std::string>{prefix + "share/vostrandimeko/", bin}));
    EXPECT_EQ(platform::desktopModuleCandidates(program()),
              (std::vector<std::string>{prefix + "lib/vostrandimeko/vostrandimeko-desktop.so", bin + "vostrandimeko-desktop.so"}));
    EXPECT_EQ(platform::iconCandidates(program()),
              (std::vector<std::string>{prefix + "share/icons/hicolor/scalable/apps/vostrandimeko.svg", bin + "vostrandimeko.svg"}));
    // A program at the top of the file system, or named without a folder, still has a folder above it.
    EXPECT_EQ(platform::dataFolderCandidates("/vostrandimeko"), (std::vector<std::string>{"/share/vostrandimeko/", "/"}));
    EXPECT_EQ(platform::dataFolderCandidates("vostrandimeko"), (std::vector<std::string>{"../share/vostrandimeko/", "./"}));
}

TEST_F(InstalledLayout, AnInstalledTreeIsFoundUnderAnyPrefixAndWinsOverFilesBesideTheProgram) {
    place("usr/share/vostrandimeko/characters.map");
    place("usr/bin/characters.map");
    place("usr/lib/vostrandimeko/vostrandimeko-desktop.so");
    const platform::LayoutSearch data = platform::findDataFolder(program());
    EXPECT_TRUE(data.exists);
    EXPECT_EQ(data.found, tree.file("usr/share/vostrandimeko/"));
    EXPECT_EQ(platform::findDesktopModule(program()).found, tree.file("usr/lib/vostrandimeko/vostrandimeko-desktop.so"));
}

TEST_F(InstalledLayout, ABuildTreeIsFoundBesideTheProgram) {
    place("usr/bin/characters.map");
    place("usr/bin/vostrandimeko-desktop.so");
    // A share folder without the data (another program's) does not count.
    place("usr/share/vostrandimeko/Help/User Guide.html");
    EXPECT_EQ(platform::findDataFolder(program()).found, tree.file("usr/bin/"));
    EXPECT_EQ(platform::findDesktopModule(program()).found, tree.file("usr/bin/vostrandimeko-desktop.so"));
}

TEST_F(InstalledLayout, WhenNothingIsFoundTheSearchSaysWhereItLookedAndNamesTheBuildTreesPlace) {
    const platform::LayoutSearch data = platform::findDataFolder(program());
    EXPECT_FALSE(data.exists);
    EXPECT_EQ(data.found, tree.file("usr/bin/"));
    EXPECT_EQ(data.searched, platform::dataFolderCandidates(program()));
    const platform::LayoutSearch module = platform::findDesktopModule(program());
    EXPECT_FALSE(module.exists);
    EXPECT_EQ(module.found, tree.file("usr/bin/vostrandimeko-desktop.so"));
}

}  // namespace
