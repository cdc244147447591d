// Packages whose zip structure other writers (and crafted files) shape unusually: the directory is found
// and walked by one rule whatever the end records say, and each member is read only where its own local
// header names it. Every member must answer its own bytes, whole and streamed, or its failure's code.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "package/CUnzipper.h"
#include "package/ZipFailureCodes.h"
#include "tests/package/MemberReads.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PascalText.h"
#include "tests/support/TemporaryFolder.h"

namespace {

struct Member {
    std::string name;  // as stored
    std::string text;
};

// How the archive around the members is laid out.
struct Shape {
    std::size_t leadingBytes = 0;       // before the archive; its offsets do not count them
    bool zip64EndRecords = false;       // a zip64 end record and locator before the classic one
    bool classicHoldsMarkers = true;    // with zip64 end records: the classic record's values are markers
    int classicCountOff = 0;            // the classic record counts this many entries more (or fewer)
    std::size_t directoryPadding = 0;   // an unknown extra field of this many bytes on each directory entry
    std::size_t commentBytes = 0;       // the archive comment
    std::string firstLocalName;         // the first member's local header names this, when not empty
};

std::string shapedPackage(const std::vector<Member>& members, const Shape& shape) {
    testsupport::ZipHeaderBytes locals;
    testsupport::ZipHeaderBytes directory;
    for (std::size_t i = 0; i < members.size(); ++i) {
        const Member& member = members[i];
        const std::uint32_t crc = testsupport::crcOf(member.text);
        const std::string localName = i == 0 && !shape.firstLocalName.empty() ? shape.firstLocalName : member.name;
        const std::uint64_t localAt = locals.bytes.size();
        locals.u32(0x04034b50).u16(20).u16(0).u16(0).u32(0).u32(crc).u32(member.text.size()).u32(member.text.size());
        locals.u16(localName.size()).u16(0).text(localName).text(member.text);
        testsupport::ZipHeaderBytes padding;
        if (shape.directoryPadding >= 4) padding.u16(0xCAFE).u16(shape.directoryPadding - 4).text(std::string(shape.directoryPadding - 4, 'p'));
        directory.u32(0x02014b50).u16(20).u16(20).u16(0).u16(0).u32(0).u32(crc);
        directory.u32(member.text.size()).u32(member.text.size()).u16(member.name.size()).u16(padding.bytes.size());
        directory.u16(0).u16(0).u16(0).u32(0).u32(localAt).text(member.name).text(padding.bytes);
    }
    testsupport::ZipHeaderBytes archive;
    archive.text(locals.bytes).text(directory.bytes);
    const std::uint64_t directoryAt = locals.bytes.size();
    const std::uint64_t directorySize = directory.bytes.size();
    if (shape.zip64EndRecords) {
        const std::uint64_t recordAt = archive.bytes.size();
        archive.u32(0x06064b50).u64(44).u16(45).u16(45).u32(0).u32(0);
        archive.u64(members.size()).u64(members.size()).u64(directorySize).u64(directoryAt);
        archive.u32(0x07064b50).u32(0).u64(recordAt).u32(1);
    }
    const bool markers = shape.zip64EndRecords && shape.classicHoldsMarkers;
    const std::uint64_t count = markers ? 0xFFFF : members.size() + shape.classicCountOff;
    archive.u32(0x06054b50).u16(0).u16(0).u16(count).u16(count);
    archive.u32(markers ? 0xFFFFFFFF : directorySize).u32(markers ? 0xFFFFFFFF : directoryAt);
    archive.u16(shape.commentBytes).text(std::string(shape.commentBytes, 'c'));
    return std::string(shape.leadingBytes, 'M') + archive.bytes;
}

const std::vector<Member> kMembers = {
    {"[Content_Types].xml", "types"},
    {"word/document.xml", "the document's own text"},
    {"word/evil.xml", "another member's text"},
    {"docProps/app.xml", "properties"},
};

class ZipStructureShapes : public ::testing::Test {
protected:
    // Every member's answer, whole and streamed (which must agree): its bytes, or its failure's code.
    void expectMembers(const std::string& bytes, const std::vector<std::pair<std::string, std::int16_t>>& expected) {
        ASSERT_TRUE(testsupport::writeBytes(folder.file("shaped.docx"), bytes));
        CUnzipper zip(testsupport::pascal("shaped.docx"), testsupport::pascal(folder.path()));
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const auto& [name, code] = expected[i];
            SCOPED_TRACE(name);
            const testsupport::MemberRead whole = testsupport::extractedMember(zip, name.c_str());
            const testsupport::MemberRead streamed = testsupport::streamedMember(zip, name.c_str(), 7);
            EXPECT_EQ(whole.code, code);
            EXPECT_EQ(streamed.code, code);
            if (code == 0) {
                EXPECT_EQ(whole.bytes, kMembers[i].text);
                EXPECT_EQ(streamed.bytes, kMembers[i].text);
            }
        }
    }
    static std::vector<std::pair<std::string, std::int16_t>> everyMemberReads() {
        std::vector<std::pair<std::string, std::int16_t>> expected;
        for (const Member& member : kMembers) expected.emplace_back(member.name, 0);
        return expected;
    }
    testsupport::TemporaryFolder folder;
};

