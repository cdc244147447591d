/*
 * Checks where the program looks for and puts a user's files, by setting HOME and the XDG
 * variables and asking the platform folder functions for their answers. A variable counts only
 * when it holds an absolute path. Otherwise a user folder lies below the home, a system list takes
 * its fixed fallback and the runtime folder is empty, while the home itself comes from the
 * password database or a private folder. The last test works on real folders inside a temporary
 * one.
 */
#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/files/BaseFolders.h"
#include "platform/files/Folders.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/DesktopRegistration.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// The home the password database gives the user running the tests, or the user's private folder below
// /tmp/ when it gives none: what every folder must fall back on when $HOME cannot be used.
std::string passwordDatabaseHome() {
    // The entry lies in storage that a later lookup may overwrite, so the path is copied into a
    // string at once.
    const passwd* entry = ::getpwuid(::getuid());
    std::string home = entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "";
    // The empty check must come first, since front() needs a character. A missing closing slash is
    // added below because the folder functions return their paths with one.
    if (home.empty() || home.front() != '/') return platform::privateUserFolder("/tmp/");
    return home.back() == '/' ? home : home + '/';
}

void setVariable(const char* name, const char* value) {
    // Null removes the variable, which is a different case from setting it to an empty text; the 1
    // lets setenv replace a value already there.
    if (value != nullptr) {
        ::setenv(name, value, 1);
    } else {
        ::unsetenv(name);
    }
}

// Starts every test with none of the variables set, and puts the user's values back after it.
class BaseFolders : public ::testing::Test {
protected:
    // The members below are constructed before this runs, so the search paths are reset with those
    // variables already unset.
    void SetUp() override { platform::resetDesktopSearchPaths(); }

    testsupport::ScopedEnvironment home{"HOME", nullptr};
    testsupport::ScopedEnvironment configHome{"XDG_CONFIG_HOME", nullptr};
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", nullptr};
    testsupport::ScopedEnvironment cacheHome{"XDG_CACHE_HOME", nullptr};
    testsupport::ScopedEnvironment configDirs{"XDG_CONFIG_DIRS", nullptr};
    testsupport::ScopedEnvironment dataDirs{"XDG_DATA_DIRS", nullptr};
};

TEST_F(BaseFolders, HomeVariableCountsOnlyWhenItIsAnAbsolutePath) {
    const std::string fallback = passwordDatabaseHome();
    // A lone slash is not doubled, and ~ is not expanded: it is a relative path like any other, so
    // the fallback applies.
    const struct {
        const char* home;
        std::string expected;
    } cases[] = {
        {"/home/tester", "/home/tester/"},
        {"/home/tester/", "/home/tester/"},
        {"/", "/"},
        {nullptr, fallback},
        {"", fallback},
        {"relative/home", fallback},
        {"~", fallback},
        {"./home", fallback},
    };
    for (const auto& c : cases) {
        setVariable("HOME", c.home);
        EXPECT_EQ(platform::homeFolder(), c.expected) << "HOME=" << (c.home ? c.home : "(unset)");
    }
}

// The settings, the desktop entry the program installs, the defaults it writes and the associations it
// reads must all be found below one home, or the program would install itself where it never looks.
TEST_F(BaseFolders, WithoutAUsableHomeVariableEveryCallerUsesThePasswordDatabaseHome) {
    const std::string home = passwordDatabaseHome();
    // The cast gives the braced list one element type; with a bare nullptr beside string literals
    // the type could not be deduced.
    for (const char* variable : {static_cast<const char*>(nullptr), "", "relative/home"}) {
        SCOPED_TRACE(std::string("HOME=") + (variable ? variable : "(unset)"));
        setVariable("HOME", variable);
        EXPECT_EQ(platform::homeFolder(), home);
        EXPECT_EQ(platform::applicationDataFolder(), home + ".config/");
        EXPECT_EQ(platform::temporaryFilesFolder(), home + ".cache/");
        EXPECT_EQ(platform::userMimeAppsFile(), home + ".config/mimeapps.list");
        EXPECT_EQ(platform::userApplicationsFolder(), home + ".local/share/applications/");
        const platform::DesktopSearchPaths paths = platform::desktopSearchPaths();
        // front() on an empty list is undefined, so these two checks must stop the test first. The
        // user's own folder heads each list.
        ASSERT_FALSE(paths.configFolders.empty());
        ASSERT_FALSE(paths.dataFolders.empty());
        EXPECT_EQ(paths.configFolders.front(), platform::applicationDataFolder());
        EXPECT_EQ(paths.dataFolders.front() + "applications/", platform::userApplicationsFolder());
    }
}

