// The program on a desktop: its files handed to a running program, and its file types registered and
// unregistered in a private home.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "app/requests/DDEServer.h"
#include "platform/files/FileName.h"
#include "tests/app/ProgramRunSupport.h"
#include "tests/app/settings/RegisteredFileTypes.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScopedEnvironment.h"

namespace {

using apptest::kWordType;
using apptest::RunResult;
using testsupport::readBytes;
using testsupport::writeBytes;

const std::string kHandedOverDocument =
    "<?xml version=\"1.0\"?>\n"
    "<w:wordDocument xmlns:w=\"http://schemas.microsoft.com/office/word/2003/wordml\">"
    "<w:body><w:p><w:r><w:t>Handed over</w:t></w:r></w:p></w:body></w:wordDocument>";

class ShellIntegrationRunTest : public apptest::ProgramRunTest {
protected:
    // The system's folders of the desktop, the test's own: the applications and defaults the machine has
    // installed never decide what the program or the desktop's tools answer here.
    std::vector<std::string> privateDesktop() {
        std::filesystem::create_directories(systemData() + "applications");
        std::filesystem::create_directories(systemConfig());
        return {"XDG_DATA_DIRS=" + systemData(), "XDG_CONFIG_DIRS=" + systemConfig()};
    }
    std::string systemData() { return temporary.file("usr-share/"); }
    std::string systemConfig() { return temporary.file("etc-xdg/"); }

