/*
 * Checks how a file extension leads to a MIME type, the type to an installed application, and a
 * program back to its display name. The fixture builds a small desktop in a temporary folder and
 * points the platform's search paths at it, so the answers depend on the files written there and
 * not on the machine's own settings. Its entries are made to compete: one source outranks another,
 * hides it or names something not installed. The DesktopEntry tests at the end need no files and
 * pass text straight to the parsers.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/DesktopEntry.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// Parent folders are made on the way, so fixture paths can be written in any order. An empty text
// still creates the file.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A desktop of its own: config and data folders for the user and the system, a mime.types file and
// a folder of programs.
class DesktopAssociations : public ::testing::Test {
protected:
    void SetUp() override {
        platform::DesktopSearchPaths paths;
        // The user's folder stands before the system's, and the tests rely on that order, for
        // instance where an entry in data-home hides one of the same name in data-sys.
        paths.configFolders = {root.file("config-home/"), root.file("config-sys/")};
        paths.dataFolders = {root.file("data-home/"), root.file("data-sys/")};
        paths.mimeTypesFile = root.file("mime.types");
        paths.desktopNames = {"test"};
        paths.programSearchPath = root.file("bin") + ":" + root.file("other-bin");
        // The paths are shared state of the platform code, so TearDown has to reset them, or later
        // tests would search a folder that is gone.
        platform::setDesktopSearchPathsForTesting(paths);

        // The fields are weight, type and glob, with an optional flag; "cs" makes the glob
        // case-sensitive. The last two lines are malformed on purpose, and the good lines must
        // still count.
        writeFile(root.file("data-sys/mime/globs2"),
                  "# weight:type:glob\n"
                  "80:application/rtf:*.rtf\n"
                  "50:text/csv:*.csv\n"
                  "50:text/x-tex:*.TeX:cs\n"
                  "40:text/plain:*.txt\n"
                  "50:application/gzip:*.gz\n"
                  "55:application/x-compressed-tar:*.tar.gz\n"
                  "90:text/x-readme:README*\n"
                  "50:text/x-old:*.old\n"
                  "50:text/x-offered:*.ofr\n"
                  "garbage without colons\n"
                  "abc:text/x-bad-weight:*.xyz\n");
        // The user's *.rtf weighs 50 against the system's 80, so weight decides before folder
        // order does.
        writeFile(root.file("data-home/mime/globs2"), "50:text/x-home-rtf:*.rtf\n60:text/x-local:*.loc\n");
        writeFile(root.file("mime.types"), "# type extensions\napplication/x-fallback\tfbk fbk2\n");

        // The files are empty and only need to exist with the executable bit set. No "ghost" is
        // made, so the entry that runs it counts as not installed.
        for (const char* program : {"bin/writer", "bin/calc", "bin/special", "bin/editor", "bin/tex", "bin/my app", "other-bin/zip"}) {
            writeFile(root.file(program), "");
            ::chmod(root.file(program).c_str(), 0755);
        }
        linkMade = ::symlink(root.file("bin/writer").c_str(), root.file("bin/writer-link").c_str()) == 0;

        // Adds the group header and type that the entries share, so each call gives only the lines
        // that differ.
        const auto entry = [&](const std::string& where, const std::string& body) {
            writeFile(root.file(where), "[Desktop Entry]\nType=Application\n" + body);
        };
        // The translated name is there to be passed over: the tests expect "Writer".
        entry("data-sys/applications/writer.desktop", "Name=Writer\nName[fr]=Traitement\nExec=writer %U\n");
        entry("data-sys/applications/calc.desktop", "Name=Calc\nExec=calc %F\n");
        entry("data-sys/applications/special.desktop", "Name=Special\nExec=special\n");
        entry("data-sys/applications/editor.desktop", "Name=Editor\nExec=editor %f\n");
        entry("data-sys/applications/tex.desktop", "Name=TeX\nExec=tex\n");
        // The path contains a blank, so it is quoted; without the quotes the command would split
        // at "my".
        entry("data-sys/applications/blanks.desktop", "Name=With Blanks\nExec=\"" + root.file("bin/my app") + "\" --flag %f\n");
        entry("data-sys/applications/zip.desktop", "Name=Zip\nExec=zip\n");
        // It has the same file name as the system's entry above, which is how the user's copy
        // hides it.
        entry("data-home/applications/zip.desktop", "Hidden=true\nExec=zip\n");
        entry("data-sys/applications/ghost.desktop", "Name=Ghost\nExec=ghost %f\n");
        // Nothing in the lists or the cache mentions this entry; only its own MimeType line ties
        // it to the two types.
        entry("data-sys/applications/offering.desktop", "Name=Offering\nExec=editor %f\nMimeType=text/plain;text/x-offered;\n");

        // No missing.desktop exists, so the look-up for RTF must go on to the second name in the
        // list.
        writeFile(root.file("config-home/mimeapps.list"),
                  "[Default Applications]\n"
                  "application/rtf=missing.desktop;writer.desktop;\n"
                  "text/csv=calc.desktop\n"
                  "application/gzip=zip.desktop\n"
                  "application/x-fallback=ghost.desktop\n"
                  "text/x-local=blanks.desktop\n"
                  "[Added Associations]\n"
                  "text/plain=editor.desktop;\n");
        // The prefix matches the desktop name "test" set above. For text/csv this file and the
        // plain mimeapps.list disagree, so the answer shows which one is read first.
        writeFile(root.file("config-home/test-mimeapps.list"), "[Default Applications]\ntext/csv=special.desktop\n");
        writeFile(root.file("data-sys/applications/defaults.list"), "[Default Applications]\ntext/x-old=calc.desktop\n");
        // For text/plain the cache says writer while the added associations say editor, so the two
        // sources can be told apart.
        writeFile(root.file("data-sys/applications/mimeinfo.cache"), "[MIME Cache]\ntext/x-tex=tex.desktop;writer.desktop;\ntext/plain=writer.desktop;\n");
    }
    void TearDown() override { platform::resetDesktopSearchPaths(); }

    testsupport::TemporaryFolder root;
    bool linkMade = false;  // false where the file system refuses symbolic links
};

TEST_F(DesktopAssociations, AnExtensionGetsTheTypeOfItsBestGlob) {
    const struct {
        const char* extension;
        const char* type;  // null: none
    } cases[] = {
        {"rtf", "application/rtf"},   // the heavier glob wins over the user's lighter one
        {"RTF", "application/rtf"},   // case is ignored...
        {"TeX", "text/x-tex"},
        {"tex", nullptr},             // ...unless the glob says it counts
        {"gz", "application/gzip"},   // "*.tar.gz" is not a glob of the extension "gz"
        {"loc", "text/x-local"},      // the user's own globs count too
        {"fbk2", "application/x-fallback"},  // from mime.types when no glob matches
        {"xyz", nullptr},             // a malformed line gives nothing
        {"", nullptr},
        {"a/b", nullptr},
    };
    for (const auto& c : cases) {
        // A preset value shows that a failed look-up leaves the caller's string alone.
        std::string type = "unchanged";
        const std::int16_t answer = platform::mimeTypeOfExtension(c.extension, type);
        if (c.type) {
            EXPECT_EQ(answer, 0) << c.extension;
            EXPECT_EQ(type, c.type) << c.extension;
        } else {
            // 1155 is the answer throughout these tests when nothing is found.
            EXPECT_EQ(answer, 1155) << c.extension;
            EXPECT_EQ(type, "unchanged") << c.extension;
        }
    }
}

TEST_F(DesktopAssociations, AnExtensionGetsTheFirstInstalledApplicationOfItsType) {
    // Each row isolates one step of the search. For "csv" the type is text/csv, the desktop's own
    // list names special.desktop, and its Exec word "special" is found in bin, which gives the
    // full path and the name "Special".
    const struct {
        const char* extension;
        std::string executable;  // empty: none
        const char* name;
    } cases[] = {
        {"rtf", root.file("bin/writer"), "Writer"},      // the first listed entry is not installed
        {"csv", root.file("bin/special"), "Special"},    // the desktop's own list comes first
        {"txt", root.file("bin/editor"), "Editor"},      // added associations before the cache
        {"TeX", root.file("bin/tex"), "TeX"},            // the cache when no list names one
        {"old", root.file("bin/calc"), "Calc"},          // the older defaults.list names a default too
        {"ofr", "", ""},                                  // an entry unknown to the cache offers it, for xdg-mime only
        {"loc", root.file("bin/my app"), "With Blanks"}, // a quoted program with a blank
        {"gz", "", ""},                                   // the user's hidden entry hides the system's
        {"fbk", "", ""},                                  // the entry's program is not installed
        {"xyz", "", ""},                                  // no type
    };
    for (const auto& c : cases) {
        platform::DesktopApplication application;
        const std::int16_t answer = platform::applicationForExtension(c.extension, application);
        if (c.executable.empty()) {
            EXPECT_EQ(answer, 1155) << c.extension;
            continue;
        }
        EXPECT_EQ(answer, 0) << c.extension;
        EXPECT_EQ(application.executable, c.executable) << c.extension;
        EXPECT_EQ(application.name, c.name) << c.extension;
    }
}

// Where no list and no cache names an application, xdg-mime takes an entry that offers the type.
TEST_F(DesktopAssociations, AnEntryOffersItsTypesWhateverTheCacheKnows) {
    // Only the MimeType lines of the entries count here. For text/plain the lists lead to editor
    // and the cache to writer, but neither entry declares the type, so the answer is "Offering".
    const struct {
        const char* type;
        const char* name;  // null: none
    } cases[] = {
        {"text/x-offered", "Offering"},
        {"text/plain", "Offering"},  // the list and cache that name others do not count here
        {"text/x-tex", nullptr},     // in the cache alone
        {"", nullptr},
    };
    for (const auto& c : cases) {
        platform::DesktopApplication application;
        const std::int16_t answer = platform::applicationOfferingMimeType(c.type, application);
        EXPECT_EQ(answer, c.name ? 0 : 1155) << c.type;
        if (c.name) {
            EXPECT_EQ(application.name, c.name) << c.type;
        }
    }
}

TEST_F(DesktopAssociations, AProgramIsNamedByTheEntryThatRunsIt) {
    std::string name;
    // The entry says just "writer" while the question gives a full path, so the match depends on
    // finding the entry's program through the search path.
    ASSERT_EQ(platform::friendlyNameOfProgram(root.file("bin/writer"), name), 0);
    EXPECT_EQ(name, "Writer");
    name = "unchanged";
    EXPECT_EQ(platform::friendlyNameOfProgram(root.file("bin/unknown"), name), 1155);
    EXPECT_EQ(platform::friendlyNameOfProgram(root.file("other-bin/zip"), name), 1155) << "the user's hidden entry hides the system's";
    EXPECT_EQ(name, "unchanged");

    // The skip stands after the other checks, so they run even where links cannot be made.
    if (!linkMade) GTEST_SKIP() << "the file system refuses symbolic links";
    ASSERT_EQ(platform::friendlyNameOfProgram(root.file("bin/writer-link"), name), 0) << "links are followed";
    EXPECT_EQ(name, "Writer");
}

TEST(DesktopEntry, ExecLinesSplitByTheirQuotingRules) {
    // The literals carry C++ escaping on top of the Exec quoting. In the third case the line holds
    // backslashes before the quotes, the dollar, the backticks and the backslash, and each pair
    // yields the second character alone. In the fourth, quoted and unquoted parts that touch form
    // one word, "ab cd".
    const struct {
        const char* exec;
        std::vector<std::string> words;
    } cases[] = {
        {"writer %U", {"writer", "%U"}},
        {"  \"/opt/my app/run\"   --a  %f ", {"/opt/my app/run", "--a", "%f"}},
        {"\"say \\\"hi\\\" \\$HOME \\`x\\` \\\\\" plain", {"say \"hi\" $HOME `x` \\", "plain"}},
        {"a\"b c\"d", {"ab cd"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words;
        EXPECT_TRUE(platform::splitExecLine(c.exec, words)) << c.exec;
        EXPECT_EQ(words, c.words) << c.exec;
    }
    std::vector<std::string> words;
    // A quote left open makes the whole line fail; it does not yield a partial word.
    EXPECT_FALSE(platform::splitExecLine("\"never closed", words));
}

TEST(DesktopEntry, OnlyTheDesktopEntryGroupCounts) {
    platform::DesktopEntry entry;
    // The text mixes line endings, puts blanks around an equals sign and writes a space as \s.
    // That escape is resolved before the command is split, so view\s%f becomes two words. The
    // later group repeats Name and Exec, and its values must not overwrite the first ones.
    ASSERT_TRUE(platform::readDesktopEntry("# c\n[Desktop Entry]\r\nName = Viewer\r\nExec=view\\s%f\nHidden=true\n"
                                           "[Desktop Action New]\nName=New Window\nExec=other\n",
                                           entry));
    EXPECT_EQ(entry.name, "Viewer");
    EXPECT_EQ(entry.command, (std::vector<std::string>{"view", "%f"}));
    EXPECT_TRUE(entry.hidden);
    // Two ways to fail: the text has no Desktop Entry group, or its Exec line cannot be split.
    EXPECT_FALSE(platform::readDesktopEntry("[Other]\nExec=x\n", entry));
    EXPECT_FALSE(platform::readDesktopEntry("[Desktop Entry]\nExec=\"open\n", entry));
}

}  // namespace
