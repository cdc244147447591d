/*
 * Installs and removes the program's file types in a private home and checks each place they
 * touch: the registry's class keys, the desktop entry and the user's mimeapps.list. The fixture
 * swaps in a registry in memory and search paths below the home, and SetUp and TearDown have to
 * keep these process-wide settings paired. Each test first lays out what other programs hold, then
 * installs, and compares keys, files and the told text with what consent or refusal allows.
 * Questions to the user go through the server to a scripted asker, which records them and gives
 * the queued answers.
 */
#include "app/settings/FileTypeRegistration.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/ReadableKinds.h"
#include "app/requests/DDEServer.h"
#include "engine/ProgramPreferences.h"
#include "platform/registry/Registry.h"
#include "platform/shell/DesktopAssociations.h"
#include "platform/shell/DesktopRegistration.h"
#include "tests/app/settings/RegisteredFileTypes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/ScriptedAsker.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using apptest::kSheetType;
using apptest::kWordType;

// Reads one value below the classes root; an empty valueName means the key's default value. A
// missing key and a missing value come back as two different marker texts, so a test can tell both
// from a value that is present but empty.
std::string valueAt(const char* keyPath, const char* valueName) {
    platform::RegistryKey key = platform::RegistryKey::classesRoot();
    std::string value;
    if (platform::registryOpenKey(platform::RegistryKey::classesRoot(), keyPath, key) != 0) return "<no key>";
    return platform::registryQueryValue(key, valueName, value) == 0 ? value : "<no value>";
}

// The file with its folders.
bool writeFileAt(const std::string& path, const std::string& text) {
    // Folders that already exist are no error, so rows that share a folder can call this freely.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    return testsupport::writeBytes(path, text);
}

// The assertions need a function that returns void. A failed one leaves only this helper: the test
// is marked failed, but its remaining lines still run.
void setValue(const char* keyPath, const char* valueName, const char* value) {
    platform::RegistryKey key = platform::RegistryKey::classesRoot();
    ASSERT_EQ(platform::registryCreateKey(platform::RegistryKey::classesRoot(), keyPath, key), 0);
    ASSERT_EQ(platform::registrySetValue(key, valueName, value), 0);
}

// A private home: the registry in memory, the desktop's files under the home only.
class FileTypeRegistration : public ::testing::Test {
protected:
    void SetUp() override {
        platform::useMemoryRegistry();
        // The preferences are global, and one test here switches the question off, so each test
        // has to start from cleared ones.
        clearPreferences(gPreferences);
        std::filesystem::create_directories(std::filesystem::path(program).parent_path());
        ASSERT_TRUE(testsupport::writeBytes(program, "#!/bin/sh\n"));
        ::chmod(program.c_str(), 0755);
        mimeApps = home.path() + ".config/mimeapps.list";
        entry = home.path() + ".local/share/applications/vostrandimeko.desktop";
        std::filesystem::create_directories(home.path() + ".config");
        // The desktop of the home alone, with a system's folders of its own: what the machine running the
        // test has installed never decides whether a default is another program's.
        platform::DesktopSearchPaths paths;
        // The user's folder comes before the system's in both lists, the order in which the
        // desktop lets a user's choice win over an installed one.
        paths.configFolders = {home.path() + ".config/", home.path() + "etc-xdg/"};
        paths.dataFolders = {home.path() + ".local/share/", home.path() + "usr-share/"};
        // The desktop's name selects its own list, so test-mimeapps.list is read along with
        // mimeapps.list.
        paths.desktopNames = {"test"};
        paths.programSearchPath = "/usr/bin:/bin";
        platform::setDesktopSearchPathsForTesting(paths);
    }
    // An application of the system's that opens the type, as a package installs it.
    void installOtherApplication(const char* id, const char* mimeType) {
        // The id is the entry's file name, and lines in mimeapps.list name the application by it.
        // Exec names a plain command, to be found along the programSearchPath that SetUp gives.
        ASSERT_TRUE(writeFileAt(home.path() + "usr-share/applications/" + id,
                                            std::string("[Desktop Entry]\nType=Application\nName=Other\nExec=true %F\n"
                                                        "MimeType=") + mimeType + ";\n"));
    }
    // The registry choice and the search paths belong to the process and not to the fixture, so
    // they would carry over into later tests.
    void TearDown() override {
        platform::useDefaultRegistry();
        platform::resetDesktopSearchPaths();
    }

