// The MIME definitions the desktop package installs (resources/install/vostrandimeko-mime.xml), compiled
// by the desktop's own update-mime-database beside the system's type list in a private data folder, and
// read back by the desktop's tools there: a Word 2003 XML document is our type whatever its name, any
// other XML stays plain XML. Nothing of the real user's or the machine's settings is read or touched:
// every XDG folder the tools look in is the test's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

const std::string kSourceRoot = VDK_TEST_DATA_DIR "/../../../";
const std::string kSystemTypes = "/usr/share/mime/packages/freedesktop.org.xml";
constexpr const char* kWord2003Type = "application/vnd.ms-word.2003+xml";

bool haveProgram(const std::string& name) {
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class InstalledMimeTypes : public ::testing::Test {
protected:
    // The command in the private desktop (with the variables of `more`), its output's first line; empty
    // when it failed.
    std::string answer(const std::string& command, const std::string& more = "") {
        const std::string output = folder.file("answer");
        const std::string full = "env -i PATH=/usr/bin:/bin HOME='" + folder.file("home") + "' XDG_DATA_HOME='" +
                                 folder.file("home/share") + "' XDG_CONFIG_HOME='" + folder.file("home/config") +
                                 "' XDG_DATA_DIRS='" + folder.file("system") + "' XDG_CONFIG_DIRS='" +
                                 folder.file("system-config") + "' " + more + " " + command + " 2>/dev/null >'" +
                                 output + "'";
        if (std::system(full.c_str()) != 0) return {};
        std::string text = testsupport::readBytes(output);
        return text.substr(0, text.find('\n'));
    }

    testsupport::TemporaryFolder folder;
};

TEST_F(InstalledMimeTypes, AWord2003DocumentIsToldByItsContentUnderAnyNameAndOtherXmlStaysXml) {
    if (!haveProgram("update-mime-database") || !std::filesystem::exists(kSystemTypes))
        GTEST_SKIP() << "update-mime-database and the system's type list (shared-mime-info) are not installed";
    namespace fs = std::filesystem;
    fs::create_directories(folder.file("system/mime/packages"));
    fs::create_directories(folder.file("home/share"));
    fs::copy_file(kSystemTypes, folder.file("system/mime/packages/freedesktop.org.xml"));
    fs::copy_file(kSourceRoot + "resources/install/vostrandimeko-mime.xml",
                  folder.file("system/mime/packages/vostrandimeko.xml"));
    // As the package's trigger runs it; without a sync of every file it writes, which only slows a test.
    answer("update-mime-database '" + folder.file("system/mime") + "'", "PKGSYSTEM_ENABLES_FSYNC=0");
    ASSERT_TRUE(fs::exists(folder.file("system/mime/mime.cache"))) << "update-mime-database built no database";

    fs::copy_file(kSourceRoot + "resources/Test Files/Tea 2003.xml", folder.file("Tea 2003.xml"));
    fs::copy_file(kSourceRoot + "resources/Test Files/Tea 2003.xml", folder.file("Tea 2003"));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("notes.xml"),
                                        "<?xml version=\"1.0\"?>\n<notes><item name=\"Word.Document\"/></notes>\n"));
    const struct {
        const char* file;
        const char* type;
    } files[] = {
        {"Tea 2003.xml", kWord2003Type},  // both types' globs match: the content decides
        {"Tea 2003", kWord2003Type},      // no glob: the content alone
        {"notes.xml", "application/xml"},
    };

    // gio, as the file managers read types; xdg-mime on a desktop it knows (it asks gio there) and
    // outside one (it asks `mimetype`, which reads the same database, where that is installed).
    struct Tool {
        const char* name;
        const char* program;
        std::string command;
        std::string environment;
    };
    const std::vector<Tool> tools = {
        {"gio info", "gio", "gio info --attributes=standard::content-type", ""},
        {"xdg-mime on a desktop", "xdg-mime", "xdg-mime query filetype", "XDG_CURRENT_DESKTOP=GNOME"},
        {"xdg-mime outside a desktop", "mimetype", "xdg-mime query filetype", ""},
    };
    std::string missing;
    for (const Tool& tool : tools) {
        if (!haveProgram(tool.program) || (std::string(tool.program) == "xdg-mime" && !haveProgram("gio"))) {
            missing += std::string(missing.empty() ? "" : ", ") + tool.name;
            continue;
        }
        for (const auto& f : files) {
            const std::string path = "'" + folder.file(f.file) + "'";
            const bool gio = std::string(tool.program) == "gio";
            const std::string type =
                answer(tool.command + " " + path + (gio ? " | sed -n 's/^ *standard::content-type: //p'" : ""),
                       tool.environment);
            EXPECT_EQ(type, f.type) << tool.name << " on '" << f.file << "'";
        }
    }
    if (missing == "gio info, xdg-mime on a desktop, xdg-mime outside a desktop")
        GTEST_SKIP() << "no tool of the desktop reads types here (gio, xdg-mime, mimetype): only the database was built";
    if (!missing.empty()) std::cout << "not checked, for want of its program: " << missing << "\n";
}

}  // namespace