TEST_F(BaseFolders, UserFolderVariablesCountOnlyWhenTheyAreAbsolutePaths) {
    setVariable("HOME", "/home/tester");
    // Functions that share a variable must agree on its base folder. With XDG_DATA_HOME unusable,
    // for example, userApplicationsFolder gives /home/tester/.local/share/applications/.
    const struct {
        const char* variable;
        std::string (*query)();
        const char* belowHome;
        const char* belowFolder;  // what the caller adds to the base folder
    } callers[] = {
        {"XDG_CONFIG_HOME", platform::userConfigFolder, ".config/", ""},
        {"XDG_CONFIG_HOME", platform::applicationDataFolder, ".config/", ""},
        {"XDG_CONFIG_HOME", platform::userMimeAppsFile, ".config/", "mimeapps.list"},
        {"XDG_DATA_HOME", platform::userDataFolder, ".local/share/", ""},
        {"XDG_DATA_HOME", platform::userApplicationsFolder, ".local/share/", "applications/"},
        {"XDG_CACHE_HOME", platform::userCacheFolder, ".cache/", ""},
        {"XDG_CACHE_HOME", platform::temporaryFilesFolder, ".cache/", ""},
    };
    const struct {
        const char* value;
        bool used;
    } values[] = {
        {"/srv/elsewhere", true}, {"/srv/elsewhere/", true}, {nullptr, false},
        {"", false},              {"relative/folder", false}, {"~/folder", false},
    };
    for (const auto& caller : callers) {
        for (const auto& value : values) {
            setVariable(caller.variable, value.value);
            const std::string base = value.used ? "/srv/elsewhere/" : std::string("/home/tester/") + caller.belowHome;
            EXPECT_EQ(caller.query(), base + caller.belowFolder)
                << caller.variable << "=" << (value.value ? value.value : "(unset)");
        }
        // Unset again so that the next row, perhaps for another variable, starts with only HOME
        // set.
        setVariable(caller.variable, nullptr);
    }
}

TEST_F(BaseFolders, TheRuntimeFolderIsAnAbsoluteVariableOrNoneAtAll) {
    // A usable HOME is set to show that the runtime folder does not fall back on it: without an
    // absolute value the answer is an empty string.
    setVariable("HOME", "/home/tester");
    const struct {
        const char* value;
        const char* expected;
    } cases[] = {
        {"/run/user/1000", "/run/user/1000/"}, {"/run/user/1000/", "/run/user/1000/"}, {nullptr, ""},
        {"", ""},                              {"relative/folder", ""},              {"~/run", ""},
    };
    for (const auto& c : cases) {
        setVariable("XDG_RUNTIME_DIR", c.value);
        EXPECT_EQ(platform::userRuntimeFolder(), c.expected) << "XDG_RUNTIME_DIR=" << (c.value ? c.value : "(unset)");
    }
    setVariable("XDG_RUNTIME_DIR", nullptr);
}