    // Each keeps what it told it did in told.
    std::int16_t install() {
        // Besides passing on the code, this checks that a problem text is given exactly when the
        // install fails, so every test that calls it covers that rule too.
        std::string problem;
        told.clear();
        const std::int16_t failure = installFileTypes(server, program, problem, &told);
        EXPECT_EQ(failure == 0, problem.empty()) << problem;
        return failure;
    }
    std::int16_t remove() {
        // The problem text is not compared here; callers judge a removal by the code, the files
        // and told.
        std::string problem;
        told.clear();
        return removeFileTypes(server, program, problem, &told);
    }

    std::string told;

    // Comes first because the variable HOME and the program's path below are built from its path.
    testsupport::TemporaryFolder home;
    testsupport::ScopedEnvironment homeVariable{"HOME", home.path().c_str()};
    // With both variables unset, the XDG rules fall back to .local/share and .config below HOME,
    // which are the folders the tests look in.
    testsupport::ScopedEnvironment dataHome{"XDG_DATA_HOME", nullptr};
    testsupport::ScopedEnvironment configHome{"XDG_CONFIG_HOME", nullptr};
    // Characters that the desktop entry's Exec line must quote or escape.
    std::string program = home.path() + "my $programs \"new\" `1`\\/vostrandimeko";
    std::string mimeApps;
    std::string entry;
    testsupport::ScriptedAsker asker;
    // Takes the asker's address, so the asker has to be declared before it and outlive it.
    CDDEServer server{&asker};
};

// A full round trip with nobody else's claims in the way. It ends by comparing mimeapps.list byte
// for byte with its first content, so a leftover line, group or blank would show.
TEST_F(FileTypeRegistration, InstallWritesEverythingAndRemoveTakesItAllAwayButNothingElse) {
    const std::string unrelated = "[Default Applications]\nimage/png=viewer.desktop;\n\n[Added Associations]\n"
                                  "text/plain=editor.desktop;\n";
    ASSERT_TRUE(testsupport::writeBytes(mimeApps, unrelated));

    ASSERT_EQ(install(), 0);
    EXPECT_TRUE(asker.shown.empty()) << "nothing belonged to another program";
    // An empty value name is read for each key, so these are the keys' default values. Each
    // extension key points to a class key by name, and the class key carries the command, the DDE
    // request and the icon.
    const std::pair<const char*, std::string> registry[] = {
        {".docx", "Vostrandimeko.docx"},
        {".xlsx", "Vostrandimeko.xlsx"},
        {"Vostrandimeko.docx", "Vostrandimeko Document"},
        {"Vostrandimeko.docx\\shell\\open\\command", program + " \"%L\""},
        {"Vostrandimeko.docx\\shell\\open\\ddeexec", "[Open(\"%1\")]"},
        {"Vostrandimeko.docx\\shell\\open\\ddeexec\\application", "Vostrandimeko"},
        {"Vostrandimeko.docx\\shell\\open\\ddeexec\\topic", "System"},
        {"Vostrandimeko.xlsx\\DefaultIcon", program + ",1"},
    };
    for (const auto& [key, value] : registry) EXPECT_EQ(valueAt(key, ""), value) << key;
    EXPECT_EQ(valueAt(".docx", "Content Type"), "application/Vostrandimeko");

    // The desktop finds the program through what was written.
    std::filesystem::create_directories(home.path() + ".local/share/mime");
    // Each globs2 line gives a weight, a MIME type and a file pattern. Without them the lookup
    // below could not get from an extension to a type in this home.
    ASSERT_TRUE(testsupport::writeBytes(home.path() + ".local/share/mime/globs2",
                                        std::string("50:") + kWordType + ":*.docx\n50:" + kSheetType + ":*.xlsx\n"));
    // The lookup runs through the whole chain: extension to type, type to default application, and
    // from its entry to the executable. Getting the program's path back unchanged also proves that
    // the quoting in the Exec line can be undone.
    for (const char* extension : {"docx", "xlsx"}) {
        platform::DesktopApplication application;
        ASSERT_EQ(platform::applicationForExtension(extension, application), 0) << extension;
        EXPECT_EQ(application.executable, program);
        EXPECT_EQ(application.desktopFile, entry);
    }
    EXPECT_NE(testsupport::readBytes(entry).find("%F"), std::string::npos);
    EXPECT_NE(testsupport::readBytes(mimeApps).find("image/png=viewer.desktop;"), std::string::npos);

    // The second install comes before the removal on purpose: had it added anything twice, a
    // single removal would leave a trace in the comparison below.
    ASSERT_EQ(install(), 0) << "installing again changes nothing";
    ASSERT_EQ(remove(), 0);
    // The extension keys, emptied, go with the class keys.
    for (const char* key : {"Vostrandimeko.docx", "Vostrandimeko.xlsx", ".docx", ".xlsx"})
        EXPECT_EQ(valueAt(key, ""), "<no key>") << key;
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(testsupport::readBytes(mimeApps), unrelated);
}

