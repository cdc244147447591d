// A package read from its bytes in memory answers as the same package read from its file: the same bytes
// for a member, the same codes for a missing member, a checksum that does not match and a size refused,
// through the whole-member read and the stream alike (a refusal with its kind and words); bytes that are
// no zip package, or a package cut short, are refused.
#include <gtest/gtest.h>

#include <span>
#include <string>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "package/CUnzipper.h"
#include "package/PartSizeLimits.h"
#include "tests/package/MemberReads.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using testsupport::extractedMember;
using testsupport::MemberRead;
using testsupport::streamedMember;

std::span<const std::uint8_t> bytesOf(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(PackageInMemoryTest, APackageInMemoryAnswersAsItsFileDoes) {
    testsupport::TemporaryFolder folder;
    const std::string text = "Привет, Γειά σου, 你好 " + std::string(5000, 'z');
    const std::string packedBomb = testsupport::deflateRaw("x");
    {
        testsupport::ZipBuilder zip(folder.file("p.zip"));
        zip.add("word/document.xml", text);
        const std::string packed = testsupport::deflateRaw("checked");
        zip.addRaw("word/wrong.xml", 8, packed, 7, testsupport::crcOf("checked") ^ 1u);
        // Claims more than its packed bytes can unpack to.
        zip.addRaw("word/bomb.xml", 8, packedBomb, 1u << 30, testsupport::crcOf("x"));
        ASSERT_TRUE(zip.close());
    }
    const std::string bytes = testsupport::readBytes(folder.file("p.zip"));
    PascalWString name{};
    PascalWString path{};
    assignCString(name, "p.zip");
    assignCString(path, folder.path().c_str());
    CUnzipper onDisk(name, path);
    const std::unique_ptr<CUnzipper> inMemory = CUnzipper::overBytes(bytesOf(bytes));
    for (const char* member : {"word/document.xml", "word/missing.xml", "word/wrong.xml", "word/bomb.xml"}) {
        SCOPED_TRACE(member);
        const MemberRead disk = extractedMember(onDisk, member);
        const MemberRead memory = extractedMember(*inMemory, member);
        EXPECT_EQ(memory.code, disk.code);
        EXPECT_EQ(memory.bytes, disk.bytes);
        const MemberRead streamed = streamedMember(*inMemory, member, 7);
        EXPECT_EQ(streamed.code, streamedMember(onDisk, member, 7).code);
        EXPECT_EQ(streamed.bytes, disk.bytes);
    }
    // A member in memory is streamed from a whole read: a refusal keeps the kind and words that read found.
    try {
        inMemory->openMemberStream("word/bomb.xml");
        ADD_FAILURE() << "the stream opened";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, CUnzipper::kRefusedForSize);
        EXPECT_EQ(failure.kind, FailureKind::tooLarge);
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, sizeRefusalReason("word/bomb.xml", {1u << 30, packedBomb.size()}));
    }
    EXPECT_EQ(extractedMember(*inMemory, "word/document.xml").bytes, text);
    EXPECT_EQ(extractedMember(*inMemory, "word/missing.xml").code, -100);

    for (const std::string& refused : {std::string("PK not a package"), std::string(), bytes.substr(0, bytes.size() - 30)}) {
        bool opened = true;
        try {
            const std::unique_ptr<CUnzipper> cut = CUnzipper::overBytes(bytesOf(refused));
        } catch (const CFail&) {
            opened = false;
        }
        EXPECT_FALSE(opened) << refused.size();
    }
}

}  // namespace
