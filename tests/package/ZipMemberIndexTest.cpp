// Members found through the directory's index answer as the zip library's own walk does: every member of
// a package of many, the first of two of one name, an entry whose name is longer than the library compares
// never found, and a name too long for the library refused as the library refuses it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "package/CUnzipper.h"
#include "package/ZipFileCallbacks.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/TemporaryFolder.h"

namespace {

PascalWString pascal(const std::string& utf8) {
    PascalWString text{};
    assignCString(text, utf8.c_str());
    return text;
}

// The library's own answer for a name, from a walk of its own: its code and the member's bytes.
std::pair<int, std::string> libraryRead(const std::string& path, const std::string& member) {
    std::u16string wide(path.begin(), path.end());
    zlib_filefunc_def callbacks;
    fillZipFileFuncs(&callbacks);
    unzFile archive = unzOpen2(reinterpret_cast<const char*>(wide.c_str()), &callbacks);
    std::pair<int, std::string> answer{unzLocateFile(archive, member.c_str(), 1), ""};
    if (answer.first == UNZ_OK && unzOpenCurrentFile(archive) == UNZ_OK) {
        char piece[4096];
        for (int read; (read = unzReadCurrentFile(archive, piece, sizeof piece)) > 0;) answer.second.append(piece, read);
        unzCloseCurrentFile(archive);
    }
    unzClose(archive);
    return answer;
}

TEST(ZipMemberIndexTest, MembersFoundThroughTheIndexAreThoseTheLibraryFinds) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("many.zip");
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) names.push_back("word/part" + std::to_string(i) + ".xml");
    const std::string longName = "word/" + std::string(260, 'n');
    {
        testsupport::ZipBuilder zip(path);
        for (const std::string& name : names) zip.add(name, "content of " + name);
        zip.add("word/twice.xml", "first");
        zip.add("word/twice.xml", "second");
        zip.add(longName, "long");
        ASSERT_TRUE(zip.close());
    }
    CUnzipper reader(pascal("many.zip"), pascal(folder.path()));
    std::vector<std::string> asked = names;
    for (const std::string& other : {std::string("word/twice.xml"), std::string("word/absent.xml"), longName,
                                     longName.substr(0, 256), longName.substr(0, 255), std::string("WORD/part7.xml")})
        asked.push_back(other);
    // Asked in reverse, so that no answer comes from where the walk before it stopped.
    for (auto name = asked.rbegin(); name != asked.rend(); ++name) {
        SCOPED_TRACE(name->substr(0, 40));
        void* buffer = nullptr;
        std::int32_t size = 0;
        const std::int16_t code = reader.extractMember(name->c_str(), &buffer, &size);
        const std::string bytes = buffer != nullptr ? std::string(static_cast<char*>(buffer), size) : "";
        freeMemory(buffer);
        const auto [libraryCode, libraryBytes] = libraryRead(path, *name);
        EXPECT_EQ(code == 0, libraryCode == UNZ_OK) << code << " " << libraryCode;
        EXPECT_EQ(bytes, libraryBytes);
        if (libraryCode == UNZ_END_OF_LIST_OF_FILE) {
            EXPECT_EQ(code, -100);
        }
        EXPECT_EQ(reader.statedSize(name->c_str()).has_value(), libraryCode == UNZ_OK);
    }
}

}  // namespace