// The .docx type belongs to another program in both the registry and mimeapps.list, while .xlsx is
// free. The first half refuses and the second consents, so the same starting state is seen with
// both answers.
TEST_F(FileTypeRegistration, WhatBelongsToAnotherProgramIsTakenOnlyWithConsentAndGivenBack) {
    setValue(".docx", "", "Other.docx");
    setValue(".docx", "Content Type", "application/other");
    installOtherApplication("other.desktop", kWordType);
    ASSERT_TRUE(testsupport::writeBytes(mimeApps, std::string("[Default Applications]\n") + kWordType + "=other.desktop;\n"));

    // An answer of 0 is a refusal, and the 1 queued further down is consent.
    asker.answers.push_back({0});
    ASSERT_EQ(install(), 0) << "a refusal is no failure";
    EXPECT_EQ(asker.shown.size(), 1u) << "asked once for everything";
    EXPECT_NE(told.find(", and it is the default application for .xlsx files in '" + mimeApps +
                        "'; the default application for .docx files was left as it was."),
              std::string::npos)
        << told;
    // The refusal covers only what was someone else's: both .docx values and its default stay,
    // while .xlsx is registered in the same run.
    EXPECT_EQ(valueAt(".docx", ""), "Other.docx");
    EXPECT_EQ(valueAt(".docx", "Content Type"), "application/other");
    EXPECT_EQ(valueAt(".xlsx", ""), "Vostrandimeko.xlsx") << "a free extension is taken without asking";
    EXPECT_EQ(platform::userDefaultApplications(kWordType), "other.desktop;");
    EXPECT_EQ(platform::userDefaultApplications(kSheetType), "vostrandimeko.desktop;");
    ASSERT_EQ(remove(), 0);
    EXPECT_NE(told.find("it is no longer the default application for .xlsx files in '" + mimeApps + "'"), std::string::npos)
        << told;
    EXPECT_EQ(valueAt(".docx", ""), "Other.docx") << "another program's value stays";
    EXPECT_EQ(valueAt(".docx", "Content Type"), "application/other");

    CDDEServer consenting(&asker);
    asker.answers.push_back({1});
    std::string problem;
    ASSERT_EQ(installFileTypes(consenting, program, problem), 0);
    EXPECT_EQ(valueAt(".docx", ""), "Vostrandimeko.docx");
    // The program goes in front of the earlier default and does not replace it. Removing its own
    // id from the list is then enough to make other.desktop the default again.
    EXPECT_EQ(platform::userDefaultApplications(kWordType), "vostrandimeko.desktop;other.desktop;");
    ASSERT_EQ(removeFileTypes(consenting, program, problem), 0);
    EXPECT_EQ(platform::userDefaultApplications(kWordType), "other.desktop;") << "the earlier default is back";
}

