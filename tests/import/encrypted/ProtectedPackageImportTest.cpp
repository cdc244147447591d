// Protected Office packages through the import engine: those protected with the built-in password are
// decrypted and read as the document or workbook they hold, those with a password of their own are
// refused naming their encryption, and damaged encryption is told as damage. The fixtures are made by
// scripts/make-encrypted-fixture.py (small workbooks and documents, checked with msoffcrypto-tool).
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/import/CImportEngine.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/language/UIStrings.h"
#include "foundation/text/TextFormat.h"
#include "import/encrypted/ProtectedPackage.h"
#include "package/compound/CPPSFile.h"
#include "package/compound/CPPSStream.h"
#include "package/encryption/EncryptionInfoReader.h"
#include "package/encryption/PackageKey.h"

#include <nettle/aes.h>
#include "resources/UIStringIds.h"
#include "tests/import/wordml/WordMLImportSupport.h"
#include "tests/package/CompoundFileBuilder.h"
#include "tests/package/ZipBuilder.h"
#include "tests/support/FileBytes.h"

namespace {

using wordmltest::fixture;

// Encrypted fixtures, and files derived from them, go through the import engine and are judged by
// the error code, the reason, the imported text and the temporary files left in the cache folder.
// For the damage cases a fixture is taken apart into its two streams, one is changed, left out or
// encrypted afresh, and a new compound file is built from them. importKeepingOutcome forgets the
// previous failure before it starts, so reason() speaks of the latest run. The last test uses
// ProtectedPackage directly, to look at the disk while the decrypted package is still open.
std::string encryptedFixture(const std::string& name) {
    return fixture("encrypted/" + name);
}

// The two streams of a protected package, to be changed and put together again.
struct ProtectedStreams {
    std::string info;
    // Starts with the size of the plain package as eight little-endian bytes; the ciphertext
    // follows.
    std::string package;
};

// With withInfo false the EncryptionInfo stream is absent from the file, which is a different case
// from an empty or shortened one.
std::string compoundFileOf(const ProtectedStreams& streams, bool withInfo = true) {
    testsupport::CompoundFileBuilder builder;
    std::vector<std::int32_t> children;
    if (withInfo) children.push_back(builder.addStream(u"EncryptionInfo", streams.info));
    children.push_back(builder.addStream(u"EncryptedPackage", streams.package));
    // Entry 0 is the root, whose children are known once the streams have been added; the layout
    // has to be made before the bytes are taken.
    builder.setChildren(0, children);
    builder.layOut();
    return builder.bytes();
}

class ProtectedPackageImportTest : public wordmltest::WordMLImportTest {
protected:
    // Imports the file as import() does, keeping the outcome the engine hands to the export side.
    std::int16_t importKeepingOutcome(const std::string& bytes, const std::string& name) {
        enginetest::writeBytes(folder.file(name), bytes);
        input = enginetest::specOf(enginetest::itemIn(folder, name));
        storageSpec = input;
        // The storage shares the input's folder and takes its name with ".storage" added, so
        // imports under the same name write to the same storage file.
        storageSpec.name = enginetest::pascal(name + ".storage");
        lastFailure.reset();
        try {
            ImportEngineSetup setup{window, &registry, &input, &storageSpec, task.get(), -1, nullptr, nullptr};
            // The engine is local to the try block and is destroyed on success and failure alike
            // before this method returns, so a caller counts temporary files after it has cleaned
            // up.
            CImportEngine engine(setup, importers.data());
            // Cleared so that the kind found by an earlier case in a loop cannot pass for this
            // one's.
            outcome = {};
            engine.run(outcome);
        } catch (const CFail& failure) {
            // The caught object ends with the handler, so a copy is kept for reason(). This path
            // leaves storage as it was before the call: read it only after a return of 0.
            lastFailure = std::make_unique<CFail>(failure);
            return failure.error;
        }
        const std::u16string storageName(storageSpec.name.view());
        storage = std::make_unique<CStorage>(storageName.c_str(), storageSpec.folder, storagemode::kRead);
        return 0;
    }

    ProtectedStreams streamsOf(const std::string& fixtureName) {
        // Each call overwrites the same source.cfb, but the streams are returned as copies, so the
        // results for two fixtures can be held side by side.
        enginetest::writeBytes(folder.file("source.cfb"), encryptedFixture(fixtureName));
        CPPSFile file(enginetest::pascal("source.cfb"), enginetest::pascal(folder.path()));
        return {streamBytes(file, "EncryptionInfo"), streamBytes(file, "EncryptedPackage")};
    }

    std::u16string reason() const {
        return lastFailure && lastFailure->reason ? *lastFailure->reason : u"";
    }

