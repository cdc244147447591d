// The package variants real writers produce, each written field by field: what the reader does with the
// part asked for, read whole and as a stream alike, and the reason a refused part is told with.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/encoding/Utf8Codec.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/PascalWString.h"
#include "package/CRelationshipsTable.h"
#include "package/CUnzipper.h"
#include "package/DamagedPart.h"
#include "package/PartState.h"
#include "tests/package/MemberReads.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/PascalText.h"

namespace {

using testsupport::deflatedEntry;
using testsupport::extractedMember;
using testsupport::MemberRead;
using testsupport::streamedMember;
using testsupport::storedEntry;
using testsupport::ZipArchiveFields;
using testsupport::ZipEntryFields;

// The non-empty text most entries hold. It must stay non-empty, since an empty part is refused
// with CUnzipper::kEmptyMember instead of being read.
constexpr const char* kText = "<w:document xmlns:w=\"urn:x\"><w:body/></w:document>";

using testsupport::pascal;

// The entry is taken by value, so one stored or deflated entry can serve several variants and each
// call marks only its own copy.
ZipEntryFields withZip64(ZipEntryFields entry, bool local, bool directory) {
    entry.zip64InLocalHeader = local;
    entry.zip64InDirectory = directory;
    return entry;
}

// The entry is built as a stored one and only then given its method and flags, so the bytes are no
// valid stream of the method they claim. A refusal therefore has to come from the header fields,
// before any unpacking is tried.
ZipEntryFields packedWith(std::uint16_t method, std::uint16_t flags = 0) {
    ZipEntryFields entry = storedEntry("word/document.xml", "packed bytes the reader never unpacks");
    entry.method = method;
    entry.flags = flags;
    return entry;
}

// Only the stated checksum changes, the packed bytes stay intact. The data still inflates, so with
// 0x1234 it is the comparison of checksums alone that can give -105.
ZipEntryFields withCrc(ZipEntryFields entry, std::uint32_t crc) {
    entry.crc = crc;
    return entry;
}

// The rows below are filled by position, so the order of these fields matters. The last one has
// two meanings, chosen by the code: bytes when the code is 0, a reason when the part counts as
// damaged.
struct Variant {
    const char* title;
    std::vector<ZipEntryFields> entries;
    ZipArchiveFields archive;
    std::string part;       // asked for as a relationship's target resolves
    std::int16_t code;      // 0: read, with the bytes below
    std::string expected;   // the bytes read, or the reason a refusal is told with
};

class ZipVariants : public ::testing::Test {
protected:
    // Writes the variant to a file, reads the part whole and streamed through one CUnzipper, and
    // expects the same code from both. For a damaged part it then opens the package again through
    // CRelationshipsTable, because the reason is made from what that table's own read met.
    void expect(const Variant& variant) {
        SCOPED_TRACE(variant.title);
        // Counting up first gives each package of a test its own file name, starting at
        // variant1.docx, so no variant reads what an earlier one left.
        const std::string name = "variant" + std::to_string(++written) + ".docx";
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::zipBytes(variant.entries, variant.archive)));
        CUnzipper zip(pascal(name), pascal(folder.path()));
        const char* part = variant.part.c_str();
        // A braced list is evaluated from left to right and in full, so the whole read and then
        // the streamed one are both done before the first outcome is checked.
        for (const MemberRead& outcome : {extractedMember(zip, part), streamedMember(zip, part, 4096)}) {
            EXPECT_EQ(outcome.code, variant.code);
            // With any other code the expected text is a reason, not bytes, and must not be
            // compared here.
            if (variant.code == 0) {
                EXPECT_EQ(outcome.bytes, variant.expected);
            }
        }
        // Parts that were read, and refusals of another state, end here: their rows carry no
        // reason to compare.
        if (partStateOf(variant.code) != PartState::damaged) return;
        CRelationshipsTable package;
        // Both names need variables of their own, since openPackage takes their addresses.
        const PascalWString packageName = pascal(name), where = pascal(folder.path());
        package.openPackage(&packageName, &where, "word", 0);
        // Told as the package's own read of the part found it.
        void* bytes = nullptr;
        std::int32_t size = 0;
        // This read has to come before damagedPartReason, which is asked about the same package,
        // code and part.
        EXPECT_EQ(package.readPart(part, &bytes, &size), variant.code);
        // A refused part hands out no buffer, so there is nothing to free.
        EXPECT_EQ(bytes, nullptr);
        EXPECT_EQ(utf16ToUtf8String(damagedPartReason(package, variant.code, variant.part)), variant.expected);
    }

    testsupport::TemporaryFolder folder;
    // GoogleTest builds a new fixture for each test, so the count starts again at 0 together with
    // a new folder.
    int written = 0;
};

