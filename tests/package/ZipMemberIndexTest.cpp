#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "package/CUnzipper.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/PascalText.h"
#include "tests/support/EveryPollAsks.h"

namespace {

using testsupport::pascal;

// Every member of a package of many is read from its own entry, asked in reverse so that no answer comes
// from where the lookup before it stopped; a name held twice is read from its first entry; a long name is
// compared whole, never by a prefix; a name asked in another ASCII case finds its member.
TEST(ZipMemberIndexTest, EachMemberIsFoundThroughTheIndexAtItsOwnEntry) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("many.zip");
    std::vector<std::pair<std::string, std::string>> expected;  // name asked, bytes read ("" none)
    for (int i = 0; i < 300; ++i) {
        const std::string name = "word/part" + std::to_string(i) + ".xml";
        expected.emplace_back(name, "content of " + name);
    }
    const std::string longName = "word/" + std::string(260, 'n');
    {
        testsupport::ZipBuilder zip(path);
        for (const auto& [name, bytes] : expected) zip.add(name, bytes);
        zip.add("word/twice.xml", "first");
        zip.add("word/twice.xml", "second");
        zip.add(longName, "long");
        ASSERT_TRUE(zip.close());
    }
    for (const auto& other : std::vector<std::pair<std::string, std::string>>{
             {"word/twice.xml", "first"},
             {"word/absent.xml", ""},
             {longName, "long"},
             {longName.substr(0, 256), ""},
             {longName.substr(0, 255), ""},
             {"WORD/part7.xml", "content of word/part7.xml"}})
        expected.push_back(other);
    CUnzipper reader(pascal("many.zip"), pascal(folder.path()));
    for (auto asked = expected.rbegin(); asked != expected.rend(); ++asked) {
        const auto& [name, bytes] = *asked;
        SCOPED_TRACE(name.substr(0, 40));
        void* buffer = nullptr;
        std::int32_t size = 0;
        const std::int16_t code = reader.extractMember(name.c_str(), &buffer, &size);
        const std::string read = buffer != nullptr ? std::string(static_cast<char*>(buffer), size) : "";
        freeMemory(buffer);
        EXPECT_EQ(code, bytes.empty() ? -100 : 0);
        EXPECT_EQ(read, bytes);
        EXPECT_EQ(reader.statedSize(name.c_str()).has_value(), !bytes.empty());
    }
}

// The directory of a package of thousands of entries is walked with Stop asked every thousand entries or
// so: a Stop scripted for the walk's n-th ask ends it there, quietly, and the same reader's next lookup
// walks the directory again and finds every member.
TEST(ZipMemberIndexTest, StopEndsTheDirectoryWalkAndTheNextLookupWalksAgain) {
    testsupport::TemporaryFolder folder;
    constexpr int kEntries = 5000;
    {
        testsupport::ZipBuilder zip(folder.file("entries.zip"));
        for (int i = 0; i < kEntries; ++i) zip.add("extra/" + std::to_string(i) + ".bin", "");
        zip.add("word/last.xml", "last");
        ASSERT_TRUE(zip.close());
    }
    CUnzipper reader(pascal("entries.zip"), pascal(folder.path()));
    for (const int stopAtAsk : {1, 3}) {
        SCOPED_TRACE(stopAtAsk);
        int asked = 0;
        const testsupport::EveryPollAsks everyPollAsks;
        const StopPollScope scope([&] { return ++asked >= stopAtAsk; });
        void* buffer = nullptr;
        std::int32_t size = 0;
        EXPECT_EQ(failureCode([&] { reader.extractMember("word/last.xml", &buffer, &size); }), result::kStopQuietly);
        EXPECT_EQ(buffer, nullptr);
        EXPECT_EQ(asked, stopAtAsk);
    }
    void* buffer = nullptr;
    std::int32_t size = 0;
    ASSERT_EQ(reader.extractMember("word/last.xml", &buffer, &size), 0);
    EXPECT_EQ(std::string(static_cast<char*>(buffer), static_cast<std::size_t>(size)), "last");
    freeMemory(buffer);
    EXPECT_TRUE(reader.statedSize("extra/4999.bin").has_value());
}

}  // namespace