    // The program's numbered temporary files (the decrypted package, the streams copied out of the
    // compound file); the engine's storage file has a name of its own.
    std::size_t temporaryFiles() const {
        std::size_t count = 0;
        // rfind with position 0 can match at the start of the name only, which makes it a test for
        // the prefix.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(cache.path()))
            if (entry.path().filename().string().rfind("Vostrandimeko temporary file ", 0) == 0) ++count;
        return count;
    }

    ImportOutcome outcome{};

private:
    static std::string streamBytes(CPPSFile& file, const char* name) {
        CPPSStream stream(&file, file.rootIndex(), name, 0);
        std::uint64_t size = 0;
        // The size is needed first to make room for the bytes. These checks are EXPECTs because an
        // ASSERT cannot be used in a function that returns a value.
        EXPECT_EQ(stream.getFullSize(size), 0);
        std::string bytes(size, '\0');
        EXPECT_EQ(stream.read(bytes.data(), static_cast<std::int32_t>(size), kFromStart, 0), 0);
        return bytes;
    }
};

std::u16string kindName(std::uint16_t id) {
    // The result is read up to the first zero unit, so a name has room for 63 units and its
    // terminator.
    char16_t text[64];
    loadUniText(text, id);
    return text;
}

TEST_F(ProtectedPackageImportTest, TheBuiltInPasswordOpensWorkbooksAndDocumentsOfBothKinds) {
    const struct {
        const char* fixture;
        std::int16_t kind;
        std::u16string text;
    } cases[] = {
        {"velvet-standard.xlsx", documentkind::kSpreadsheet, u"Item\tAmount\rVelvet\t42\rSweatshop\t7.5\r"},
        {"velvet-agile.xlsx", documentkind::kSpreadsheet, u"Item\tAmount\rVelvet\t42\rSweatshop\t7.5\r"},
        {"velvet-standard-aes256.docx", documentkind::kWordProcessing, u"Opened without a password.\rThe second paragraph.\r"},
        {"velvet-agile-sha1.docx", documentkind::kWordProcessing, u"Opened without a password.\rThe second paragraph.\r"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.fixture);
        // Named without an extension: what the package holds decides, not the name.
        ASSERT_EQ(importKeepingOutcome(encryptedFixture(item.fixture), "Protected"), 0) << std::string(reason().begin(), reason().end());
        EXPECT_EQ(outcome.kindCode, item.kind) << "written as the kind of document it holds";
        EXPECT_EQ(mainText(), item.text);
        // The next case writes Protected.storage again, so the reader of this one is closed first.
        storage.reset();
        EXPECT_EQ(temporaryFiles(), 0u) << "the decrypted package is deleted with the import";
    }
}

TEST_F(ProtectedPackageImportTest, APasswordOfItsOwnIsToldWithItsKindOfEncryption) {
    // The names have extensions here, unlike in the test above: the content stays locked, and the
    // workbook message is expected for the .xlsx file, the document message for the .docx one.
    const struct {
        const char* fixture;
        const char* name;
        std::uint16_t message;
        std::uint16_t kind;
    } cases[] = {
        {"password-standard.xlsx", "Book.xlsx", uistring::kProtectedWorkbookMessage, uistring::kStandardEncryptionName},
        {"password-agile.docx", "Letter.docx", uistring::kProtectedDocumentMessage, uistring::kAgileEncryptionName},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.fixture);
        EXPECT_EQ(importKeepingOutcome(encryptedFixture(item.fixture), item.name), result::kErrCancelled)
            << "the code that ends the file alone, without a second message";
        const std::u16string kind = kindName(item.kind);
        // The expected text is built from the same resource the program uses, so rewording it does
        // not break this check; the phrase looked for below is fixed in the test.
        EXPECT_EQ(reason(), formatUniResourceToString(item.message, kind.c_str()));
        EXPECT_NE(reason().find(u"does not ask for passwords"), std::u16string::npos);
        EXPECT_EQ(temporaryFiles(), 0u);
    }
}

