#include "platform/files/InstalledLayout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// GNUInstallDirs' usual folders, the ones the packages use; the tests name them rather than take the
// build's, so that a build configured with other folders passes them alike.
const platform::InstallFolders kUsual{"bin", "share/vostrandimeko", "lib/vostrandimeko", "share/icons"};
// A build configured with -DCMAKE_INSTALL_DATADIR=data -DCMAKE_INSTALL_LIBDIR=lib64.
const platform::InstallFolders kOther{"bin", "data/vostrandimeko", "lib64/vostrandimeko", "data/icons"};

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
    EXPECT_EQ(platform::dataFolderCandidates(program(), kUsual), (std::vector<std::string>{prefix + "share/vostrandimeko/", bin}));
    EXPECT_EQ(platform::desktopModuleCandidates(program(), kUsual),
              (std::vector<std::string>{prefix + "lib/vostrandimeko/vostrandimeko-desktop.so", bin + "vostrandimeko-desktop.so"}));
    EXPECT_EQ(platform::iconCandidates(program(), kUsual),
              (std::vector<std::string>{prefix + "share/icons/hicolor/scalable/apps/vostrandimeko.svg", bin + "vostrandimeko.svg"}));
    // A program at the top of the file system, or named without a folder, still has a folder above it.
    EXPECT_EQ(platform::dataFolderCandidates("/vostrandimeko", kUsual), (std::vector<std::string>{"/share/vostrandimeko/", "/"}));
    EXPECT_EQ(platform::dataFolderCandidates("vostrandimeko", kUsual), (std::vector<std::string>{"../share/vostrandimeko/", "./"}));
}

struct Configured {
    const char* what;
    platform::InstallFolders folders;
    const char* program;
    const char* data;
    const char* module;
    const char* icon;
};

// The installed places follow the folders the build was configured with: other data and library
// folders, a program folder two deep (the prefix is as many folders above the program), and folders given
// from the root, which are taken as they are.
TEST_F(InstalledLayout, TheInstalledPlacesAreTheBuildsConfiguredFolders) {
    const Configured cases[] = {
        {"other data and library folders", kOther, "/opt/v/bin/vostrandimeko", "/opt/v/data/vostrandimeko/",
         "/opt/v/lib64/vostrandimeko/vostrandimeko-desktop.so", "/opt/v/data/icons/hicolor/scalable/apps/vostrandimeko.svg"},
        {"a program folder two deep", {"exec/bin", "share/v", "lib/x86_64-linux-gnu/v", "share/icons"},
         "/opt/v/exec/bin/vostrandimeko", "/opt/v/share/v/", "/opt/v/lib/x86_64-linux-gnu/v/vostrandimeko-desktop.so",
         "/opt/v/share/icons/hicolor/scalable/apps/vostrandimeko.svg"},
        {"folders from the root", {"bin", "/srv/data/v/", "/srv/lib/v", "share/icons"}, "/opt/v/bin/vostrandimeko",
         "/srv/data/v/", "/srv/lib/v/vostrandimeko-desktop.so", "/opt/v/share/icons/hicolor/scalable/apps/vostrandimeko.svg"},
    };
    for (const Configured& configured : cases) {
        SCOPED_TRACE(configured.what);
        EXPECT_EQ(platform::dataFolderCandidates(configured.program, configured.folders).front(), configured.data);
        EXPECT_EQ(platform::desktopModuleCandidates(configured.program, configured.folders).front(), configured.module);
        EXPECT_EQ(platform::iconCandidates(configured.program, configured.folders).front(), configured.icon);
    }
}

TEST_F(InstalledLayout, ATreeInstalledWithOtherFoldersIsFoundThereAndNotWhereTheUsualFoldersWouldBe) {
    place("usr/data/vostrandimeko/characters.map");
    place("usr/lib64/vostrandimeko/vostrandimeko-desktop.so");
    place("usr/data/icons/hicolor/scalable/apps/vostrandimeko.svg");
    EXPECT_EQ(platform::findDataFolder(program(), kOther).found, tree.file("usr/data/vostrandimeko/"));
    EXPECT_EQ(platform::findDesktopModule(program(), kOther).found, tree.file("usr/lib64/vostrandimeko/vostrandimeko-desktop.so"));
    EXPECT_TRUE(platform::findIcon(program(), kOther).exists);
    EXPECT_FALSE(platform::findDataFolder(program(), kUsual).exists);
    EXPECT_FALSE(platform::findDesktopModule(program(), kUsual).exists);
}

TEST_F(InstalledLayout, AnInstalledTreeIsFoundUnderAnyPrefixAndWinsOverFilesBesideTheProgram) {
    place("usr/share/vostrandimeko/characters.map");
    place("usr/bin/characters.map");
    place("usr/lib/vostrandimeko/vostrandimeko-desktop.so");
    const platform::LayoutSearch data = platform::findDataFolder(program(), kUsual);
    EXPECT_TRUE(data.exists);
    EXPECT_EQ(data.found, tree.file("usr/share/vostrandimeko/"));
    EXPECT_EQ(platform::findDesktopModule(program(), kUsual).found, tree.file("usr/lib/vostrandimeko/vostrandimeko-desktop.so"));
}

TEST_F(InstalledLayout, ABuildTreeIsFoundBesideTheProgram) {
    place("usr/bin/characters.map");
    place("usr/bin/vostrandimeko-desktop.so");
    // A share folder without the data (another program's) does not count.
    place("usr/share/vostrandimeko/Help/User Guide.html");
    EXPECT_EQ(platform::findDataFolder(program(), kUsual).found, tree.file("usr/bin/"));
    EXPECT_EQ(platform::findDesktopModule(program(), kUsual).found, tree.file("usr/bin/vostrandimeko-desktop.so"));
}

TEST_F(InstalledLayout, WhenNothingIsFoundTheSearchSaysWhereItLookedAndNamesTheBuildTreesPlace) {
    const platform::LayoutSearch data = platform::findDataFolder(program(), kUsual);
    EXPECT_FALSE(data.exists);
    EXPECT_EQ(data.found, tree.file("usr/bin/"));
    EXPECT_EQ(data.searched, platform::dataFolderCandidates(program(), kUsual));
    const platform::LayoutSearch module = platform::findDesktopModule(program(), kUsual);
    EXPECT_FALSE(module.exists);
    EXPECT_EQ(module.found, tree.file("usr/bin/vostrandimeko-desktop.so"));
}

}  // namespace