// Another application holds a type's default wherever the desktop's tools find it: named in any
// mimeapps.list or defaults.list, or, with none named, offering itself for the type. Then the program
// asks, and a No (as without a display) leaves the type to it. A default named for an application that
// is not installed, or held by the program's own installed entry, is no one else's.
TEST_F(FileTypeRegistration, ADefaultHeldAnywhereByAnotherApplicationIsTakenOnlyWithConsent) {
    // Ends in the equals sign, so that a search for this text plus an id matches only when that id
    // stands first in the list.
    const std::string sheetLine = std::string(kSheetType) + "=";
    // asked is the expected outcome and also decides the rest: where the user is asked, the type
    // stays with the other application, and where not, the program becomes the default.
    const struct {
        const char* place;
        const char* file;      // below the home; null: only the entry offers itself
        const char* group;
        const char* holder;    // the id the file names
        bool othersEntry;      // the other application is installed
        bool asked;
    } cases[] = {
        {"the user's mimeapps.list", ".config/mimeapps.list", "[Default Applications]", "other.desktop", true, true},
        {"the desktop's own list", ".config/test-mimeapps.list", "[Default Applications]", "other.desktop", true, true},
        {"the system's mimeapps.list", "etc-xdg/mimeapps.list", "[Default Applications]", "other.desktop", true, true},
        {"the system's defaults.list", "usr-share/applications/defaults.list", "[Default Applications]", "other.desktop", true, true},
        {"the entries' cache", "usr-share/applications/mimeinfo.cache", "[MIME Cache]", "other.desktop", true, true},
        {"the entry alone", nullptr, nullptr, nullptr, true, true},
        {"a default not installed", ".config/mimeapps.list", "[Default Applications]", "gone.desktop", false, false},
        {"the program's own entry", "usr-share/applications/mimeinfo.cache", "[MIME Cache]", "vostrandimeko.desktop", false, false},
    };
    for (const auto& c : cases) {
        // The rows share one home because the search paths from SetUp point into it. Files of the
        // row before, the program's own entry and default among them, would otherwise decide this
        // one.
        std::filesystem::remove_all(home.path() + ".config");
        std::filesystem::remove_all(home.path() + ".local");
        std::filesystem::remove_all(home.path() + "etc-xdg");
        std::filesystem::remove_all(home.path() + "usr-share");
        platform::useMemoryRegistry();
        if (c.othersEntry) installOtherApplication("other.desktop", kSheetType);
        // The cache in this row names vostrandimeko.desktop, so an entry of that id has to be
        // installed in the system's folder for the claim to count as the program's own.
        if (std::string(c.place) == "the program's own entry") {
            ASSERT_TRUE(writeFileAt(home.path() + "usr-share/applications/vostrandimeko.desktop",
                                                "[Desktop Entry]\nType=Application\nName=Vostrandimeko\nExec=true %F\n"));
        }
        if (c.file != nullptr) {
            ASSERT_TRUE(writeFileAt(home.path() + c.file, std::string(c.group) + "\n" + sheetLine + c.holder + ";\n"));
        }
        // No answer is queued in this test, and a question without one comes out as a refusal.
        CDDEServer refusing(&asker);
        asker.shown.clear();
        std::string problem;
        ASSERT_EQ(installFileTypes(refusing, program, problem, &told), 0) << c.place << ": " << problem;
        EXPECT_EQ(!asker.shown.empty(), c.asked) << c.place;
        // Looks in the user's own list, whichever file the row filled. For the default that is not
        // installed, the line that began with gone.desktop must now begin with the program's id.
        const bool made = testsupport::readBytes(mimeApps).find(sheetLine + "vostrandimeko.desktop;") != std::string::npos;
        EXPECT_EQ(made, !c.asked) << c.place << ": " << told;
        // told is not cleared between rows, so the last two rows also depend on the call replacing
        // the earlier text.
        EXPECT_EQ(told.find(".xlsx files was left as it was") != std::string::npos, c.asked) << c.place << ": " << told;
    }
}