// A standard-encryption package stream holding these bytes, encrypted under the built-in password with
// the description `info` gives: a test of what the decrypted package holds.
std::string standardPackageHolding(const std::string& info, std::string plain) {
    const auto header = readEncryptionInfo({reinterpret_cast<const std::uint8_t*>(info.data()), info.size()});
    const auto key = packageKeyFor(header, kBuiltInPassword);
    EXPECT_TRUE(key.has_value());
    // aes128_set_encrypt_key reads exactly 16 bytes, so a description that yields a key of another
    // length cannot be used here; the empty result comes with a recorded failure only when there
    // is no key at all.
    if (!key || key->size() != AES128_KEY_SIZE) return {};
    // Taken before the padding, since the stream states the true length and the reader needs it to
    // drop the padding again.
    const std::uint64_t size = plain.size();
    // AES works on whole 16-byte blocks, so the length is rounded up: 5000 bytes become 5015 / 16
    // = 313 blocks, or 5008 bytes.
    plain.resize((plain.size() + 15) / 16 * 16, '\0');
    aes128_ctx context;
    aes128_set_encrypt_key(&context, key->data());
    // The blocks are encrypted in place and independently of one another, with no chaining and no
    // initialisation vector.
    aes128_encrypt(&context, plain.size(), reinterpret_cast<std::uint8_t*>(plain.data()),
                   reinterpret_cast<const std::uint8_t*>(plain.data()));
    std::string stream(8, '\0');
    // Lowest byte first: a size of 5000, or 0x1388, is written as 88 13 and six zero bytes.
    for (int i = 0; i < 8; ++i) stream[i] = static_cast<char>(size >> (8 * i));
    return stream + plain;
}

