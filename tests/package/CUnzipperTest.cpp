#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "foundation/encoding/WideApiFlag.h"
#include "foundation/encoding/Utf8Codec.h"
#include "package/CUnzipper.h"
#include "package/ZipByteSource.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/PascalText.h"

namespace {

using testsupport::ZipBuilder;

constexpr const char* kDocument = "<w:document xmlns:w=\"urn:x\"><w:body/></w:document>";

using testsupport::pascal;

CUnzipper openPackage(const testsupport::TemporaryFolder& folder, const std::string& name) {
    return CUnzipper(pascal(name), pascal(folder.path()));
}

struct Extracted {
    std::int16_t code;
    std::string bytes;
    bool bufferNull;
};

Extracted extract(CUnzipper& zip, const char* member) {
    void* buffer = reinterpret_cast<void*>(1);
    std::int32_t size = -1;
    const std::int16_t code = zip.extractMember(member, &buffer, &size);
    Extracted out{code, buffer ? std::string(static_cast<const char*>(buffer), static_cast<std::size_t>(size)) : "",
                  buffer == nullptr};
    if (buffer) {
        EXPECT_EQ(memorySize(buffer), size);
    }
    freeMemory(buffer);
    return out;
}

// The member read through its stream in pieces of an odd size: the bytes handed out, and the code of the
// failure raised (0 for none).
Extracted stream(CUnzipper& zip, const char* member) {
    Extracted out{0, "", false};
    try {
        std::unique_ptr<PartByteStream> part = zip.openMemberStream(member);
        char piece[70001];
        while (const std::int32_t read = part->read(piece, sizeof piece)) out.bytes.append(piece, static_cast<std::size_t>(read));
    } catch (const CFail& failure) {
        out.code = failure.error;
    }
    return out;
}

class ZipReading : public ::testing::Test {
protected:
    void TearDown() override { useWideApi = 1; }
    testsupport::TemporaryFolder folder;
};

TEST_F(ZipReading, ReadsMembersOfAPackageBuiltHereOnBothPathForms) {
    // Larger than one read step, and of little redundancy, as a picture is.
    std::string big(3 << 20, '\0');
    std::uint32_t state = 12345;
    for (char& c : big) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    ZipBuilder zip(folder.file("doc.docx"));
    zip.add("word/document.xml", kDocument);
    zip.add("word/media/big.bin", big);
    ASSERT_TRUE(zip.close());
    for (std::int16_t wide : {1, 0}) {
        useWideApi = wide;
        CUnzipper package = openPackage(folder, "doc.docx");
        EXPECT_EQ(extract(package, "word/document.xml").bytes, kDocument);
        const Extracted large = extract(package, "word/media/big.bin");
        EXPECT_EQ(large.code, 0);
        EXPECT_TRUE(large.bytes == big);
        // Streamed, the large member is inflated ahead on a thread; the bytes are the same.
        const Extracted streamed = stream(package, "word/media/big.bin");
        EXPECT_EQ(streamed.code, 0);
        EXPECT_TRUE(streamed.bytes == big);
        EXPECT_EQ(stream(package, "word/document.xml").bytes, kDocument);
        // Members are read again and again from one open package.
        EXPECT_EQ(extract(package, "word/document.xml").code, 0);
    }
}

// Part names compare without regard to ASCII case; a missing part, an empty one and a null name fail with
// their codes and no block, whole or streamed.
TEST_F(ZipReading, MissingAndEmptyMembersFailWhileCaseIsIgnored) {
    ZipBuilder zip(folder.file("doc.docx"));
    zip.add("word/document.xml", kDocument);
    zip.add("word/empty.xml", "");
    ASSERT_TRUE(zip.close());
    CUnzipper package = openPackage(folder, "doc.docx");
    const std::pair<const char*, std::int16_t> cases[] = {
        {"word/missing.xml", -100}, {"Word/Document.xml", 0}, {"word/empty.xml", CUnzipper::kEmptyMember}};
    for (const auto& [member, code] : cases) {
        const Extracted out = extract(package, member);
        EXPECT_EQ(out.code, code) << member;
        EXPECT_EQ(out.bufferNull, code != 0) << member;
        EXPECT_EQ(out.bytes, code == 0 ? kDocument : "") << member;
        EXPECT_EQ(stream(package, member).code, code) << member;
    }
    EXPECT_EQ(extract(package, nullptr).code, 22);
    EXPECT_EQ(stream(package, nullptr).code, 22);
}

TEST_F(ZipReading, APackageThatIsMissingTruncatedOrNoZipRaisesTwelve) {
    ZipBuilder zip(folder.file("whole.docx"));
    zip.add("word/document.xml", std::string(5000, 'x'));
    ASSERT_TRUE(zip.close());
    const std::string whole = testsupport::readBytes(folder.file("whole.docx"));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("cut.docx"), whole.substr(0, whole.size() / 2)));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("text.docx"), "PK but not a zip at all"));
    for (const char* name : {"absent.docx", "cut.docx", "text.docx"}) {
        try {
            openPackage(folder, name);
            ADD_FAILURE() << name << " opened";
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, 12) << name;
            EXPECT_STREQ(failure.fileName, "BUnzip");
        }
    }
}

