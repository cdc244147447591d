/*
 * Runs a storage through real files: elements go in through streams, save() writes the tree out,
 * and a second storage reopens the path to be searched and compared. Writing storages mostly sit
 * in a block of their own, so that they are destroyed before the file is read again. Refused input
 * and failed saves are caught as a CFail and checked by code, with the reason for a refused parse
 * taken from the static CStorage::lastParseProblem. Tests that need files work in a temporary
 * folder, whose listing also shows whether a save left anything behind.
 */
#include <gtest/gtest.h>

#include <libxml/xmlerror.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using storagetest::failureOf;
using storagetest::FileStorage;

constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";

// The name belongs to the document's node, so it is copied into a string that outlives the
// storage.
std::string rootName(CStorage& storage) {
    return reinterpret_cast<const char*>(storage.rootStream()->getNode()->name);
}

// An element without text leaves the outputs as they were, so the null start value is what turns
// "no text" into an empty string. The buffer read belongs to the caller, who must copy it before
// freeMemory.
std::u16string textOf(CStream& element) {
    char16_t* text = nullptr;
    std::int32_t length = 0;
    element.readValues(&text, &length, nullptr);
    std::u16string result = text != nullptr ? std::u16string(text, static_cast<std::size_t>(length)) : u"";
    freeMemory(text);
    return result;
}

// Names of the entries of a folder.
std::vector<std::string> entries(const std::string& folder) {
    std::vector<std::string> names;
    // The iterator's order is unspecified; the callers expect exactly one entry, so nothing is
    // sorted.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
    return names;
}

TEST(CStorage, ASavedStorageReopensWithEverythingAddedAndCanBeSearched) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("storage.xml");
    {
        FileStorage written(path, storagemode::kWrite);
        EXPECT_EQ(rootName(*written.storage), "Root_Storage");
        // Two stories share one name, so a search for mark 12 has to pass over the first one,
        // marked 5.
        for (std::int32_t mark : {5, 12}) {
            CStream story(written.root(), "footnoteStory", 1);
            story.writeValues(nullptr, 0, "StoryType %l StoryMark %l StoryName %s", 6, mark, "notes & <more>");
            CStream text(&story, "TEXT", 1);
            // The length counts UTF-16 units, not stored bytes: "twelve " is 7 and the accented
            // letter 1, giving 8.
            text.writeValues(mark == 12 ? u"twelve \u00E9" : u"five", mark == 12 ? 8 : 4, nullptr);
        }
        EXPECT_EQ(written.storage->save(), 0);
    }
    const std::string saved = storagetest::readFile(path);
    // rfind from position 0 can match only at the start, so this asks whether the file begins with
    // the declaration.
    EXPECT_EQ(saved.rfind(kDeclaration, 0), 0u) << saved;
    EXPECT_NE(saved.find("<Root_Storage><footnoteStory StoryType=\"6\""), std::string::npos) << saved;
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"storage.xml"});

    FileStorage read(path, storagemode::kRead);
    EXPECT_EQ(rootName(*read.storage), "Root_Storage");
    const std::int32_t wanted = 12;
    // The wanted value is passed by address, and the match kind tells how to read it, so the two
    // must agree.
    CStream story(read.root(), "footnoteStory", "StoryMark", &wanted, childmatch::kInteger);
    char name[64] = {};
    story.readValues(nullptr, nullptr, "StoryName %s", name);
    EXPECT_STREQ(name, "notes & <more>");
    CStream text(&story, "TEXT", 0);
    EXPECT_EQ(textOf(text), u"twelve \u00E9");
}

// The first three blocks must leave the seeded file untouched; the one that replaces it has to
// come last, since the others compare against the earlier content.
TEST(CStorage, OnlyAnExplicitSaveOfAWriteModeStorageWritesTheFile) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("existing.xml");
    const std::string earlier = "<Earlier/>";
    storagetest::writeFile(path, earlier);

    {
        FileStorage notSaved(path, storagemode::kWrite);
        // The stream is a temporary that ends with this statement, but the element it made stays
        // in the tree under its parent.
        CStream(notSaved.root(), "Added", 1);
    }
    EXPECT_EQ(storagetest::readFile(path), earlier);

    {
        FileStorage cleared(path, storagemode::kWrite);
        CStream(cleared.root(), "Added", 1);
        cleared.storage->clearWriteMode();
        // A save that writes nothing still answers 0, so only the file's content can show what
        // happened.
        EXPECT_EQ(cleared.storage->save(), 0);
    }
    EXPECT_EQ(storagetest::readFile(path), earlier);

    {
        FileStorage readMode(path, storagemode::kRead);
        CStream(readMode.root(), "Added", 1);
        EXPECT_EQ(readMode.storage->save(), 0);
    }
    EXPECT_EQ(storagetest::readFile(path), earlier);

    {
        // Write mode starts from an empty root and does not take in the file's old content: no
        // Earlier element appears in the result.
        FileStorage replacing(path, storagemode::kWrite);
        CStream(replacing.root(), "Added", 1);
        replacing.storage->save();
    }
    EXPECT_EQ(storagetest::readFile(path), std::string(kDeclaration) + "\n<Root_Storage><Added/></Root_Storage>\n");
}