// The archive fields in the rows are, in order, the leading bytes, whether the offsets count them,
// and whether zip64 end records are written. With the stub of 3000 bytes the first entry stands at
// 3000 in the file; its directory offset says 0 when not adjusted and 3000 when adjusted, and both
// must lead to the same bytes.
TEST_F(ZipVariants, Zip64FieldsAndLeadingBytesAreReadWhereverTheyStand) {
    const std::string stub(3000, 'S');
    const ZipEntryFields stored = storedEntry("word/document.xml", kText);
    const ZipEntryFields deflated = deflatedEntry("word/document.xml", kText);
    const Variant variants[] = {
        {"a plain package", {stored}, {}, "word/document.xml", 0, kText},
        {"zip64 sizes in the local header", {withZip64(stored, true, false)}, {}, "word/document.xml", 0, kText},
        {"zip64 sizes in both", {withZip64(stored, true, true)}, {}, "word/document.xml", 0, kText},
        {"zip64 sizes in both, deflated", {withZip64(deflated, true, true)}, {}, "word/document.xml", 0, kText},
        {"zip64 end records", {withZip64(stored, true, true)}, {"", false, true}, "word/document.xml", 0, kText},
        // The zip library never checks the data of such an entry itself.
        {"zip64 sizes in the directory, data not matching its checksum",
         {withZip64(withCrc(deflated, 0x1234), true, true)}, {}, "word/document.xml", -105,
         "it is damaged: the part 'word/document.xml' of its package cannot be unpacked or does not match its "
         "checksum"},
        {"bytes before the archive", {stored}, {stub, false, false}, "word/document.xml", 0, kText},
        {"bytes before the archive, offsets adjusted", {stored}, {stub, true, false}, "word/document.xml", 0, kText},
        {"bytes before an archive with zip64 fields", {withZip64(deflated, true, true)}, {stub, false, false},
         "word/document.xml", 0, kText},
    };
    for (const Variant& variant : variants) expect(variant);
}

// Names are matched after their escapes are decoded: %c3%a9 becomes the two bytes C3 A9, %2B
// becomes a plus sign, and %2541 becomes %41, which is not decoded again to A. The literal with
// the accented letter is split in two because the a, d and e of "ader" are hex digits and would
// otherwise be taken into the \xA9 escape.
TEST_F(ZipVariants, APartIsFoundUnderItsEscapedNameAndInAnyAsciiCase) {
    const Variant variants[] = {
        {"an escaped space", {storedEntry("word/my%20document.xml", kText)}, {}, "word/my document.xml", 0, kText},
        {"escapes of any case", {storedEntry("word/h%c3%a9ader%2B1.xml", kText)}, {}, "word/h\xC3\xA9" "ader+1.xml",
         0, kText},
        {"a name stored in capitals", {storedEntry("WORD/Document.XML", kText)}, {}, "word/document.xml", 0, kText},
        {"a target in capitals", {storedEntry("word/document.xml", kText)}, {}, "Word/DOCUMENT.xml", 0, kText},
        // Only ASCII letters are folded: an accented letter in another case is another name.
        {"a non-ASCII letter in another case", {storedEntry("word/\xC3\x89t\xC3\xA9.xml", kText)}, {},
         "word/\xC3\xA9t\xC3\xA9.xml", -100, ""},
        // A malformed escape is no escape: the name stands as it is stored.
        {"a malformed escape", {storedEntry("word/100%.xml", kText)}, {}, "word/100%.xml", 0, kText},
        // A part name is decoded once: an escaped '%' stays a '%'.
        {"an escaped percent sign", {storedEntry("word/a%2541.xml", kText)}, {}, "word/a%41.xml", 0, kText},
        {"no such part", {storedEntry("word/document.xml", kText)}, {}, "word/other.xml", -100, ""},
    };
    for (const Variant& variant : variants) expect(variant);
}