// Members whose stored sizes or checksums lie, as a damaged or hostile package has them.
TEST_F(ZipReading, DamagedAndHostileMembersFailWithTheirCodes) {
    const std::string text = "hello, package";
    const std::string zeros(20 << 20, '\0');
    const std::string zerosDeflated = testsupport::deflateRaw(zeros);
    ZipBuilder zip(folder.file("hostile.docx"));
    zip.addRaw("bad-crc.xml", Z_DEFLATED, testsupport::deflateRaw(text), text.size(), testsupport::crcOf(text) ^ 1);
    zip.addRaw("short.xml", 0, text, text.size() + 10, testsupport::crcOf(text));
    // Claims five gigabytes.
    zip.addRaw("claims-huge.bin", Z_DEFLATED, zerosDeflated, std::uint64_t{5} << 30, 0);
    // Claims a modest size, but more than 1032 times its compressed bytes, which no deflated data unpacks to.
    zip.addRaw("claims-ratio.bin", 0, std::string(100, 'z'), 1032 * 100 + 1, 0);
    // Packed as tightly as deflate packs (about 1028 to 1), and true: it is read.
    zip.addRaw("packed-tightly.bin", Z_DEFLATED, zerosDeflated, zeros.size(), testsupport::crcOf(zeros));
    // Claims a small size while its data inflates to twenty megabytes: only the claimed bytes are
    // inflated, and they do not match the checksum of the whole.
    zip.addRaw("inflates-big.bin", Z_DEFLATED, zerosDeflated, 4096, testsupport::crcOf(zeros));
    // Large enough to be inflated ahead on a thread: the checksum fails only at the end.
    std::string noise(2 << 20, '\0');
    std::uint32_t state = 777;
    for (char& c : noise) c = static_cast<char>((state = state * 1103515245u + 12345u) >> 24);
    zip.addRaw("bad-crc-big.bin", Z_DEFLATED, testsupport::deflateRaw(noise), noise.size(), testsupport::crcOf(noise) ^ 1);
    // Large enough for its checksum to be worked out on a thread while it is inflated, and true.
    zip.addRaw("noise-big.bin", Z_DEFLATED, testsupport::deflateRaw(noise), noise.size(), testsupport::crcOf(noise));
    ASSERT_TRUE(zip.close());
    CUnzipper package = openPackage(folder, "hostile.docx");
    const std::pair<const char*, std::int16_t> cases[] = {{"bad-crc.xml", -105},
                                                          {"short.xml", 22},
                                                          {"claims-huge.bin", CUnzipper::kRefusedForSize},
                                                          {"claims-ratio.bin", CUnzipper::kRefusedForSize},
                                                          {"packed-tightly.bin", 0},
                                                          {"inflates-big.bin", -105},
                                                          {"bad-crc-big.bin", -105},
                                                          {"noise-big.bin", 0}};
    for (const auto& [member, code] : cases) {
        const Extracted out = extract(package, member);
        EXPECT_EQ(out.code, code) << member;
        EXPECT_EQ(out.bufferNull, code != 0) << member;
        if (std::string_view(member) == "noise-big.bin") {
            EXPECT_EQ(out.bytes, noise);
        }
        // The stream raises the same code, where the whole read would have answered it.
        EXPECT_EQ(stream(package, member).code, code) << member;
    }
    // Nothing was unpacked beside the package.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

// A member whose data ends before its stated size is raised of kind cutShort, with words that name it and
// tell how far its data went, whether it is taken whole or streamed; the code stays the 22 it shares with
// a missing object, so only the kind and the words tell it apart.
TEST_F(ZipReading, AMemberCutShortIsRaisedAsCutShortWithItsNameAndSizes) {
    const std::string text(100, 't');
    ZipBuilder zip(folder.file("short.docx"));
    zip.addRaw("word/stored.xml", 0, text, 250, testsupport::crcOf(text));
    zip.addRaw("word/deflated.xml", Z_DEFLATED, testsupport::deflateRaw(text), 4000, testsupport::crcOf(text));
    ASSERT_TRUE(zip.close());
    CUnzipper package = openPackage(folder, "short.docx");
    const auto told = [](const char* member, const char* stated) {
        return utf8ToUtf16String(std::string("it is damaged: the part '") + member +
                                 "' of its package is cut short: its data ends after 100 of the " + stated +
                                 " bytes its package states for it");
    };
    const std::pair<const char*, const char*> cases[] = {{"word/stored.xml", "250"}, {"word/deflated.xml", "4000"}};
    for (const auto& [member, stated] : cases) {
        SCOPED_TRACE(member);
        const std::u16string words = told(member, stated);
        const auto expectCutShort = [&words](const CFail& failure) {
            EXPECT_EQ(failure.error, result::kNullObject);
            EXPECT_EQ(failure.kind, FailureKind::cutShort);
            ASSERT_NE(failure.reason, nullptr);
            EXPECT_EQ(*failure.reason, words);
        };
        void* block = reinterpret_cast<void*>(1);
        std::int32_t size = -1;
        try {
            package.takeMember(member, &block, &size);
            ADD_FAILURE() << "taken whole";
        } catch (const CFail& failure) {
            expectCutShort(failure);
        }
        EXPECT_EQ(block, nullptr);
        EXPECT_EQ(size, 0);
        try {
            std::unique_ptr<PartByteStream> part = package.openMemberStream(member);
            char piece[64];
            while (part->read(piece, sizeof piece) != 0) {
            }
            ADD_FAILURE() << "streamed to its end";
        } catch (const CFail& failure) {
            expectCutShort(failure);
        }
        EXPECT_EQ(extract(package, member).code, result::kNullObject) << "the answer as a code is unchanged";
    }
}

// A lookup that meets a damaged directory entry answers "damaged directory", never "no such member", and
// leaves every later lookup as it would have been: the intact members before the damage still read, a
// member missing before the damage is still told apart from one the damage may hide. A broken first
// entry damages every lookup.
TEST_F(ZipReading, EachLookupIsIndependentOfADamagedDirectoryEntryMetBefore) {
    const std::string path = folder.file("entries.docx");
    {
        ZipBuilder zip(path);
        zip.add("first.xml", "<a/>");
        zip.add("second.xml", "<b/>");
        zip.add("third.xml", "<c/>");
        ASSERT_TRUE(zip.close());
    }
    const std::string whole = testsupport::readBytes(path);
    const auto withBrokenEntry = [&whole](std::size_t entry) {
        std::string bytes = whole;
        std::size_t at = bytes.find("PK\x01\x02");
        for (std::size_t skip = 0; skip < entry; ++skip) at = bytes.find("PK\x01\x02", at + 1);
        bytes[at + 3] = 7;
        return bytes;
    };
    ASSERT_TRUE(testsupport::writeBytes(folder.file("third-broken.docx"), withBrokenEntry(2)));
    ASSERT_TRUE(testsupport::writeBytes(folder.file("first-broken.docx"), withBrokenEntry(0)));

    CUnzipper thirdBroken = openPackage(folder, "third-broken.docx");
    const std::pair<const char*, std::int16_t> lookups[] = {
        {"third.xml", CUnzipper::kDamagedDirectory}, {"first.xml", 0},  {"absent.xml", CUnzipper::kDamagedDirectory},
        {"second.xml", 0},                           {"first.xml", 0},
    };
    for (const auto& [member, code] : lookups) {
        EXPECT_EQ(extract(thirdBroken, member).code, code) << member;
        EXPECT_EQ(stream(thirdBroken, member).code, code) << member;
    }
    CUnzipper firstBroken = openPackage(folder, "first-broken.docx");
    for (const char* member : {"first.xml", "third.xml", "absent.xml"})
        EXPECT_EQ(extract(firstBroken, member).code, CUnzipper::kDamagedDirectory) << member;
}

// A package's bytes read at offsets: what there is and no more, up to the file's start and end, whatever
// the read window held before (the directory is read forwards, the end record searched from the end), and
// a file that cannot be opened refused with 12.
TEST_F(ZipReading, ByteSourceReadsAnswerTheFilesBytes) {
    std::string content(200 * 1024 + 77, '\0');
    for (std::size_t i = 0; i < content.size(); ++i) content[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    ASSERT_TRUE(testsupport::writeBytes(folder.file("long.bin"), content));
    ZipPackagePlace place;
    place.path = utf8ToUtf16String(folder.file("long.bin"));
    ZipByteSource source(place);
    ASSERT_EQ(source.size(), content.size());
    const auto readAt = [&](std::size_t at, std::size_t length) {
        std::string bytes(length, '\0');
        bytes.resize(source.readAt(at, bytes.data(), length));
        return bytes;
    };
    const std::size_t size = content.size();
    // Back from the end in steps of 1 KiB, each read 4 bytes longer than its step, past the 64 KiB the
    // window holds and on to the start of the file.
    for (std::size_t back = 1028; back < size + 1024; back += 1024) {
        const std::size_t at = back > size ? 0 : size - back;
        const std::size_t length = std::min<std::size_t>(1028, size - at);
        ASSERT_EQ(readAt(at, length), content.substr(at, length)) << "at " << at;
    }
    // Forwards again, across the window's ends, larger than it, and past the end of the file.
    const std::pair<std::size_t, std::size_t> forwards[] = {
        {0, 10}, {65530, 20}, {100000, 70000}, {size - 5, 5}, {size - 5, 100}, {size, 10},
    };
    for (const auto& [at, length] : forwards) {
        const std::size_t expected = at >= size ? 0 : std::min(length, size - at);
        EXPECT_EQ(readAt(at, length), content.substr(std::min(at, size), expected)) << "at " << at;
    }
    ZipPackagePlace missing;
    missing.path = u"/no/such/package.docx";
    const std::int16_t code = failureCode([&] { ZipByteSource none(missing); });
    EXPECT_EQ(code, 12);
}

}  // namespace