TEST(CStorage, AStorageOverNoFileLivesInMemory) {
    // The 7 is typed because every element of a braced list must have the same type for the loop
    // to deduce it.
    for (std::int16_t mode : {storagemode::kRead, storagemode::kWrite, std::int16_t{7}}) {
        CStorage storage(nullptr, mode);
        EXPECT_EQ(rootName(storage), "Root_Storage");
        EXPECT_EQ(storage.rootStream()->getNode()->children, nullptr);
        EXPECT_EQ(storage.save(), 0);
    }
}

TEST(CStorage, TheConstructorByNameMakesItsOwnFile) {
    testsupport::TemporaryFolder folder;
    {
        CStorage storage(u"named.xml", storagetest::pascal(folder.path()), storagemode::kWrite);
        CStream(storage.rootStream(), "Named", 1);
        storage.save();
    }
    CStorage reopened(u"named.xml", storagetest::pascal(folder.path()), storagemode::kRead);
    // The search starts at the root's first child; with a null attribute name, the element name
    // alone decides.
    EXPECT_NE(CStream::findChild(reopened.rootStream()->getNode()->children, "Named", nullptr, nullptr, 0), nullptr);
}

// Reading needs no write access: a data file that is read-only (as installed files are) still opens.
TEST(CStorage, ReadModeOpensAReadOnlyFile) {
    testsupport::TemporaryFolder folder;
    {
        CStorage storage(u"locked.xml", storagetest::pascal(folder.path()), storagemode::kWrite);
        CStream(storage.rootStream(), "Locked", 1);
        storage.save();
    }
    ASSERT_EQ(chmod(folder.file("locked.xml").c_str(), 0444), 0);
    CStorage reopened(u"locked.xml", storagetest::pascal(folder.path()), storagemode::kRead);
    EXPECT_NE(CStream::findChild(reopened.rootStream()->getNode()->children, "Locked", nullptr, nullptr, 0), nullptr);
}

TEST(CStorage, AnyRootElementOpens) {
    FileStorage foreign = storagetest::fixture("foreign-root.xml");
    EXPECT_EQ(rootName(*foreign.storage), "Zevozav");
    CStream list(foreign.root(), "List", 0);
    std::int32_t id = 0;
    list.readValues(nullptr, nullptr, "id %l", &id);
    EXPECT_EQ(id, 3);
}

// The handler that a caller had installed before; it must see nothing of the storage's parse.
int gOuterReports = 0;
void outerHandler(void*, xmlErrorPtr) {
    ++gOuterReports;
}

TEST(CStorage, AFileThatDoesNotParseFailsAfterTheLibraryReturned) {
    testsupport::TemporaryFolder folder;
    storagetest::writeFile(folder.file("empty.xml"), "");
    storagetest::writeFile(folder.file("no-root.xml"), std::string(kDeclaration) + "\n<!-- nothing -->\n");
    // Installed before any parse, so the checks after the loop can tell both that it was never
    // called and that it is still in place.
    xmlSetStructuredErrorFunc(nullptr, &outerHandler);
    gOuterReports = 0;

    // Where reported is false the reason is simply not checked; it need not be empty.
    struct Case { std::string path; std::int16_t code; bool reported; };
    const Case cases[] = {
        {storagetest::fixturePath("malformed.xml"), result::kOutOfMemory, true},
        {folder.file("empty.xml"), result::kOutOfMemory, false},
        {folder.file("no-root.xml"), result::kOutOfMemory, true},
        {folder.file("missing.xml"), 2, false},
    };
    for (const auto& c : cases) {
        // Opened outside failureOf, so even for the missing file the expected failure has to come
        // from the storage's constructor.
        std::unique_ptr<CFile> file = storagetest::fileAt(c.path, kGenericRead);
        // When the constructor throws, no destructor of the storage runs and no object is left to
        // ask, which is why the reason is read through a static method.
        const CFail failure = failureOf([&] { CStorage storage(file.get(), storagemode::kRead); });
        EXPECT_EQ(failure.error, c.code) << c.path;
        EXPECT_STREQ(failure.fileName, "BStorage") << c.path;
        if (c.reported) {
            EXPECT_EQ(CStorage::lastParseProblem().rfind("line ", 0), 0u) << c.path << ": " << CStorage::lastParseProblem();
        }
    }
    EXPECT_EQ(gOuterReports, 0);
    EXPECT_EQ(xmlStructuredError, &outerHandler);
    // The handler is the library's global state and would otherwise stay installed for later tests
    // in this process.
    xmlSetStructuredErrorFunc(nullptr, nullptr);
}