// Works on its own copy, so the caller's stream stays whole for the next case. The value
// 0x00010005 in four bytes becomes 05 00 01 00, which is read as version 5.1. Offset plus width
// must lie within the string.
std::string withLittleEndian(std::string bytes, std::size_t offset, std::uint64_t value, int width) {
    for (int i = 0; i < width; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
    return bytes;
}

// Only the first match is changed. A missing one is recorded as a failure, since the case would
// otherwise run on undamaged text.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

TEST_F(ProtectedPackageImportTest, DamagedEncryptionIsToldAsDamage) {
    const ProtectedStreams standard = streamsOf("velvet-standard.xlsx");
    const ProtectedStreams agile = streamsOf("velvet-agile.xlsx");
    std::string lastByteFlipped = agile.package;
    // One flipped bit leaves the length and the stated size as they were, so the damage shows in
    // the integrity check alone.
    lastByteFlipped.back() = static_cast<char>(lastByteFlipped.back() ^ 1);
    const std::uint64_t tooLarge = standard.package.size();  // 8 bytes of size take room of their own
    {
        testsupport::ZipBuilder zip(folder.file("slides.zip"));
        zip.add("[Content_Types].xml", "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>");
        zip.add("ppt/presentation.xml", "<p:presentation xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"/>");
        // The archive has to be closed before its bytes are read back below.
        ASSERT_TRUE(zip.close());
    }
    const std::string presentation = testsupport::readBytes(folder.file("slides.zip"));

    // The all-ones size shows why a stated size must be compared with the stream before it is
    // rounded up to blocks: adding 15 to it wraps round to 14, which would seem to fit. The last
    // two cases are encrypted correctly, so their errors arise from the content after decryption.
    const struct {
        const char* title;
        std::string file;
        std::uint16_t text;
        // Formatted into the text, so the reason has to name the very value that was damaged;
        // empty where no value is expected.
        std::string detail;
    } cases[] = {
        {"no EncryptionInfo", compoundFileOf(standard, false), uistring::kEncryptionInfoCutShort, ""},
        {"an EncryptionInfo of two bytes", compoundFileOf({standard.info.substr(0, 2), standard.package}),
         uistring::kEncryptionInfoCutShort, ""},
        {"a standard header cut short", compoundFileOf({standard.info.substr(0, 60), standard.package}),
         uistring::kEncryptionInfoCutShort, ""},
        {"an agile description cut short", compoundFileOf({agile.info.substr(0, agile.info.size() / 2), agile.package}),
         uistring::kEncryptionDescriptionUnread, "encryption"},
        {"version 5.1", compoundFileOf({withLittleEndian(standard.info, 0, 0x00010005, 4), standard.package}),
         uistring::kEncryptionUnknownVersion, "5.1"},
        {"a 100-bit standard key", compoundFileOf({withLittleEndian(standard.info, 12 + 16, 100, 4), standard.package}),
         uistring::kEncryptionUnusableCipher, "cipher 0x660E, 100-bit key"},
        // Key sizes are told as the file states them, whole bytes or not.
        {"an agile key of 100 bits",
         compoundFileOf({replaced(agile.info, "keyBits=\"256\"", "keyBits=\"100\""), agile.package}),
         uistring::kEncryptionUnusableCipher, "AES, 100-bit key, 16-byte blocks, SHA512 of 64 bytes"},
        {"an agile key of 129 bits",
         compoundFileOf({replaced(agile.info, "keyBits=\"256\"", "keyBits=\"129\""), agile.package}),
         uistring::kEncryptionUnusableCipher, "AES, 129-bit key, 16-byte blocks, SHA512 of 64 bytes"},
        // Told by its size, not as agile XML that does not parse.
        {"a standard description of more than 1 MiB",
         compoundFileOf({standard.info + std::string(1 << 20, '\0'), standard.package}),
         uistring::kEncryptionInfoTooLarge, std::to_string(standard.info.size() + (1 << 20))},
        {"an agile hash size that is not the hash's",
         compoundFileOf({replaced(agile.info, "hashSize=\"64\"", "hashSize=\"20\""), agile.package}),
         uistring::kEncryptionUnusableCipher, "AES, 256-bit key, 16-byte blocks, SHA512 of 20 bytes"},
        {"an agile cipher of another name",
         compoundFileOf({replaced(agile.info, "cipherAlgorithm=\"AES\"", "cipherAlgorithm=\"RC4\""), agile.package}),
         uistring::kEncryptionUnusableCipher, "RC4, ChainingModeCBC, SHA512"},
        {"a stated size past the stream",
         compoundFileOf({standard.info, withLittleEndian(standard.package, 0, tooLarge, 8)}),
         uistring::kEncryptedSizePastStream, std::to_string(tooLarge)},
        {"a stated size that would wrap when rounded",
         compoundFileOf({standard.info, withLittleEndian(standard.package, 0, ~std::uint64_t{0}, 8)}),
         uistring::kEncryptedSizePastStream, std::to_string(~std::uint64_t{0})},
        {"a package stream shorter than its size", compoundFileOf({standard.info, standard.package.substr(0, 5)}),
         uistring::kEncryptedPackageCutShort, ""},
        {"an agile package that fails its integrity check", compoundFileOf({agile.info, lastByteFlipped}),
         uistring::kEncryptionIntegrityFailed, ""},
        // What the package's importers tell of a package they cannot read stands.
        {"a decrypted package that is no zip",
         compoundFileOf({standard.info, standardPackageHolding(standard.info, std::string(5000, 'z'))}),
         uistring::kDamagedPackageReason, ""},
        {"a decrypted presentation",
         compoundFileOf({standard.info, standardPackageHolding(standard.info, presentation)}),
         uistring::kEncryptedNoDocumentInside, ""},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.title);
        // Damage gives another code than a password does: kErrInaccessible here, kErrCancelled in
        // the password test.
        EXPECT_EQ(importKeepingOutcome(item.file, "Damaged.xlsx"), result::kErrInaccessible);
        EXPECT_EQ(reason(), formatUniResourceToString(item.text, item.detail.c_str()));
        EXPECT_EQ(temporaryFiles(), 0u) << "no decrypted file is left behind";
    }
}

// A directory is listed in no particular order; a set makes two listings comparable.
std::set<std::string> filesBelow(const std::string& folder) {
    std::set<std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files.insert(entry.path().string());
    return files;
}


// The decrypted package is the document in the clear: while the importers read it, no name in any folder
// reaches it, so that nothing of it stays on disk however the program ends (a SIGKILL included).
TEST_F(ProtectedPackageImportTest, TheDecryptedPackageIsAFileThatNoNameReaches) {
    enginetest::writeBytes(folder.file("protected.cfb"), encryptedFixture("velvet-agile-sha1.docx"));
    CPPSFile compoundFile(enginetest::pascal("protected.cfb"), enginetest::pascal(folder.path()));
    // Taken after the compound file is opened, so that what differs later can come only from the
    // protected package.
    const std::set<std::string> before = filesBelow(cache.path());
    ProtectedPackage package(compoundFile);
    ASSERT_TRUE(package.opensWithoutPassword());
    // The result is a reference, and package stays alive to the end of the test while the file is
    // read through it.
    const CFile& plain = package.decrypt(compoundFile);

    // Compared while the decrypted package is in use, not after it is gone: equal sets mean that
    // decrypting added no file name to the cache folder.
    EXPECT_EQ(filesBelow(cache.path()), before);
    const std::u16string folderPath(plain.getFolder().view());
    const std::u16string name(plain.getName().view());
    // Folder and name are joined as they stand, so the folder has to bring its own closing
    // separator. Copying UTF-16 units into bytes keeps the path intact for ASCII only.
    std::ifstream opened(std::string(folderPath.begin(), folderPath.end()) + std::string(name.begin(), name.end()),
                         std::ios::binary);
    // Zeroed so that a file that cannot be opened compares as two zero bytes and fails against
    // "PK", the first two bytes of a zip archive.
    char start[2] = {};
    opened.read(start, 2);
    EXPECT_EQ(std::string(start, 2), "PK") << "the importers reach the decrypted package by its path";
}

}  // namespace
