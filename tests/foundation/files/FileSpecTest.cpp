/*
 * Checks the FileSpec record and CTypeArray, the sorted list that owns such records. The first
 * tests build a record from the file system or from a path and read its parts back; the later ones
 * feed records made by specOf into a list and look at counts, positions and ids. Positions count
 * from 1, and 0 or a null pointer stands for no entry. The last test moves a record into the list
 * and out again by its raw pointer, with ownership following the pointer.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/encoding/FourCharCode.h"
#include "foundation/files/CTypeArray.h"
#include "foundation/files/FileSpec.h"
#include "foundation/memory/Memory.h"
#include "platform/files/FileName.h"
#include "platform/process/AllocationFailure.h"
#include "tests/support/PascalPath.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::pascalPath;

// Clears the record first, so that fields a test doesn't name start out the same. The id goes in
// through setFileId since it shares a word with the item kind.
FileSpec specOf(std::u16string_view name, std::u16string_view folder, std::uint32_t id = 0) {
    FileSpec spec;
    clearFileSpec(spec);
    spec.name = makePascal(name);
    spec.folder = makePascal(folder);
    setFileId(spec, id);
    return spec;
}

std::vector<std::u16string> pathsIn(const CTypeArray& list) {
    std::vector<std::u16string> paths;
    for (std::int32_t i = 1; i <= list.getCount(); ++i) paths.emplace_back(fileSpecPath(*list.fileSpecAt(i)));
    return paths;
}

// ---- FileSpec -----------------------------------------------------------------------------------

TEST(FileSpec, MakeFileSpecReadsKindCodesAndHiddenFromTheFileSystem) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.file("a.docx")) << "x";
    std::ofstream(folder.file(".notes")) << "x";
    std::filesystem::create_directory(folder.file("docs"));
    std::filesystem::create_directory(folder.file(".config"));
    struct Case {
        const char* name;
        std::uint32_t kind;
        std::uint32_t code;
        std::int16_t hidden;
    };
    // A name with nothing behind it still counts as a file, but with code 0. A leading dot makes
    // hidden 1 for files and folders alike.
    const Case cases[] = {
        {"missing.docx", kindFile, 0, 0},
        {"a.docx", kindFile, kAnyFileCode, 0},
        {".notes", kindFile, kAnyFileCode, 1},
        {"docs", kindFolder, kFolderCode, 0},
        {".config", kindFolder, kFolderCode, 1},
    };
    for (const Case& c : cases) {
        FileSpec spec;
        // Old contents must not show through: had makeFileSpec left reasonText alone, its first
        // byte would read 'Z' (0x5A) and not 0.
        std::memset(&spec, 0x5A, sizeof spec);
        makeFileSpec(spec, pascalPath(c.name), pascalPath(folder.path()));
        EXPECT_EQ(spec.name, pascalPath(c.name)) << c.name;
        EXPECT_EQ(spec.folder, pascalPath(folder.path())) << c.name;
        EXPECT_EQ(itemKindOf(spec), c.kind) << c.name;
        EXPECT_EQ(fileIdOf(spec), 0u) << c.name;
        EXPECT_EQ(spec.fileType, c.code) << c.name;
        EXPECT_EQ(spec.creator, c.code) << c.name;
        EXPECT_EQ(spec.hidden, c.hidden) << c.name;
        EXPECT_EQ(spec.baseFolder.length(), 0) << c.name;
        EXPECT_EQ(spec.importResult, 0) << c.name;
        EXPECT_EQ(spec.reasonText[0], '\0') << c.name;
    }
}

TEST(FileSpec, MakeFileSpecFromPathSplitsAtTheLastSeparatorAndRefusesWhatDoesNotFit) {
    FileSpec spec;
    EXPECT_EQ(makeFileSpecFromPath(spec, u"/docs/sub/a.docx"), 0);
    EXPECT_EQ(spec.name, makePascal(u"a.docx"));
    EXPECT_EQ(spec.folder, makePascal(u"/docs/sub/"));
    EXPECT_EQ(std::u16string(fileSpecPath(spec)), u"/docs/sub/a.docx");

    // Nothing follows the last separator here, so the name is empty and the whole path is the
    // folder.
    EXPECT_EQ(makeFileSpecFromPath(spec, u"/docs/sub/"), 0);
    EXPECT_EQ(spec.name.length(), 0);
    EXPECT_EQ(spec.folder, makePascal(u"/docs/sub/"));

    // The name part has 300 units, more than the record's string can take, hence 206. The record
    // still held /docs/sub/ from the call before; a refusal empties both parts, so the old path
    // can't pass for the new one.
    const std::u16string tooLong = u"/" + std::u16string(300, u'x');
    EXPECT_EQ(makeFileSpecFromPath(spec, tooLong.c_str()), 206);
    EXPECT_EQ(spec.name.length(), 0);
    EXPECT_EQ(spec.folder.length(), 0);
    EXPECT_EQ(makeFileSpecFromPath(spec, nullptr), 0);
}

TEST(FileSpec, KindAndIdShareOneWordWithoutDisturbingEachOther) {
    FileSpec spec = specOf(u"a", u"/");
    setItemKind(spec, kindFolder);
    setFileId(spec, 0xFFFFFFFFu);  // only 26 bits are kept
    EXPECT_EQ(itemKindOf(spec), kindFolder);
    EXPECT_EQ(fileIdOf(spec), kFileIdMask);
    setItemKind(spec, kindFile);
    EXPECT_EQ(fileIdOf(spec), kFileIdMask);
    EXPECT_EQ(spec.kindAndId & 0x20u, 0u);  // bit 5 stays clear

    FileSpec copy;
    copyFileSpec(copy, spec);
    // Compares whole records, padding included, so copyFileSpec has to carry over the raw bytes.
    EXPECT_EQ(std::memcmp(&copy, &spec, sizeof spec), 0);
}

// ---- CTypeArray ---------------------------------------------------------------------------------

TEST(CTypeArray, KeepsEveryDistinctFileSortedByNameThenFolder) {
    CTypeArray list;
    struct Add {
        std::u16string_view name;
        std::u16string_view folder;
        std::int32_t countAfter;
    };
    // countAfter is what addFileSpec answers: the new count, or the old one when the very same
    // name and folder are already listed, as the fifth add shows by staying at 4.
    const Add adds[] = {
        {u"a.docx", u"/one/", 1},
        {u"A.DOCX", u"/two/", 2},   // same name ignoring case, another folder
        {u"a.docx", u"/two/", 3},   // same name exactly, another folder
        {u"A.docx", u"/one/", 4},   // beside a.docx in the same folder
        {u"a.docx", u"/one/", 4},   // the same file again
        {u"b.txt", u"/One/", 5},    // the folder differs in case only
        {u"b.txt", u"/one/", 6},
        {u"B.TXT", u"/one/", 7},
    };
    for (const Add& add : adds) EXPECT_EQ(list.addFileSpec(specOf(add.name, add.folder)), add.countAfter) << std::string(add.name.begin(), add.name.end());
    // Names are compared without case first, then folders; exact spelling breaks ties, the
    // folder's before the name's. That is why /One/b.txt stands ahead of /one/B.TXT, though B.TXT
    // comes before b.txt within /one/.
    const std::vector<std::u16string> expected = {u"/one/A.docx", u"/one/a.docx", u"/two/A.DOCX", u"/two/a.docx",
                                                  u"/One/b.txt",  u"/one/B.TXT",  u"/one/b.txt"};
    EXPECT_EQ(pathsIn(list), expected);
    EXPECT_EQ(list.indexOfFileSpec(specOf(u"a.docx", u"/two/")), 4);
    EXPECT_EQ(list.indexOfFileSpec(specOf(u"a.docx", u"/three/")), 0);
}

TEST(CTypeArray, RemovesIndexesAndBoundsPositions) {
    CTypeArray list;
    // Added as c, a, b but sorted on entry to a, b, c at positions 1 to 3.
    for (const char16_t* name : {u"c", u"a", u"b"}) list.addFileSpec(specOf(name, u"/f/"));
    struct Case {
        std::int32_t position;
        const char16_t* name;
    };
    const Case positions[] = {{0, nullptr}, {1, u"a"}, {3, u"c"}, {4, nullptr}, {-1, nullptr}, {INT_MAX, nullptr}};
    for (const Case& c : positions) {
        const FileSpec* entry = list.fileSpecAt(c.position);
        if (!c.name) {
            EXPECT_EQ(entry, nullptr) << c.position;
        } else {
            ASSERT_NE(entry, nullptr) << c.position;
            EXPECT_EQ(entry->name, makePascal(c.name)) << c.position;
        }
    }
    // The answer is the position the entry had. With b gone from 2, c moves down from 3 to 2, as
    // the index check below expects.
    EXPECT_EQ(list.removeFileSpec(specOf(u"b", u"/f/")), 2);
    EXPECT_EQ(list.getCount(), 2);
    EXPECT_EQ(list.removeFileSpec(specOf(u"b", u"/f/")), 0);
    EXPECT_EQ(list.removeFileSpec(specOf(u"a", u"/other/")), 0);
    EXPECT_EQ(list.indexOfFileSpec(specOf(u"c", u"/f/")), 2);

    // Entries are written through the pointers the list hands out.
    list.fileSpecAt(1)->importResult = 32003;
    EXPECT_EQ(list.fileSpecAt(1)->importResult, 32003);

    list.freeAllFileSpecs();
    EXPECT_EQ(list.getCount(), 0);
    EXPECT_EQ(list.addFileSpec(specOf(u"again", u"/f/")), 1);
}

TEST(CTypeArray, FileIdsFitTheirBitsAndFindTheirEntries) {
    CTypeArray list;
    EXPECT_EQ(list.nextFreeFileId(), kFirstFileId);
    list.addFileSpec(specOf(u"a", u"/f/", kFirstFileId));
    list.addFileSpec(specOf(u"b", u"/f/", kFirstFileId + 1));
    list.addFileSpec(specOf(u"c", u"/f/", kFirstFileId + 3));
    list.addFileSpec(specOf(u"d", u"/f/", 7));  // a position stored as id by the import side
    list.addFileSpec(specOf(u"e", u"/f/"));
    // The gap at kFirstFileId + 2 is filled before any number above + 3 is given out, and the id 7
    // does not affect the answer.
    EXPECT_EQ(list.nextFreeFileId(), kFirstFileId + 2);

    struct Case {
        std::uint32_t id;
        const char16_t* name;
    };
    // Entry e carries id 0, yet a search for 0 finds nothing: 0 means no id.
    const Case finds[] = {{kFirstFileId + 1, u"b"}, {7, u"d"}, {kFirstFileId + 2, nullptr}, {0, nullptr}};
    for (const Case& c : finds) {
        const FileSpec* entry = list.findByFileId(c.id);
        if (!c.name) {
            EXPECT_EQ(entry, nullptr) << c.id;
        } else {
            ASSERT_NE(entry, nullptr) << c.id;
            EXPECT_EQ(entry->name, makePascal(c.name)) << c.id;
        }
    }

    // Every id handed out survives the trip through the 26 id bits.
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t id = list.nextFreeFileId();
        const char16_t name[] = {u'n', static_cast<char16_t>(u'A' + i), 0};
        FileSpec spec = specOf(name, u"/g/", id);
        ASSERT_EQ(fileIdOf(spec), id);
        list.addFileSpec(spec);
        ASSERT_EQ(list.findByFileId(id)->name, spec.name);
    }
    // Ids + 0, + 1 and + 3 were in use; the 50 handed out are + 2 and then + 4 to + 52, so the
    // next is + 53.
    EXPECT_EQ(list.nextFreeFileId(), kFirstFileId + 53);
}

TEST(CTypeArray, AFailedAllocationOrALockedListLeavesTheListUnchanged) {
    // Whichever allocation fails, the FileSpec is either listed whole or not at all (and nothing leaks).
    for (std::int64_t n = 1; n <= 4; ++n) {
        CTypeArray list;
        list.addFileSpec(specOf(u"kept", u"/f/"));
        bool failed = false;
        {
            platform::ScopedAllocationFailure failure(n);
            try {
                list.addFileSpec(specOf(u"new", u"/f/"));
            } catch (const CFail& fail) {
                failed = true;
                EXPECT_EQ(fail.error, 12);
                EXPECT_STREQ(fail.fileName, "BArrays");
            }
        }
        // Just the first allocation of the second add makes it throw, leaving a count of 1; for n
        // from 2 to 4 the add goes through.
        EXPECT_EQ(failed, n == 1) << n;
        EXPECT_EQ(list.getCount(), failed ? 1 : 2) << n;
        EXPECT_EQ(list.indexOfFileSpec(specOf(u"new", u"/f/")) != 0, !failed) << n;
    }

    CTypeArray locked;
    locked.lock();
    // A locked list turns an add away with the answer 0 and no exception.
    EXPECT_EQ(locked.addFileSpec(specOf(u"new", u"/f/")), 0);
    locked.unlock();
    EXPECT_EQ(locked.addFileSpec(specOf(u"new", u"/f/")), 1);
}

TEST(CTypeArray, RawAppendAndRemoveHandOwnershipOverAsTheConversionTaskUsesThem) {
    CTypeArray list;
    auto* owned = static_cast<FileSpec*>(allocMemory(sizeof(FileSpec)));
    ASSERT_NE(owned, nullptr);
    *owned = specOf(u"b", u"/f/");
    list.appendItem(&owned, 0);  // the list owns it from here
    list.addFileSpec(specOf(u"a", u"/f/"));
    ASSERT_EQ(list.getCount(), 2);

    FileSpec* taken = nullptr;
    ASSERT_TRUE(list.fetchItem(2, &taken));
    // The arguments are a count of 1 and then position 2, where b stands because a sorts ahead of
    // it. removeItems drops the pointer without freeing the record, so it has to be fetched first
    // or the block would be lost.
    list.removeItems(1, 2);  // the caller owns `taken` from here
    EXPECT_EQ(taken->name, makePascal(u"b"));
    freeMemory(taken);
    EXPECT_EQ(list.getCount(), 1);
}

}  // namespace
