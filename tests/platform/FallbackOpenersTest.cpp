// Which desktop entries count as the application that opens a type: a terminal, a program run inside one
// and a generic opener stand in for an application and are passed over, so that the look-up goes on to
// a real one or finds none; and opening an item with its application runs that one program or nothing.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/files/FileSystem.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/DesktopEntry.h"
#include "platform/shell/Launcher.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

void writeFallbackFixtureFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

TEST(FallbackOpeners, EntriesThatOnlyStandInForAnApplicationAreKnown) {
    const struct {
        const char* body;
        bool fallback;
    } cases[] = {
        {"Exec=writer %U\nCategories=Office;WordProcessor;\n", false},
        {"Exec=vim %F\nTerminal=true\n", true},
        {"Exec=vim %F\nTerminal=false\n", false},
        {"Exec=xterm -e %f\nCategories=System;TerminalEmulator;\n", true},
        {"Exec=xdg-open %u\n", true},
        {"Exec=/usr/bin/gio open %U\n", true},
        {"Exec=kde-open5 %U\n", true},
        {"Exec=exo-open --launch FileManager %u\n", true},
        {"Exec=mimeopen -n %f\n", true},
        {"Exec=run-mailcap %f\n", true},
        {"Exec=see %f\n", true},
        {"Exec=gnome-open %f\n", true},
        {"Exec=gvfs-open %f\n", true},
        {"Exec=/opt/xdg-open-viewer/bin/viewer %f\n", false},
    };
    for (const auto& c : cases) {
        platform::DesktopEntry entry;
        ASSERT_TRUE(platform::readDesktopEntry(std::string("[Desktop Entry]\nType=Application\nName=X\n") + c.body, entry))
            << c.body;
        EXPECT_EQ(platform::isFallbackOpener(entry), c.fallback) << c.body;
    }
}

// A desktop whose defaults name fallbacks first: RTF files have a real application after a terminal
// program and a generic opener; text files and folders have only fallbacks.
class FallbackOpenersDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DesktopSearchPaths paths;
        paths.configFolders = {root.file("config/")};
        paths.dataFolders = {root.file("data/")};
        paths.programSearchPath = root.file("bin");
        platform::setDesktopSearchPathsForTesting(paths);
        writeFallbackFixtureFile(root.file("data/mime/globs2"), "50:text/rtf:*.rtf\n50:text/plain:*.txt\n");
        for (const char* program : {"vim", "xdg-open", "xterm"}) makeProgram(program, "#!/bin/sh\nexit 0\n");
        // The real application writes down what it was given, one argument a line.
        makeProgram("writer", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > " + root.file("writer-ran") + "\n");
        entry("vim.desktop", "Name=Vim\nExec=vim %F\nTerminal=true\nMimeType=text/plain;text/rtf;\n");
        entry("opener.desktop", "Name=Opener\nExec=xdg-open %u\nMimeType=text/rtf;inode/directory;\n");
        entry("xterm.desktop", "Name=XTerm\nExec=xterm\nCategories=System;TerminalEmulator;\n");
        entry("writer.desktop", "Name=Writer\nExec=writer %U\nMimeType=text/rtf;\n");
        writeFallbackFixtureFile(root.file("config/mimeapps.list"),
                                 "[Default Applications]\n"
                                 "text/rtf=vim.desktop;opener.desktop;writer.desktop;\n"
                                 "text/plain=vim.desktop;\n"
                                 "inode/directory=opener.desktop;xterm.desktop;\n");
    }
    void TearDown() override {
        platform::waitForLaunchedPrograms();
        platform::takeItemsNotOpened();
        platform::resetDesktopSearchPaths();
    }

    void makeProgram(const std::string& name, const std::string& script) {
        writeFallbackFixtureFile(root.file("bin/" + name), script);
        ::chmod(root.file("bin/" + name).c_str(), 0755);
    }
    void entry(const std::string& id, const std::string& body) {
        writeFallbackFixtureFile(root.file("data/applications/" + id), "[Desktop Entry]\nType=Application\n" + body);
    }

    testsupport::TemporaryFolder root;
};

TEST_F(FallbackOpenersDesktop, TheLookUpPassesOverFallbacksToARealApplicationOrFindsNone) {
    platform::DesktopApplication application;
    ASSERT_EQ(platform::applicationForExtension("rtf", application), 0);
    EXPECT_EQ(application.name, "Writer");
    EXPECT_EQ(application.executable, root.file("bin/writer"));
    EXPECT_EQ(platform::applicationForExtension("txt", application), platform::error::kNoAssociation);
    EXPECT_EQ(platform::applicationForMimeType("inode/directory", application), platform::error::kNoAssociation);
    // A fallback is still named by the program it runs.
    std::string name;
    ASSERT_EQ(platform::friendlyNameOfProgram(root.file("bin/vim"), name), 0);
    EXPECT_EQ(name, "Vim");
}

TEST_F(FallbackOpenersDesktop, AnItemOpensWithItsOwnApplicationOrNothingRuns) {
    const std::string document = root.file("docs/Tea 2007.rtf");
    writeFallbackFixtureFile(document, "{\\rtf1}");
    ASSERT_EQ(platform::openWithItsApplication(platform::NativePath::fromNarrow(document)), 0);
    platform::waitForLaunchedPrograms();
    EXPECT_EQ(testsupport::readBytes(root.file("writer-ran")), document + "\n");

    writeFallbackFixtureFile(root.file("docs/notes.txt"), "notes");
    const struct {
        std::string path;
        std::int16_t answer;
    } notOpened[] = {
        {root.file("docs/notes.txt"), platform::error::kNoAssociation},
        {root.file("docs"), platform::error::kNoAssociation},
        {root.file("docs/no-extension"), platform::error::kFileNotFound},
    };
    for (const auto& c : notOpened) {
        EXPECT_EQ(platform::openWithItsApplication(platform::NativePath::fromNarrow(c.path)), c.answer) << c.path;
    }
    platform::waitForLaunchedPrograms();
    EXPECT_TRUE(platform::takeItemsNotOpened().empty());
}

}  // namespace