    // What a tool of the desktop answers in the test's home and private desktop; "<failed>" when it fails.
    std::string desktopAnswer(const std::string& command) {
        const std::string full = "env -i HOME='" + home() + "' XDG_CONFIG_HOME='" + configFolder() + "' XDG_DATA_DIRS='" +
                                 systemData() + "' XDG_CONFIG_DIRS='" + systemConfig() + "' PATH=/usr/bin:/bin " +
                                 command + " >'" + temporary.file("answer") + "' 2>/dev/null";
        if (std::system(full.c_str()) != 0) return "<failed>";
        std::string answer = readBytes(temporary.file("answer"));
        answer = answer.substr(0, answer.find('\n'));
        return answer;
    }
    // The default application of the type for xdg-mime, and for gio (its "Default application for
    // “type”: id" line; "" where it names none).
    std::string desktopDefault(const char* mimeType) {
        return desktopAnswer("xdg-mime query default '" + std::string(mimeType) + "'");
    }
    std::string gioDefault(const char* mimeType) {
        const std::string line = desktopAnswer("gio mime '" + std::string(mimeType) + "'");
        const std::size_t colon = line.rfind(": ");
        return line.rfind("Default application", 0) == 0 && colon != std::string::npos ? line.substr(colon + 2) : "";
    }
};

TEST_F(ShellIntegrationRunTest, ASecondStartHandsItsFilesToTheRunningProgramAndConvertsThemItselfWhenNoneRuns) {
    const std::string runtime = temporary.path() + "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    testsupport::ScopedEnvironment runtimeVariable("XDG_RUNTIME_DIR", runtime.c_str());
    environment = {"XDG_RUNTIME_DIR=" + runtime};
    ASSERT_TRUE(writeBytes(temporary.file("first.xml"), kHandedOverDocument));
    ASSERT_TRUE(writeBytes(temporary.file("second.xml"), kHandedOverDocument));

    // The running program's side: the service answers on its own thread; the batch is handed out once the
    // second start has gone.
    CDDEServer server(nullptr);
    ASSERT_TRUE(server.start());
    std::vector<std::string> delivered;
    const RunResult second = run({"first.xml", temporary.file("second.xml")});
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (delivered.empty() && std::chrono::steady_clock::now() < deadline) {
        for (const OpenBatch& batch : server.takeOpenBatches()) {
            for (const HandedFile& file : batch.files) delivered.push_back(platform::fileNameToBytes(file.path));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_EQ(delivered, (std::vector<std::string>{temporary.file("first.xml"), temporary.file("second.xml")}))
        << "a relative path goes over whole";
    EXPECT_FALSE(std::filesystem::exists(temporary.file("first.rtf"))) << "the second start converted nothing";
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;

    server.stop();
    const RunResult third = run({"first.xml", "second.xml"});
    EXPECT_EQ(third.status, 0) << third.errors;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("first.rtf")));
    EXPECT_TRUE(std::filesystem::exists(temporary.file("second.rtf")));
}

TEST_F(ShellIntegrationRunTest, InstallThenRemoveInAPrivateHome) {
    environment = privateDesktop();
    const std::string mimeApps = configFolder() + "mimeapps.list";
    const std::string entry = home() + ".local/share/applications/vostrandimeko.desktop";
    const std::string unrelated = "[Default Applications]\nimage/png=viewer.desktop;\n";
    std::filesystem::create_directories(configFolder());
    ASSERT_TRUE(writeBytes(mimeApps, unrelated));

    const std::string registry = configFolder() + "Vostrandimeko registry.txt";
    const RunResult install = run({"/install"});
    ASSERT_EQ(install.status, 0) << install.errors;
    EXPECT_EQ(install.output, "Vostrandimeko was registered for .docx and .xlsx files: its file types in '" + registry +
                                  "' and its desktop entry '" + entry +
                                  "', which offers it for every kind of file it reads, and it is the default application for .docx and .xlsx files in '" + mimeApps +
                                  "'.\n");
    EXPECT_NE(readBytes(entry).find("MimeType=" + std::string(kWordType) + ";"), std::string::npos);
    EXPECT_NE(readBytes(mimeApps).find(std::string(kWordType) + "=vostrandimeko.desktop;"), std::string::npos);
    EXPECT_NE(readBytes(configFolder() + "Vostrandimeko registry.txt").find("[HKEY_CLASSES_ROOT\\Vostrandimeko.docx"),
              std::string::npos);
    const bool haveXdgMime = std::system("command -v xdg-mime >/dev/null 2>&1") == 0;
    if (haveXdgMime) {
        EXPECT_EQ(desktopDefault(kWordType), "vostrandimeko.desktop");
    }

    const RunResult remove = run({"/remove"});
    ASSERT_EQ(remove.status, 0) << remove.errors;
    EXPECT_EQ(remove.output, "Vostrandimeko was unregistered: its file types were taken out of '" + registry +
                                 "'; it is no longer the default application for .docx and .xlsx files in '" + mimeApps +
                                 "'; its desktop entry '" + entry + "' was deleted.\n");
    EXPECT_FALSE(std::filesystem::exists(entry));
    EXPECT_EQ(readBytes(mimeApps), unrelated);
    const RunResult again = run({"/remove"});
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_EQ(again.output, "Vostrandimeko was not registered: nothing of its own was found in '" + registry + "', '" +
                                entry + "' or '" + mimeApps + "'.\n");
    if (!haveXdgMime) GTEST_SKIP() << "xdg-mime (xdg-utils) is not installed: the desktop's own reading was not checked";
    EXPECT_EQ(desktopDefault(kWordType), "") << "no default is left for the type";
}

// Another application that opens workbooks (installed as a package installs it: its entry, and the
// entries' cache that the package's trigger writes, or a default named in a list) keeps them after an
// "/install" without a display: the question is answered No, and neither gio nor xdg-mime, which read
// the same files, opens them with the program. Documents, which no one else opens, become the program's.
TEST_F(ShellIntegrationRunTest, AnInstallWithoutADisplayLeavesAnotherApplicationsDefaultForEveryTool) {
    const bool haveXdgMime = std::system("command -v xdg-mime >/dev/null 2>&1") == 0;
    const bool haveGio = std::system("command -v gio >/dev/null 2>&1") == 0;
    const std::string sheetType = apptest::kSheetType;
    const struct {
        const char* held;
        const char* file;  // below the test's folder
        std::string text;
    } cases[] = {
        {"by the entries' cache", "usr-share/applications/mimeinfo.cache", "[MIME Cache]\n" + sheetType + "=othersheet.desktop;\n"},
        {"by the system's list", "etc-xdg/mimeapps.list", "[Default Applications]\n" + sheetType + "=othersheet.desktop;\n"},
        {"by the user's list", "home/config/mimeapps.list", "[Default Applications]\n" + sheetType + "=othersheet.desktop;\n"},
    };
    for (const auto& c : cases) {
        std::filesystem::remove_all(home());
        std::filesystem::remove_all(systemData());
        std::filesystem::remove_all(systemConfig());
        environment = privateDesktop();
        ASSERT_EQ(configFolder(), temporary.file("home/config/")) << "the cases name the user's list by this path";
        std::filesystem::create_directories(configFolder());
        ASSERT_TRUE(writeBytes(systemData() + "applications/othersheet.desktop",
                               "[Desktop Entry]\nType=Application\nName=Other Sheets\nExec=true %F\nMimeType=" + sheetType + ";\n"));
        ASSERT_TRUE(writeBytes(temporary.file(c.file), c.text));

        const RunResult install = run({"/install"});
        ASSERT_EQ(install.status, 0) << c.held << ": " << install.errors;
        EXPECT_NE(install.output.find("it is the default application for .docx files"), std::string::npos) << install.output;
        EXPECT_NE(install.output.find("the default application for .xlsx files was left as it was"), std::string::npos)
            << c.held << ": " << install.output;
        if (haveXdgMime) {
            EXPECT_EQ(desktopDefault(apptest::kSheetType), "othersheet.desktop") << c.held << ", xdg-mime";
            EXPECT_EQ(desktopDefault(kWordType), "vostrandimeko.desktop") << c.held << ", xdg-mime";
        }
        if (haveGio) {
            EXPECT_EQ(gioDefault(apptest::kSheetType), "othersheet.desktop") << c.held << ", gio";
            EXPECT_EQ(gioDefault(kWordType), "vostrandimeko.desktop") << c.held << ", gio";
        }
        ASSERT_EQ(run({"/remove"}).status, 0) << c.held;
    }
    if (!haveXdgMime || !haveGio)
        GTEST_SKIP() << "xdg-mime (xdg-utils) or gio (libglib2.0-bin) is not installed: the desktop's own reading was "
                        "checked only in part";
}

// The program made the default of a type is the default for both tools also once another application
// that opens it is installed: xdg-mime takes a default only where it finds the entry's program from its
// Exec line as written, so the entry names the program without quotes.
TEST_F(ShellIntegrationRunTest, TheProgramMadeTheDefaultStaysItForBothToolsWhenAnotherApplicationArrives) {
    const bool haveXdgMime = std::system("command -v xdg-mime >/dev/null 2>&1") == 0;
    const bool haveGio = std::system("command -v gio >/dev/null 2>&1") == 0;
    if (!haveXdgMime && !haveGio) GTEST_SKIP() << "neither xdg-mime (xdg-utils) nor gio (libglib2.0-bin) is installed";
    environment = privateDesktop();
    ASSERT_EQ(run({"/install"}).status, 0);
    const std::string sheetType = apptest::kSheetType;
    ASSERT_TRUE(writeBytes(systemData() + "applications/othersheet.desktop",
                           "[Desktop Entry]\nType=Application\nName=Other Sheets\nExec=true %F\nMimeType=" + sheetType + ";\n"));
    ASSERT_TRUE(writeBytes(systemData() + "applications/mimeinfo.cache", "[MIME Cache]\n" + sheetType + "=othersheet.desktop;\n"));
    const RunResult again = run({"/install"});
    ASSERT_EQ(again.status, 0) << again.errors;
    EXPECT_NE(again.output.find("it is the default application for .docx and .xlsx files"), std::string::npos) << again.output;
    if (haveXdgMime) {
        EXPECT_EQ(desktopDefault(apptest::kSheetType), "vostrandimeko.desktop") << "xdg-mime";
    }
    if (haveGio) {
        EXPECT_EQ(gioDefault(apptest::kSheetType), "vostrandimeko.desktop") << "gio";
    }
}

// In a home where none of their files existed, "/remove" leaves only what is the program's own: its
// settings folder (the preferences, which no question changed, are not written). Twice, so that an
// install over an install keeps the record of the folders it made.
TEST_F(ShellIntegrationRunTest, RemoveAfterInstallInAnEmptyHomeLeavesOnlyTheProgramsOwnFolder) {
    namespace fs = std::filesystem;
    const auto itemsInHome = [&] {
        std::vector<std::string> items;
        for (const auto& item : fs::recursive_directory_iterator(home()))
            items.push_back(fs::relative(item.path(), home()).string());
        std::sort(items.begin(), items.end());
        return items;
    };
    environment = privateDesktop();
    fs::create_directories(home());
    for (const char* installs : {"once", "twice"}) {
        ASSERT_EQ(run({"/install"}).status, 0) << installs;
        if (std::string(installs) == "twice") {
            ASSERT_EQ(run({"/install"}).status, 0);
        }
        ASSERT_TRUE(fs::exists(home() + ".local/share/applications/vostrandimeko.desktop"));
        const RunResult remove = run({"/remove"});
        ASSERT_EQ(remove.status, 0) << remove.errors;
        EXPECT_EQ(itemsInHome(), (std::vector<std::string>{"config"})) << installs;
    }

    // A folder the user put a file in since stays, with the file; the emptied ones above it go no further.
    ASSERT_EQ(run({"/install"}).status, 0);
    ASSERT_TRUE(writeBytes(home() + ".local/share/notes.txt", "mine"));
    ASSERT_EQ(run({"/remove"}).status, 0);
    EXPECT_FALSE(fs::exists(home() + ".local/share/applications"));
    EXPECT_EQ(readBytes(home() + ".local/share/notes.txt"), "mine");
}

// A failed install says why and leaves nothing of its own behind: a registry file it made is gone, and
// one that was there already holds what it held.
TEST_F(ShellIntegrationRunTest, ARegistrationThatCannotBeWrittenEndsWithStatusOneAndTheReason) {
    // A file stands where the applications folder should be.
    std::filesystem::create_directories(home() + ".local/share");
    ASSERT_TRUE(writeBytes(home() + ".local/share/applications", "not a folder"));
    const std::string entry = home() + ".local/share/applications/vostrandimeko.desktop";
    const std::string registry = configFolder() + "Vostrandimeko registry.txt";
    const RunResult install = run({"/install"});
    EXPECT_EQ(install.status, 1);
    EXPECT_NE(install.errors.find("The desktop entry '" + entry +
                                  "' could not be written: a part of its path is not a folder (error 3); nothing was "
                                  "registered."),
              std::string::npos)
        << install.errors;
    EXPECT_EQ(install.output, "");
    EXPECT_FALSE(std::filesystem::exists(registry)) << readBytes(registry);
    ASSERT_TRUE(writeBytes(registry, "kept as it was\n"));
    EXPECT_EQ(run({"/install"}).status, 1);
    EXPECT_EQ(readBytes(registry), "kept as it was\n");
    std::filesystem::remove(registry);
    const RunResult remove = run({"/remove"});
    EXPECT_EQ(remove.status, 1);
    EXPECT_NE(remove.errors.find("The desktop entry '" + entry +
                                 "' could not be deleted: a part of its path is not a folder (error 3)."),
              std::string::npos)
        << remove.errors;
}

using apptest::eventually;

// Two real programs: one running its main window (the headless back end), and a later start with files
// that hands them over and ends at once; once the first has ended, a third start converts by itself.
TEST_F(ShellIntegrationRunTest, ARunningMainWindowConvertsTheFilesOfALaterStart) {
    const std::string runtime = temporary.path() + "runtime";
    std::filesystem::create_directories(runtime);
    std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
    environment = {"XDG_RUNTIME_DIR=" + runtime};
    ASSERT_TRUE(writeBytes(temporary.file("first.xml"), kHandedOverDocument));
    ASSERT_TRUE(writeBytes(temporary.file("second.xml"), kHandedOverDocument));

    const pid_t first = start({}, {"VOSTRANDIMEKO_WINDOWS=headless"}, {}, "first.out", "first.err");
    ASSERT_NE(first, 0);
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(runtime + "/vostrandimeko/Vostrandimeko-nodisplay"); }))
        << "the main window never started its service";

    const RunResult second = run({"first.xml", "second.xml"});
    EXPECT_EQ(second.status, 0) << second.errors;
    EXPECT_NE(second.output.find("already running"), std::string::npos) << second.output;
    EXPECT_TRUE(eventually([&] {
        return std::filesystem::exists(temporary.file("first.rtf")) && std::filesystem::exists(temporary.file("second.rtf"));
    })) << "the running program did not convert the handed-over files";

    ASSERT_EQ(::kill(first, SIGTERM), 0);
    finish(first);
    std::filesystem::remove(temporary.file("first.rtf"));
    const RunResult third = run({"first.xml"});
    EXPECT_EQ(third.status, 0) << third.errors;
    EXPECT_EQ(third.output.find("already running"), std::string::npos) << third.output;
    EXPECT_TRUE(std::filesystem::exists(temporary.file("first.rtf")));
}

}  // namespace