// Encryption is told ahead of the method: flags 0x0001 and 0x0041 both have the lowest bit set,
// which refuses a part even with method 8, deflate, which the reader does unpack. Method 99 is
// told as encryption too, not as an unknown method with its number.
TEST_F(ZipVariants, APartTheProgramCannotUnpackIsToldWithItsRealReason) {
    const std::string part = "'word/document.xml' of its package";
    // Serves only the methods told by name. A method without a name is told by its number in
    // another wording, so that row writes its reason out.
    const auto packedText = [&part](const std::string& method) {
        return "it cannot be read: the part " + part + " is packed with " + method +
               ", a compression this program does not unpack";
    };
    const Variant variants[] = {
        {"bzip2", {packedWith(12)}, {}, "word/document.xml", CUnzipper::kUnreadableMethod, packedText("bzip2")},
        {"LZMA", {packedWith(14)}, {}, "word/document.xml", CUnzipper::kUnreadableMethod, packedText("LZMA")},
        {"Deflate64", {packedWith(9)}, {}, "word/document.xml", CUnzipper::kUnreadableMethod, packedText("Deflate64")},
        {"a method the zip format does not name", {packedWith(77)}, {}, "word/document.xml",
         CUnzipper::kUnreadableMethod,
         "it cannot be read: the part " + part +
             " is packed with the compression method 77, which this program does not unpack"},
        {"the old password encryption", {packedWith(8, 0x0001)}, {}, "word/document.xml", CUnzipper::kEncrypted,
         "it cannot be read: the part " + part + " is encrypted"},
        {"the strong encryption", {packedWith(8, 0x0041)}, {}, "word/document.xml", CUnzipper::kEncrypted,
         "it cannot be read: the part " + part + " is encrypted"},
        {"AES encryption", {packedWith(99)}, {}, "word/document.xml", CUnzipper::kEncrypted,
         "it cannot be read: the part " + part + " is encrypted"},
        {"an empty part", {storedEntry("word/document.xml", "")}, {}, "word/document.xml", CUnzipper::kEmptyMember,
         "it is damaged: the part " + part + " is empty"},
        {"an empty part, deflated", {deflatedEntry("word/document.xml", "")}, {}, "word/document.xml",
         CUnzipper::kEmptyMember, "it is damaged: the part " + part + " is empty"},
    };
    for (const Variant& variant : variants) expect(variant);
}

// Any name a zip entry can hold is read, and a refusal tells the whole name.
TEST_F(ZipVariants, PartsOfLongNamesAreReadAndToldWholly) {
    std::vector<Variant> variants;
    // The lengths count the five characters of "word/", so 255 means 250 times the letter n. 65535
    // is the longest name the 16-bit length field of a zip entry can state.
    for (const std::size_t length : {255u, 256u, 1100u, 2040u, 2050u, 65535u}) {
        const std::string name = "word/" + std::string(length - 5, 'n');
        variants.push_back({"a long name", {storedEntry(name, kText)}, {}, name, 0, kText});
        // The whole name is part of the expected reason, so a name cut short anywhere on its way
        // into the message fails the comparison.
        variants.push_back({"a long name, empty", {storedEntry(name, "")}, {}, name, CUnzipper::kEmptyMember,
                            "it is damaged: the part '" + name + "' of its package is empty"});
    }
    for (const Variant& variant : variants) expect(variant);
}