TEST_F(BaseFolders, SystemListsKeepTheirAbsoluteFoldersInOrderElseTheirFallback) {
    using Folders = std::vector<std::string>;
    const Folders dataFallback = {"/usr/local/share/", "/usr/share/"};
    const Folders configFallback = {"/etc/xdg/"};
    // Lists are split at colons and judged entry by entry. /srv/data::relative:./here:/opt/ has
    // five entries, of which the empty one and the two relative ones drop out; the fallback steps
    // in only when nothing is left.
    const struct {
        const char* variable;
        std::vector<std::string> (*query)();
        const char* value;
        Folders expected;
    } cases[] = {
        {"XDG_DATA_DIRS", platform::systemDataFolders, nullptr, dataFallback},
        {"XDG_DATA_DIRS", platform::systemDataFolders, "", dataFallback},
        {"XDG_DATA_DIRS", platform::systemDataFolders, "/srv/data:/usr/share/", {"/srv/data/", "/usr/share/"}},
        {"XDG_DATA_DIRS", platform::systemDataFolders, "/srv/data::relative:./here:/opt/", {"/srv/data/", "/opt/"}},
        {"XDG_DATA_DIRS", platform::systemDataFolders, "relative:./here:", dataFallback},
        {"XDG_CONFIG_DIRS", platform::systemConfigFolders, nullptr, configFallback},
        {"XDG_CONFIG_DIRS", platform::systemConfigFolders, "/srv/xdg:relative", {"/srv/xdg/"}},
        {"XDG_CONFIG_DIRS", platform::systemConfigFolders, ":relative", configFallback},
    };
    for (const auto& c : cases) {
        setVariable(c.variable, c.value);
        EXPECT_EQ(c.query(), c.expected) << c.variable << "=" << (c.value ? c.value : "(unset)");
        setVariable(c.variable, nullptr);
    }
}

TEST_F(BaseFolders, DesktopAssociationsSearchTheUserFolderAndThenTheSystemList) {
    setVariable("HOME", "/home/tester");
    // The relative entry is dropped without losing the rest of the list, and the relative
    // XDG_CONFIG_HOME gives way to .config/ below the home. XDG_CONFIG_DIRS stays unset, which
    // brings in /etc/xdg/.
    setVariable("XDG_DATA_DIRS", "/srv/data:relative");
    setVariable("XDG_CONFIG_HOME", "relative");
    const platform::DesktopSearchPaths paths = platform::desktopSearchPaths();
    EXPECT_EQ(paths.dataFolders, (std::vector<std::string>{"/home/tester/.local/share/", "/srv/data/"}));
    EXPECT_EQ(paths.configFolders, (std::vector<std::string>{"/home/tester/.config/", "/etc/xdg/"}));
}

// A user the system gives no home gets a folder no other user can enter, never /tmp/ itself; what stands
// at its name and is not such a folder is left alone.
TEST(PrivateUserFolder, IsMadeForThisUserAloneAndNeverTakesWhatOthersCouldReach) {
    const testsupport::TemporaryFolder parent;
    const std::string name = parent.path() + "vostrandimeko-" + std::to_string(::getuid());
    // lstat looks at a link itself and not at its target. A failed lookup gives 01000, which lies
    // outside the 0777 mask and so never equals a real mode.
    const auto modeOf = [](const std::string& folder) {
        struct stat status {};
        return ::lstat(folder.c_str(), &status) == 0 ? status.st_mode & 0777 : 01000u;
    };

    const std::string made = platform::privateUserFolder(parent.path());
    EXPECT_EQ(made, name + "/");
    EXPECT_EQ(modeOf(name), 0700u);
    EXPECT_EQ(platform::privateUserFolder(parent.path()), made) << "the folder is found again";

    // The cases build on each other and must keep their order: the first opens up the folder made
    // above, the second removes that folder to put a link there, and the third removes the link to
    // leave a file.
    const struct {
        const char* standing;
        std::function<void()> place;
    } cases[] = {
        {"a folder others can enter", [&] { ::chmod(name.c_str(), 0755); }},
        {"a link to a folder", [&] { ::rmdir(name.c_str()); ::symlink(parent.path().c_str(), name.c_str()); }},
        {"a file", [&] { ::unlink(name.c_str()); std::fclose(std::fopen(name.c_str(), "w")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.standing);
        c.place();
        const std::string other = platform::privateUserFolder(parent.path());
        ASSERT_FALSE(other.empty());
        EXPECT_NE(other, name + "/");
        // rfind with start 0 matches only at the beginning, so this is a prefix test: the
        // substitute has the same name with a dash and more after it.
        EXPECT_EQ(other.rfind(name + "-", 0), 0u) << other;
        // The closing slash is cut off because with it lstat would follow a link to the folder
        // behind.
        EXPECT_EQ(modeOf(other.substr(0, other.size() - 1)), 0700u);
    }
}

}  // namespace