TEST_F(FileTypeRegistration, DontAskAgainRefusesSilentlyAndAnEntryOfAnotherAuthorStays) {
    setValue(".docx", "", "");  // present but empty counts as another program's
    // With the question switched off, a value of another program is treated as if the user had
    // refused: install still succeeds and .docx keeps its empty value.
    gPreferences.noAskDefaultApp = 1;
    ASSERT_EQ(install(), 0);
    EXPECT_TRUE(asker.shown.empty());
    // valueAt would give a marker text for a missing key or value, so an empty result means the
    // empty value is still there.
    EXPECT_EQ(valueAt(".docx", ""), "");

    const std::string theirs = "[Desktop Entry]\nType=Application\nName=Mine\nExec=mine %F\n";
    std::filesystem::create_directories(std::filesystem::path(entry).parent_path());
    // Replaces the entry that install has just written, under the same file name. Removal
    // therefore has to judge an entry by its content and not by its name.
    ASSERT_TRUE(testsupport::writeBytes(entry, theirs));
    ASSERT_EQ(remove(), 0);
    EXPECT_EQ(testsupport::readBytes(entry), theirs);
}

// A folder in the file's place makes the write fail whatever rights the test runs with, which
// taking away write permission would not do for root.
TEST_F(FileTypeRegistration, AFileThatCannotBeWrittenFailsWithItsName) {
    // A folder where the desktop entry should go.
    std::filesystem::create_directories(entry);
    std::string problem;
    EXPECT_NE(installFileTypes(server, program, problem), 0);
    // The text has to hold the full path, so that the user learns which file stood in the way.
    EXPECT_NE(problem.find(entry), std::string::npos) << problem;
}

// The entry "/install" writes is one the desktop accepts: it names the program for every kind of file it
// reads, with an icon, categories and a TryExec, also for a program whose path needs quoting; the
// defaults stay with .docx and .xlsx alone.
TEST_F(FileTypeRegistration, TheEntryOffersEveryKindReadAndPassesTheDesktopsValidator) {
    ASSERT_EQ(install(), 0);
    const std::string text = testsupport::readBytes(entry);
    std::string mimeLine = "MimeType=";
    // Built in the order of kReadableKinds and searched for with a line break on both sides, so a
    // missing, additional or reordered type fails the test.
    for (const ReadableKind& kind : kReadableKinds) mimeLine += std::string(kind.mimeType) + ";";
    EXPECT_NE(text.find("\n" + mimeLine + "\n"), std::string::npos) << text;
    // Icon and TryExec are checked only for being there, as their values depend on the program's
    // path. The last piece has to close a line, which keeps %F as the final argument of Exec.
    for (const char* line : {"\nCategories=Office;\n", "\nIcon=", "\nTryExec=", " %F\n"})
        EXPECT_NE(text.find(line), std::string::npos) << line << " in\n" << text;
    const std::string mimeApps = testsupport::readBytes(home.path() + ".config/mimeapps.list");
    EXPECT_NE(mimeApps.find(std::string(kWordType) + "=vostrandimeko.desktop;"), std::string::npos) << mimeApps;
    // The MIME types of Office files with macros contain this word, so its absence shows that none
    // of those kinds was made a default.
    EXPECT_EQ(mimeApps.find("macroEnabled"), std::string::npos) << "the defaults are .docx and .xlsx alone";

    // The shell's command -v ends with a status other than 0 when the tool is not found. The skip
    // stands after the other checks, so those have run on every machine.
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "desktop-file-validate (desktop-file-utils) is not installed: the entry was not validated";
    const std::string report = home.path() + "validation";
    // Single quotes keep the shell from splitting or expanding the paths. Both lie directly under
    // the home and not in the oddly named program folder.
    const std::string command = "desktop-file-validate '" + entry + "' >'" + report + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testsupport::readBytes(report);
    // The validator can print warnings and still end with status 0, so an empty report is the
    // stricter check.
    EXPECT_EQ(testsupport::readBytes(report), "") << "no warning either";
}

}  // namespace