TEST_F(ZipStructureShapes, EveryMemberIsReadAtItsOwnEntryWhateverTheEndRecordsSay) {
    const struct {
        const char* title;
        Shape shape;
    } cases[] = {
        {"plain", {}},
        // The zip64 end record holds; the classic one, with real values counting an entry fewer, would read
        // every member one entry along from behind the zip64 records taken for leading bytes.
        {"leading bytes, zip64 end records, a classic record counting one entry fewer, entries of 76 bytes",
         {.leadingBytes = 64, .zip64EndRecords = true, .classicHoldsMarkers = false, .classicCountOff = -1,
          .directoryPadding = 76 - 46 - 17}},
        {"leading bytes before a zip64 archive whose classic record holds real values",
         {.leadingBytes = 1000, .zip64EndRecords = true, .classicHoldsMarkers = false}},
        {"zip64 end records behind leading bytes", {.leadingBytes = 333, .zip64EndRecords = true}},
        {"a classic record that counts more entries than the directory holds", {.classicCountOff = 70000 - 4}},
        {"the longest comment", {.commentBytes = 0xFFFF}},
        {"the longest comment behind leading bytes", {.leadingBytes = 64, .commentBytes = 0xFFFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        expectMembers(shapedPackage(kMembers, c.shape), everyMemberReads());
    }
}

// A local header that names another member (or a path out of the package) is no header of the member the
// directory lists there: the member is damaged, and no other member's bytes are handed out under its name.
TEST_F(ZipStructureShapes, AMemberIsReadOnlyWhereItsLocalHeaderNamesIt) {
    for (const char* localName : {"word/evil.xml", "word/evil/../../x.xml", "[content_types].xml"}) {
        SCOPED_TRACE(localName);
        auto expected = everyMemberReads();
        expected[0].second = CUnzipper::kLocalHeaderNamesAnother;
        expectMembers(shapedPackage(kMembers, {.firstLocalName = localName}), expected);
    }
}

// Some Windows tools store part names with backslashes: the parts are there under the names they mean.
TEST_F(ZipStructureShapes, BackslashedNamesAreTheFoldersTheyMean) {
    std::vector<Member> backslashed = kMembers;
    for (Member& member : backslashed)
        for (char& c : member.name)
            if (c == '/') c = '\\';
    ASSERT_TRUE(testsupport::writeBytes(folder.file("back.docx"), shapedPackage(backslashed, {})));
    CUnzipper zip(testsupport::pascal("back.docx"), testsupport::pascal(folder.path()));
    EXPECT_EQ(testsupport::extractedMember(zip, "word/document.xml").bytes, "the document's own text");
    EXPECT_TRUE(zip.holdsMemberUnder({"word/"}));
    EXPECT_TRUE(zip.sharedParts().empty());
}

}  // namespace