// Two entries that hold one part: the first is read, and the part is told among the shared ones, once.
TEST_F(ZipVariants, APartTwoEntriesHoldIsReadFromTheFirstAndToldShared) {
    // The shared list holds names decoded, in the letter case of the first entry:
    // "word/my%20document.xml" is told as "word/my document.xml", and a part held three times is
    // still told once. Every case needs a "word/document.xml", in some letter case, whose first
    // entry holds "first", because the loop asks for that part.
    const struct {
        const char* title;
        std::vector<ZipEntryFields> entries;
        std::vector<std::string> shared;
    } cases[] = {
        {"one name twice",
         {storedEntry("word/document.xml", "first"), storedEntry("word/document.xml", "second")},
         {"word/document.xml"}},
        {"in another case",
         {storedEntry("word/Document.xml", "first"), storedEntry("WORD/document.xml", "second")},
         {"word/Document.xml"}},
        {"escaped and not",
         {storedEntry("word/my%20document.xml", "first"), storedEntry("word/my document.xml", "second"),
          storedEntry("word/document.xml", "first"), storedEntry("word/MY%20document.xml", "third")},
         {"word/my document.xml"}},
        {"three copies and another pair",
         {storedEntry("word/document.xml", "first"), storedEntry("a.xml", "a"), storedEntry("word/document.xml", "2"),
          storedEntry("A.xml", "b"), storedEntry("word/document.xml", "3")},
         {"word/document.xml", "a.xml"}},
        {"no part held twice", {storedEntry("word/document.xml", "first"), storedEntry("word/other.xml", "o")}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        expect({c.title, c.entries, {}, "word/document.xml", 0, "first"});
        // The call above has already raised the count, so the first case leaves variant1.docx and
        // shared1.docx side by side.
        const std::string name = "shared" + std::to_string(written) + ".docx";
        ASSERT_TRUE(testsupport::writeBytes(folder.file(name), testsupport::zipBytes(c.entries)));
        // A new reader that has looked up no member yet, so the shared parts are told without any
        // read before them.
        CUnzipper zip(pascal(name), pascal(folder.path()));
        EXPECT_EQ(zip.sharedParts(), c.shared);
    }
}

}  // namespace

// A relationship whose target names a part of a long name reaches it, never dropped for its length.
TEST(ZipVariantTargets, ARelationshipToAPartOfALongNameReadsIt) {
    testsupport::TemporaryFolder folder;
    // The lengths are those of the full part name; the target itself is five characters shorter,
    // because it is relative to the word folder.
    for (const std::size_t length : {2040u, 2049u, 2050u, 65535u}) {
        const std::string target = std::string(length - 5, 'n');
        const std::string relationships =
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"t\" Target=\"" + target + "\"/></Relationships>";
        ASSERT_TRUE(testsupport::writeBytes(
            folder.file("long.docx"),
            testsupport::zipBytes({deflatedEntry("word/_rels/document.xml.rels", relationships),
                                   storedEntry("word/" + target, kText)})));
        // Made anew in each pass, so the table of one pass is gone before long.docx is written
        // again. The package must be opened before its relationships are loaded, and those loaded
        // before rId1 can be resolved.
        CRelationshipsTable package;
        const PascalWString name = pascal("long.docx"), where = pascal(folder.path());
        package.openPackage(&name, &where, "word", 0);
        package.loadRelationships("document.xml", 1);
        std::int16_t mode = 0;
        const char* resolved = nullptr;
        void* buffer = nullptr;
        std::int32_t size = 0;
        EXPECT_EQ(package.readTargetPart("rId1", &mode, &resolved, &buffer, &size), 1) << length;
        // A missing buffer is compared as an empty string, so a failed read is reported with its
        // length instead of reading through null.
        EXPECT_EQ(buffer != nullptr ? std::string(static_cast<const char*>(buffer), size) : "", kText) << length;
        // The buffer belongs to the caller once it is handed out.
        freeMemory(buffer);
    }
}
