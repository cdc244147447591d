/*
 * Drives the registry through its calls for opening, creating, querying, setting and deleting
 * keys, against a store in memory, a store in a file and the default one. Each call answers 0 or
 * an error number, and hands its result back through a parameter. One store is in use at a time
 * for the whole process, so the fixtures choose theirs in SetUp and go back to the default in
 * TearDown. The file tests also read and write the file directly, and choose the same path again
 * to make the registry load what was really saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files/Folders.h"
#include "platform/registry/Registry.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ReplacedFolders.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using platform::RegistryKey;

// Both roots outlive the stores: they are made once and used again after each switch, so a root
// key must stand for the root of whichever store is in use.
const RegistryKey kClasses = RegistryKey::classesRoot();
const RegistryKey kUser = RegistryKey::currentUser();

using testsupport::readBytes;
using testsupport::writeBytes;

// The default value of a key, or "<error n>".
std::string defaultValueOf(const RegistryKey& root, const std::string& path) {
    // The key starts as the root because the open call takes it by reference and puts the key it
    // found there.
    RegistryKey key = root;
    if (const auto failure = platform::registryOpenKey(root, path, key); failure != 0) return "<error " + std::to_string(failure) + ">";
    std::string data;
    // The empty name asks for the default value. A failure here means the key exists without one,
    // yet it gives the same "<error 2>" as a missing key; tests that must tell the two apart open
    // the key themselves.
    if (const auto failure = platform::registryQueryValue(key, "", data); failure != 0) return "<error " + std::to_string(failure) + ">";
    return data;
}

// Creates the key when it is missing, along with the keys on the way to it. The assertions end
// only this helper, not the test that called it, and print the path to show which call failed.
void setDefault(const RegistryKey& root, const std::string& path, const std::string& data) {
    RegistryKey key = root;
    ASSERT_EQ(platform::registryCreateKey(root, path, key), 0) << path;
    ASSERT_EQ(platform::registrySetValue(key, "", data), 0) << path;
}

// Runs a test on a registry kept in memory, chosen anew for each test, with no file to prepare.
class RegistryInMemory : public ::testing::Test {
protected:
    void SetUp() override { platform::useMemoryRegistry(); }
    void TearDown() override { platform::useDefaultRegistry(); }
};

// Names are compared without regard to case, while data comes back exactly as it was stored.
TEST_F(RegistryInMemory, KeysAndValuesAreFoundWhateverTheirCase) {
    RegistryKey key = kClasses;
    ASSERT_EQ(platform::registryCreateKey(kClasses, "Vostrandimeko\\Shell\\Open\\Command", key), 0);
    ASSERT_EQ(platform::registrySetValue(key, "", "\"/opt/v/vostrandimeko\" \"%1\""), 0);
    ASSERT_EQ(platform::registrySetValue(key, "Content Type", "application/Vostrandimeko"), 0);

    EXPECT_EQ(defaultValueOf(kClasses, "vostrandimeko\\shell\\open\\COMMAND"), "\"/opt/v/vostrandimeko\" \"%1\"");
    RegistryKey found = kClasses;
    ASSERT_EQ(platform::registryOpenKey(kClasses, "VOSTRANDIMEKO\\SHELL", found), 0);
    // The same variable is the key to start from and the place for the result, so the path has to
    // be resolved before the result is written.
    ASSERT_EQ(platform::registryOpenKey(found, "open\\command", found), 0);
    std::string data;
    ASSERT_EQ(platform::registryQueryValue(found, "content type", data), 0);
    EXPECT_EQ(data, "application/Vostrandimeko");
    // Case folding goes beyond ASCII.
    setDefault(kClasses, "\xC3\x89T\xC3\x89", "summer");  // "ÉTÉ"
    // The two spellings differ in their bytes, C3 89 against C3 A9 for the accented letter, so
    // folding only A to Z would not find the key.
    EXPECT_EQ(defaultValueOf(kClasses, "\xC3\xA9t\xC3\xA9"), "summer");  // "été"
}

// Everything absent answers 2, be it a key, a value, the default value or a tree to delete.
TEST_F(RegistryInMemory, MissingKeysAndValuesAnswerNotFound) {
    setDefault(kClasses, "a\\b", "x");
    RegistryKey key = kClasses;
    EXPECT_EQ(platform::registryOpenKey(kClasses, "a\\c", key), 2);
    EXPECT_EQ(platform::registryOpenKey(kUser, "a\\b", key), 2) << "the roots are apart";
    // Storing a\b created "a" as well, so this opens although nothing was ever set on it.
    ASSERT_EQ(platform::registryOpenKey(kClasses, "a", key), 0);
    std::string data = "unchanged";
    EXPECT_EQ(platform::registryQueryValue(key, "", data), 2) << "a key made on the way has no default value";
    EXPECT_EQ(platform::registryQueryValue(key, "other", data), 2);
    // A query that fails leaves the caller's string as it was, so a default put there beforehand
    // survives.
    EXPECT_EQ(data, "unchanged");
    EXPECT_EQ(platform::registryDeleteValue(key, "other"), 2);
    EXPECT_EQ(platform::registryDeleteTree(kClasses, "nowhere"), 2);
}

TEST_F(RegistryInMemory, PathsPassOverEmptyNamesAndRefuseControlCharacters) {
    setDefault(kClasses, "\\a\\\\b\\", "x");
    EXPECT_EQ(defaultValueOf(kClasses, "a\\b"), "x");
    RegistryKey key = kClasses;
    EXPECT_EQ(platform::registryCreateKey(kClasses, "a\nb", key), 87);
    // The limit is 255 bytes for one name: 256 is refused with 87, as the line feed is, and 255 on
    // the next line is accepted.
    EXPECT_EQ(platform::registryCreateKey(kClasses, std::string(256, 'k'), key), 87);
    EXPECT_EQ(platform::registryCreateKey(kClasses, std::string(255, 'k'), key), 0);
}

// Deletion takes the named key and its descendants, but not its neighbours.
TEST_F(RegistryInMemory, DeletingATreeTakesEverythingBelowIt) {
    setDefault(kClasses, ".docx", "Vostrandimeko");
    setDefault(kClasses, "Vostrandimeko\\shell\\open\\command", "run");
    setDefault(kClasses, "Vostrandimeko\\DefaultIcon", "icon");
    ASSERT_EQ(platform::registryDeleteTree(kClasses, "VOSTRANDIMEKO"), 0);
    RegistryKey key = kClasses;
    EXPECT_EQ(platform::registryOpenKey(kClasses, "Vostrandimeko", key), 2);
    // The data of .docx spells the name of the deleted key, but it is plain text to the registry
    // and does not tie the two together.
    EXPECT_EQ(defaultValueOf(kClasses, ".docx"), "Vostrandimeko");

    // An empty sub-key empties the key and keeps it.
    setDefault(kClasses, "x\\y", "1");
    ASSERT_EQ(platform::registryOpenKey(kClasses, "x", key), 0);
    ASSERT_EQ(platform::registrySetValue(key, "named", "2"), 0);
    // Both kinds of content are in place here, the key y and the value "named", so that the checks
    // below can see each of them go.
    ASSERT_EQ(platform::registryDeleteTree(key, ""), 0);
    EXPECT_EQ(platform::registryOpenKey(kClasses, "x", key), 0);
    EXPECT_EQ(platform::registryOpenKey(kClasses, "x\\y", key), 2);
    std::string data;
    EXPECT_EQ(platform::registryQueryValue(key, "named", data), 2);
}

// A key variable can outlive the key it names. Setting a value through it must answer 2 and not
// bring the deleted key back.
TEST_F(RegistryInMemory, AKeyThatWasDeletedTakesNoValues) {
    RegistryKey key = kClasses;
    ASSERT_EQ(platform::registryCreateKey(kClasses, "gone", key), 0);
    ASSERT_EQ(platform::registryDeleteTree(kClasses, "gone"), 0);
    EXPECT_EQ(platform::registrySetValue(key, "", "x"), 2);
}

// ---- the store's file ---------------------------------------------------------------------------

class RegistryFile : public ::testing::Test {
protected:
    // Selects a file that does not exist yet, which reads as an empty registry.
    void SetUp() override { platform::useRegistryFile(path); }
    void TearDown() override { platform::useDefaultRegistry(); }

    testsupport::TemporaryFolder folder;
    // Declared after the folder because its initializer uses it, and members are built in the
    // order of declaration. The folders config and sub are not there at first: tests that write
    // the file by hand create them, and the others leave that to the registry.
    std::string path = folder.file("config/sub/registry.txt");
};

TEST_F(RegistryFile, WhatIsWrittenReadsBackWithEveryByte) {
    // The zero byte is added as a single character, since a string literal given as a pointer
    // would end at it. The byte FF can never occur in UTF-8, so the data has to pass through as
    // bytes, not as checked text.
    const std::string awkward = std::string("quote \" backslash \\ tab \t line\nreturn\r zero ") + '\0' + " \x7F caf\xC3\xA9 \xFF %1";
    RegistryKey key = kClasses;
    // The name holds brackets, which also enclose a key line in the file, so the reader must not
    // end the key at the first closing one.
    ASSERT_EQ(platform::registryCreateKey(kClasses, "Applications\\my app [1].desktop\\shell", key), 0);
    ASSERT_EQ(platform::registrySetValue(key, "", awkward), 0);
    // Quotes and an equals sign inside a value name are what separates name from data in the file,
    // so they have to be escaped there.
    ASSERT_EQ(platform::registrySetValue(key, "name \"with\" = signs", "v"), 0);
    setDefault(kUser, "Control Panel\\Desktop\\ResourceLocale", "0000040C");

    // A fresh store of the same file reads the same registry.
    platform::useRegistryFile(path);
    EXPECT_EQ(defaultValueOf(kClasses, "applications\\MY APP [1].desktop\\shell"), awkward);
    ASSERT_EQ(platform::registryOpenKey(kClasses, "Applications\\my app [1].desktop\\shell", key), 0);
    std::string data;
    EXPECT_EQ(platform::registryQueryValue(key, "NAME \"WITH\" = SIGNS", data), 0);
    EXPECT_EQ(data, "v");
    EXPECT_EQ(defaultValueOf(kUser, "Control Panel\\Desktop\\ResourceLocale"), "0000040C");

    const std::string text = readBytes(path);
    EXPECT_NE(text.find("vostrandimeko-registry 1\n"), std::string::npos);
    // This pins the exact layout: the full path in brackets, then the default value written as @
    // on the very next line. Files already saved depend on it.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Control Panel\\Desktop\\ResourceLocale]\n@=\"0000040C\"\n"), std::string::npos);
    // Only the registry file is left in its folder: the temporary file became it.
    int entries = 0;
    // The loop only counts, so its variable is marked as deliberately unused.
    for ([[maybe_unused]] const auto& item : std::filesystem::directory_iterator(folder.file("config/sub"))) ++entries;
    EXPECT_EQ(entries, 1);
}

// A key is deleted as empty only when it holds nothing; the change that empties the store deletes its
// file, and the next change writes it again.
TEST_F(RegistryFile, AnEmptiedKeyGoesAndAnEmptiedStoreLeavesNoFile) {
    setDefault(kClasses, ".docx", "Vostrandimeko");
    // A default value set to empty text is still a value, and ShellNew is a key below .xlsx in any
    // case.
    setDefault(kClasses, ".xlsx\\ShellNew", "");
    // The answer is 0 although the key stays: success means that there was nothing to complain of,
    // not that the key was deleted. Only a key that does not exist answers 2, as further down.
    EXPECT_EQ(platform::registryDeleteKeyIfEmpty(kClasses, ".xlsx"), 0);
    RegistryKey key = kClasses;
    EXPECT_EQ(platform::registryOpenKey(kClasses, ".xlsx", key), 0) << "a key that holds a key stays";
    // With .xlsx gone, .docx is the last key, which is what lets its deletion below empty the
    // store.
    ASSERT_EQ(platform::registryDeleteTree(kClasses, ".xlsx"), 0);
    ASSERT_EQ(platform::registryOpenKey(kClasses, ".docx", key), 0);
    EXPECT_EQ(platform::registryDeleteKeyIfEmpty(kClasses, ".docx"), 0);
    EXPECT_EQ(platform::registryOpenKey(kClasses, ".docx", key), 0) << "a key that holds a value stays";
    ASSERT_TRUE(std::filesystem::exists(path));

    // The key variable still names .docx from the open just before. Taking its one value away
    // makes it empty, but does not delete it by itself.
    ASSERT_EQ(platform::registryDeleteValue(key, ""), 0);
    EXPECT_EQ(platform::registryDeleteKeyIfEmpty(kClasses, ".docx"), 0);
    EXPECT_EQ(platform::registryOpenKey(kClasses, ".docx", key), 2);
    EXPECT_EQ(platform::registryDeleteKeyIfEmpty(kClasses, ".docx"), 2);
    EXPECT_FALSE(std::filesystem::exists(path));

    // The file was deleted above, so the fresh store on the next line can find this value only if
    // the change wrote the file again.
    setDefault(kUser, "Software", "again");
    platform::useRegistryFile(path);
    EXPECT_EQ(defaultValueOf(kUser, "Software"), "again");
}

// Reading goes line by line: a bad line is dropped and the next one is read as usual, with the
// last valid key line still in force. A bad key line is different, as it takes the values under it
// along.
TEST_F(RegistryFile, ADamagedFileLosesOnlyItsDamagedLinesAndIsKeptAside) {
    // The sample mixes what is tolerated with what is not. A byte order mark, a comment, CRLF
    // endings, spaces around a value and a root in lower case are accepted. Noise, an unclosed
    // quote, an unknown root and an empty name inside a key line are not, though paths given to
    // the calls may hold empty names.
    const std::string damaged =
        "\xEF\xBB\xBF# written by hand\r\n"
        "vostrandimeko-registry 1\r\n"
        "[HKEY_CLASSES_ROOT\\good]\r\n"
        "@=\"kept\"\r\n"
        "this line is noise\r\n"
        "\"unclosed\"=\"value\r\n"
        "  \"after\" = \"also kept\"  \r\n"
        "[HKEY_NOWHERE\\lost]\r\n"
        "@=\"lost with its key\"\r\n"
        "[HKEY_CLASSES_ROOT\\bad\\\\name]\r\n"
        "@=\"lost too\"\r\n"
        "[hkey_classes_root\\second]\r\n"
        "@=\"cut off at the end";
    std::filesystem::create_directories(folder.file("config/sub"));
    writeBytes(path, damaged);

    // This also proves that values under a refused key line are not given to the key before it:
    // the two lost default values would otherwise have replaced "kept".
    EXPECT_EQ(defaultValueOf(kClasses, "good"), "kept");
    RegistryKey key = kClasses;
    ASSERT_EQ(platform::registryOpenKey(kClasses, "good", key), 0);
    std::string data;
    EXPECT_EQ(platform::registryQueryValue(key, "after", data), 0);
    EXPECT_EQ(data, "also kept");
    EXPECT_EQ(platform::registryOpenKey(kClasses, "lost", key), 2);
    EXPECT_EQ(platform::registryOpenKey(kClasses, "bad", key), 2);
    // The last key line is whole and counts, while its value lacks the closing quote and is
    // dropped, so the key exists with no default value.
    EXPECT_EQ(platform::registryOpenKey(kClasses, "second", key), 0);
    EXPECT_EQ(defaultValueOf(kClasses, "second"), "<error 2>");

    // The first change writes a clean file and keeps the damaged one beside it.
    setDefault(kClasses, "new", "value");
    // The copy matches byte for byte, with its byte order mark, line endings and bad lines, so
    // nothing written by hand is lost.
    EXPECT_EQ(readBytes(path + ".damaged"), damaged);
    platform::useRegistryFile(path);
    EXPECT_EQ(defaultValueOf(kClasses, "good"), "kept");
    EXPECT_EQ(defaultValueOf(kClasses, "new"), "value");
}

// Without the format line even well-formed lines are ignored, and the file counts as damaged: the
// first change sets it aside before writing a new one.
TEST_F(RegistryFile, AFileWithoutItsFormatLineReadsAsEmpty) {
    std::filesystem::create_directories(folder.file("config/sub"));
    writeBytes(path, "[HKEY_CLASSES_ROOT\\key]\n@=\"value\"\n");
    EXPECT_EQ(defaultValueOf(kClasses, "key"), "<error 2>");
    setDefault(kClasses, "other", "x");
    EXPECT_EQ(readBytes(path + ".damaged"), "[HKEY_CLASSES_ROOT\\key]\n@=\"value\"\n");
}

// The registry must notice that its file was rewritten or removed by someone else, and not answer
// from what it read before. A removed file reads as an empty registry.
TEST_F(RegistryFile, AChangeMadeOnDiskIsSeenAtTheNextCall) {
    setDefault(kClasses, "key", "first");
    EXPECT_EQ(defaultValueOf(kClasses, "key"), "first");
    writeBytes(path, "vostrandimeko-registry 1\n[HKEY_CLASSES_ROOT\\key]\n@=\"second, and longer\"\n");
    EXPECT_EQ(defaultValueOf(kClasses, "key"), "second, and longer");
    std::filesystem::remove(path);
    EXPECT_EQ(defaultValueOf(kClasses, "key"), "<error 2>");
}

// A change is either saved or not made at all: when the file cannot be written, later reads must
// show what the file holds, not the value that was refused.
TEST_F(RegistryFile, AWriteThatFailsChangesNothing) {
    // A file name so long that no temporary name fits beside it: the file reads, but cannot be replaced.
    const std::string longPath = folder.file(std::string(250, 'r'));
    // File names may have 255 bytes on the usual file systems, so one of 250 can be created, but
    // leaves room for only five more.
    writeBytes(longPath, "vostrandimeko-registry 1\n[HKEY_CLASSES_ROOT\\key]\n@=\"on disk\"\n");
    platform::useRegistryFile(longPath);
    RegistryKey key = kClasses;
    ASSERT_EQ(platform::registryOpenKey(kClasses, "key", key), 0);
    EXPECT_EQ(platform::registrySetValue(key, "", "in memory only"), 206);
    EXPECT_EQ(defaultValueOf(kClasses, "key"), "on disk");
}

// The folder is replaced before the default registry is chosen, so that its file lands in the
// temporary folder and not among the user's own data.
TEST(RegistryDefault, LivesInTheApplicationDataFolder) {
    testsupport::TemporaryFolder folder;
    testsupport::replaceFolder(platform::Folder::ApplicationData, folder.path());
    platform::useDefaultRegistry();
    EXPECT_EQ(platform::defaultRegistryFilePath(), folder.path() + "Vostrandimeko registry.txt");
    setDefault(kClasses, "key", "value");
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "Vostrandimeko registry.txt"));
    testsupport::replaceFolder(platform::Folder::ApplicationData, "");
}

}  // namespace