TEST(CStorage, AFailedSaveLeavesNoPartialFile) {
    testsupport::TemporaryFolder folder;
    // A folder standing at the target path makes the save fail when it comes to put its file
    // there.
    std::filesystem::create_directory(folder.file("taken"));
    {
        FileStorage blocked(folder.file("taken"), storagemode::kWrite);
        CStream(blocked.root(), "Added", 1);
        const CFail failure = failureOf([&] { blocked.storage->save(); });
        EXPECT_EQ(failure.error, 5);
        EXPECT_STREQ(failure.fileName, "BStorage");
    }
    // The listing holds the folder alone, so a working file left by the failed save would show up
    // here.
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"taken"});
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("taken")));

    // The parent folder does not exist, yet construction must succeed: the failure is expected
    // only from save().
    FileStorage noFolder(folder.file("gone/storage.xml"), storagemode::kWrite);
    EXPECT_EQ(failureOf([&] { noFolder.storage->save(); }).error, 2);
}

// A storage never reads entities: one used, declared (inside, outside, or a bomb) or not, fails the read
// with a reason naming it, since its text would otherwise be lost; nothing is fetched, and no attribute
// default from a DTD is applied.
TEST(CStorage, AnEntityIsRefusedWithItsNameAndNothingIsFetched) {
    testsupport::TemporaryFolder folder;
    // A distinctive text, so that finding it in a message could only mean that the file was read.
    const std::string secret = "SECRET-CONTENT-7f3a";
    storagetest::writeFile(folder.file("secret.txt"), secret);
    storagetest::writeFile(folder.file("evil.dtd"),
                           "<!ENTITY leak SYSTEM \"file://" + folder.file("secret.txt") +
                               "\">\n<!ATTLIST TEXT Injected CDATA \"from the DTD\">\n");
    storagetest::writeFile(folder.file("inside.xml"),
                           "<?xml version=\"1.0\"?>\n<!DOCTYPE Root_Storage [<!ENTITY leak SYSTEM \"file://" +
                               folder.file("secret.txt") + "\">]>\n<Root_Storage><TEXT Kind=\"1\">a&leak;b</TEXT></Root_Storage>");
    // Here the entity is declared only in the external DTD. As that is not read, the reason must
    // say the document does not declare it.
    storagetest::writeFile(folder.file("outside.xml"),
                           "<?xml version=\"1.0\"?>\n<!DOCTYPE Root_Storage SYSTEM \"file://" + folder.file("evil.dtd") +
                               "\">\n<Root_Storage><TEXT Kind=\"1\">a&leak;b</TEXT></Root_Storage>");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder.file("inside.xml"), "it uses the entity 'leak' (line 3) that it declares"},
        {folder.file("outside.xml"), "it uses the entity 'leak' (line 3), which it does not declare"},
        {storagetest::fixturePath("internal-entity.xml"), "it uses the entity 'word' (line 6) that it declares"},
        {storagetest::fixturePath("billion-laughs.xml"), "it uses the entity 'lol9' (line 14) that it declares"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::unique_ptr<CFile> file = storagetest::fileAt(c.path, kGenericRead);
        const CFail failure = failureOf([&] { CStorage storage(file.get(), storagemode::kRead); });
        EXPECT_EQ(failure.error, result::kOutOfMemory);
        // Only the start is compared, so the message may go on after the expected reason.
        EXPECT_EQ(CStorage::lastParseProblem().rfind(c.reason, 0), 0u) << CStorage::lastParseProblem();
        EXPECT_EQ(CStorage::lastParseProblem().find(secret), std::string::npos);
    }
}

}  // namespace
