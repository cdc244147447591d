// Detection over synthesized files and folders: the importers' signatures, their identify answers (from
// scripts), the choice among several, the reason of a refusal, and what detection leaves behind.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <memory>

#include "engine/translators/CTranslator.h"
#include "engine/translators/DetectionFlag.h"
#include "engine/translators/DetectionItem.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/memory/Memory.h"
#include "platform/process/AllocationFailure.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/IdentifyAnswers.h"
#include "tests/support/ScriptedImporter.h"

using testsupport::ImporterScript;

namespace enginetest {
namespace {

// Runs the real registry over importers that answer from scripts. Each importer's descriptor is
// the genuine one, so signatures and folder flags decide as in the program, while the identify
// answers are set by the test and the calls are recorded.
class TranslatorDetectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 0; i < importer::kCount; ++i) {
            // Refusal is the starting answer to both identify requests, so a test names just the
            // importers that are to accept, and any other acceptance would show as a wrong index.
            scripts[i].always(request::kSelIdentifyFull, kRefuse);
            scripts[i].always(request::kSelIdentifyQuick, kRefuse);
            bindings[i] = std::make_unique<testsupport::ImporterScriptBinding>(&importerDescriptors[i], scripts[i]);
        }
        // Carries the leading bytes of a zip but no end record, so it is recognised by its start
        // alone.
        writeBytes(folder.file("zip.docx"), std::string("PK\x03\x04", 4) + "rest of a package");
        writeBytes(folder.file("compound.doc"), std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "sectors");
        writeBytes(folder.file("empty"), "");
        writeBytes(folder.file("one"), "P");
        // The first three of the eight bytes of the compound signature: right as far as they go,
        // yet too short to match.
        writeBytes(folder.file("three"), "\xD0\xCF\x11");
        std::filesystem::create_directories(folder.file("unpacked/word"));
    }

    // Changes the full identify answer and leaves the quick one refusing, so an importer set up
    // this way takes files but not folders.
    void acceptFull(int index) { scripts[index].always(request::kSelIdentifyFull, kAccept); }
    // Returns the index of the chosen importer and lets a CFail through when there is none. By
    // default no importer is preferred and all is 1, which asks every candidate; with 0 the walk
    // ends at the first acceptance.
    std::int32_t detect(const std::string& name, std::int32_t preferred = -1, std::int16_t all = 1,
                        char16_t** reason = nullptr) {
        const Item item = itemIn(folder, name);
        return registry.detect(preferred, all, item.name, item.folder, reason);
    }
    // Gives the code of the failure, or 0 when detection chose an importer, so comparing with a
    // result code also checks that it failed at all.
    std::int16_t detectFailure(const std::string& name, char16_t** reason = nullptr) {
        try {
            detect(name, -1, 1, reason);
        } catch (const CFail& failure) {
            return failure.error;
        }
        return 0;
    }
    // Counts the recorded calls of one request code, which tells an importer that was asked and
    // refused from one that was not asked.
    std::size_t callsOf(int index, std::int16_t selector) const {
        std::size_t count = 0;
        for (const auto& call : scripts[index].calls) count += call.selector == selector ? 1 : 0;
        return count;
    }

    testsupport::TemporaryFolder folder;
    // Declared before the bindings, which are made from these scripts: members are destroyed in
    // reverse order, so the bindings go first.
    ImporterScript scripts[importer::kCount];
    std::unique_ptr<testsupport::ImporterScriptBinding> bindings[importer::kCount];
    // The registry is built on a pointer into this array, so the table must be declared before it
    // and outlive it.
    std::array<TranslatorEntry, importer::kCount + 1> table = importerTable(testsupport::makeScriptedImporter);
    CTranslator registry{table.data(), TranslatorDirection::importers};
};

TEST_F(TranslatorDetectionTest, ZipTakenByTheImporterThatIdentifiesIt) {
    acceptFull(importer::kWord2007);
    // Word2007 stands before Excel2007 in the table and both have the zip signature, so with all
    // set to 0 Excel2007 is not reached.
    EXPECT_EQ(detect("zip.docx", -1, 0), importer::kWord2007);
    EXPECT_EQ(callsOf(importer::kExcel2007, request::kSelIdentifyFull), 0u) << "the first acceptance ends the walk";
    EXPECT_EQ(detect("zip.docx", -1, 1), importer::kWord2007);
    // The count rises from 0 to 1 because this second run asks the remaining importers too,
    // although one had already accepted.
    EXPECT_EQ(callsOf(importer::kExcel2007, request::kSelIdentifyFull), 1u);
    EXPECT_EQ(callsOf(importer::kEncryptedDocument, request::kSelIdentifyFull), 0u) << "its signature failed";
    // The matched marks belong to the latest detection: accepting sets 1, and being asked but
    // refusing leaves 0.
    EXPECT_EQ(importerDescriptors[importer::kWord2007].matched, 1);
    EXPECT_EQ(importerDescriptors[importer::kExcel2007].matched, 0);
    // The flag as the importer saw it during the call. It must be set while an importer identifies
    // and cleared again when detection returns.
    EXPECT_EQ(scripts[importer::kWord2007].calls.back().detectionActive, 1);
    EXPECT_EQ(detectionActive, 0);
}

TEST_F(TranslatorDetectionTest, CompoundFileTakenByTheEncryptedDocumentImporter) {
    acceptFull(importer::kEncryptedDocument);
    // The compound signature belongs to one importer, so the two zip importers are ruled out by
    // the file's bytes and not asked.
    EXPECT_EQ(detect("compound.doc"), importer::kEncryptedDocument);
    EXPECT_EQ(callsOf(importer::kWord2007, request::kSelIdentifyFull), 0u);
}

TEST_F(TranslatorDetectionTest, ShortFilesFailEverySignature) {
    // Every importer would take any file its signature lets through.
    for (int i = 0; i < importer::kCount; ++i) scripts[i].always(request::kSelIdentifyFull, kAccept);
    // These three have no signature, so any file reaches them; if they accepted, detection would
    // succeed and hide what the signature test did.
    for (int i : {importer::kAppleWorks5, importer::kAppleWorks6, importer::kWord2003})
        scripts[i].always(request::kSelIdentifyFull, kRefuse);
    for (const char* name : {"empty", "one", "three"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(detectFailure(name), result::kErrUnknownFormat);
        for (int i : {importer::kEncryptedDocument, importer::kWord2007, importer::kExcel2007})
            EXPECT_EQ(callsOf(i, request::kSelIdentifyFull), 0u) << i;
    }
}

// An end record of an archive whose central directory has the size and offset given, with a comment
// whose length is given and whose bytes follow.
std::string zipEndRecord(std::uint32_t directorySize, std::uint32_t directoryOffset, std::uint16_t commentLength,
                         const std::string& comment) {
    // Builds the 22 fixed bytes: 4 of signature, 6 zeros, 2 for the entry count, 4 each for
    // directory size and offset, 2 for the comment length. Nothing is checked against anything
    // else, so a case can state sizes that do not fit its file.
    std::string record("PK\x05\x06", 4);
    record.append(6, '\0');
    // The braces make a string of two characters, zero included; a plain literal would end at the
    // zero and leave the record a byte short.
    record += std::string{'\x01', '\0'};  // one entry
    // Lowest byte first, as zip files store numbers: 46 becomes 2E 00 00 00.
    for (const std::uint32_t value : {directorySize, directoryOffset})
        for (int shift = 0; shift < 32; shift += 8) record += static_cast<char>((value >> shift) & 0xFF);
    record += static_cast<char>(commentLength & 0xFF);
    record += static_cast<char>(commentLength >> 8);
    return record + comment;
}

TEST_F(TranslatorDetectionTest, ZipBehindLeadingBytesIsFoundByItsEndRecord) {
    acceptFull(importer::kWord2007);
    // 36 characters and 3000 filler bytes, 3036 in all. The file starts with MZ, so the leading
    // signature cannot match and the end record has to decide.
    const std::string stub = "MZ stub of a self-extracting program" + std::string(3000, '\x90');
    // Not a real directory entry, just 46 filler bytes. The cases with it pass, so detection goes
    // by the stated size and offset and not by what the directory holds.
    const std::string directory(46, 'D');  // where the end record says the directory stands
    const auto atStub = static_cast<std::uint32_t>(stub.size());
    // The longest comment a 16-bit length can state. The end record then starts 22 + 65535 = 65557
    // bytes before the end of the file; one byte more, as in the case with an extra character,
    // puts it out of reach.
    const std::string longestComment(0xFFFF, 'c');
    // With the directory at 3036 and 46 bytes long, the end record stands at 3082. An offset of
    // 3036 ends exactly there and is taken; 3037 would end at 3083, inside the record, and is
    // refused.
    const struct {
        const char* title;
        std::string bytes;
        bool zip;
    } cases[] = {
        {"a directory before its end record", stub + directory + zipEndRecord(46, atStub, 0, ""), true},
        {"a directory counted from the archive's own start", stub + directory + zipEndRecord(46, 0, 0, ""), true},
        {"an end record with a comment", stub + directory + zipEndRecord(46, 0, 5, "hello"), true},
        // The search goes on past a record that does not fit to the archive's own.
        {"a comment holding an end record's bytes",
         stub + directory + zipEndRecord(46, 0, 22, zipEndRecord(100000, 0, 0, "")), true},
        {"one byte before an empty archive's end record", "X" + zipEndRecord(0, 0, 0, ""), true},
        {"an end record with the longest comment", stub + zipEndRecord(0, 0, 0xFFFF, longestComment), true},
        {"zip64 markers with their locator", stub + "PK\x06\x07" + std::string(16, '\0') +
                                                 zipEndRecord(0xFFFFFFFF, 0xFFFFFFFF, 0, ""), true},
        {"zip64 markers without a locator", stub + std::string(20, 'x') + zipEndRecord(0xFFFFFFFF, 0xFFFFFFFF, 0, ""),
         false},
        {"a directory reaching past its end record", stub + directory + zipEndRecord(46, atStub + 1, 0, ""), false},
        {"a directory larger than the file", stub + zipEndRecord(100000, 0, 0, ""), false},
        {"a comment longer than what follows", stub + directory + zipEndRecord(46, 0, 9, "short"), false},
        {"an end record cut short", stub + zipEndRecord(0, 0, 0, "").substr(0, 21), false},
        {"an end record farther from the end than the longest comment",
         stub + zipEndRecord(0, 0, 0xFFFF, longestComment) + "c", false},
        {"no end record", stub, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        writeBytes(folder.file("stubbed.docx"), c.bytes);
        // Every case writes the same file name and uses the same script, so the calls of the case
        // before must be dropped for the count below to hold.
        scripts[importer::kWord2007].calls.clear();
        if (c.zip) {
            EXPECT_EQ(detect("stubbed.docx"), importer::kWord2007);
        } else {
            EXPECT_EQ(detectFailure("stubbed.docx"), result::kErrUnknownFormat);
        }
        // A refused file must fail at the signature, before the importer is asked. The importer
        // would have accepted, so the failure code alone does not say which step refused.
        EXPECT_EQ(callsOf(importer::kWord2007, request::kSelIdentifyFull), c.zip ? 1u : 0u);
    }
}

// A folder has no bytes to compare with a signature, so it is put to the importers with the quick
// identify request.
TEST_F(TranslatorDetectionTest, FolderAskedOnlyOfImportersThatTakeFolders) {
    scripts[importer::kWord2007].always(request::kSelIdentifyQuick, kAccept);
    EXPECT_EQ(detect("unpacked"), importer::kWord2007);
    for (int i = 0; i < importer::kCount; ++i) {
        const bool takesFolders = i == importer::kWord2007 || i == importer::kExcel2007;
        // Exactly one call for each of the two, and that one quick: the full identify request is
        // not sent for a folder, and the other importers receive nothing.
        EXPECT_EQ(scripts[i].calls.size(), takesFolders ? 1u : 0u) << i;
        if (takesFolders) {
            EXPECT_EQ(scripts[i].calls[0].selector, request::kSelIdentifyQuick);
        }
    }
    scripts[importer::kWord2007].always(request::kSelIdentifyQuick, kRefuse);
    EXPECT_EQ(detectFailure("unpacked"), result::kErrUnknownFormat);
}

// The preferred index is a wish, not an order: it wins if that importer accepted the file, and
// otherwise the last accepting one in the table is taken.
TEST_F(TranslatorDetectionTest, ChoiceAmongSeveralAcceptingImporters) {
    acceptFull(importer::kWord2007);
    acceptFull(importer::kExcel2007);
    EXPECT_EQ(detect("zip.docx"), importer::kExcel2007) << "the last preferred one";
    EXPECT_EQ(detect("zip.docx", importer::kWord2007), importer::kWord2007);
    // Beyond the six importers, so it counts as no preference and does not fail the call.
    EXPECT_EQ(detect("zip.docx", 17), importer::kExcel2007) << "a preferred index outside the table";
    scripts[importer::kExcel2007].always(request::kSelIdentifyFull, kRefuse);
    // AppleWorks5 exists but refused the file, so the preference falls away and the one importer
    // that accepted is chosen.
    EXPECT_EQ(detect("zip.docx", importer::kAppleWorks5), importer::kWord2007);
}

TEST_F(TranslatorDetectionTest, RefusalWithReasonEndsDetection) {
    acceptFull(importer::kWord2003);
    // An answer given with add serves one call, after which the script returns to its standing
    // refusal. That is why the next detection passes AppleWorks5 and why the answer is added again
    // further down.
    scripts[importer::kAppleWorks5].add(request::kSelIdentifyFull,
                                        {-1, u"", result::kErrInaccessible, u"this is a drawing document", -1, -1});
    char16_t* reason = nullptr;
    // Word2003 would have taken this file, yet the earlier importer's refusal ends the walk
    // because it comes with a text for the user.
    EXPECT_EQ(detectFailure("one", &reason), result::kErrInaccessible);
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(std::u16string(reason), u"this is a drawing document");
    // The reason is handed over to the caller, who releases it with freeMemory.
    freeMemory(reason);
    EXPECT_TRUE(scripts[importer::kAppleWorks6].calls.empty()) << "the importers after it are not tested";
    EXPECT_EQ(detectionActive, 0);

    // Without a reason the refusal is plain and the walk goes on; without a reason argument too.
    EXPECT_EQ(detect("one", -1, 1, &reason), importer::kWord2003);
    // The pointer still held the freed text of the first run, so detection must set it to null
    // itself when it has no reason to give.
    EXPECT_EQ(reason, nullptr);
    scripts[importer::kAppleWorks5].add(request::kSelIdentifyFull,
                                        {-1, u"", result::kErrInaccessible, u"this is a drawing document", -1, -1});
    // The same refusal with its text, but the caller passed nowhere to put it: detection then
    // treats it as a plain refusal and goes on to Word2003.
    EXPECT_EQ(detect("one"), importer::kWord2003);
}

// What an importer found while it identified the file goes with the failure that ends detection: its
// kind, decided on by the file's report (a damaged file is told damaged, even past the memory budget),
// and the unit and line where it was raised. A lack of memory ends detection as one, never passing for
// a file of a kind no importer reads; a plain refusal lets the next importer try.
TEST_F(TranslatorDetectionTest, FailureEndingDetectionKeepsItsKindAndPlace) {
    acceptFull(importer::kWord2003);
    // One answer of the first importer and what detection must make of it. Word2003 accepts in
    // every case, so going on is always visible as a successful choice.
    struct Case {
        const char* what;
        testsupport::ImporterAnswer answer;
        std::int16_t expectedError;  // 0: detection goes on to the importer that takes the file
        FailureKind expectedKind;
    };
    // The kind outranks the code: damage raised as kOutOfMemory, or cut-short data raised as
    // kNullObject, leaves detection as kErrInaccessible. The two cases whose kind is outOfMemory
    // keep kOutOfMemory, with or without a text.
    const Case cases[] = {
        {"damage told with its reason", {-1, u"", result::kOutOfMemory, u"it is damaged", -1, -1, FailureKind::damaged},
         result::kErrInaccessible, FailureKind::damaged},
        {"data cut short", {-1, u"", result::kNullObject, u"it ends early", -1, -1, FailureKind::cutShort},
         result::kErrInaccessible, FailureKind::cutShort},
        {"a lack of memory without a reason", {-1, u"", result::kOutOfMemory, u"", -1, -1, FailureKind::outOfMemory},
         result::kOutOfMemory, FailureKind::outOfMemory},
        {"a lack of memory with the budget's reason",
         {-1, u"", result::kOutOfMemory, u"it would need more than 4 MiB of memory", -1, -1, FailureKind::outOfMemory},
         result::kOutOfMemory, FailureKind::outOfMemory},
        {"a plain refusal", {-1, u"", result::kErrInaccessible, u"", -1, -1, FailureKind::unspecified}, 0,
         FailureKind::unspecified},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scripts[importer::kAppleWorks5].add(request::kSelIdentifyFull, c.answer);
        char16_t* reason = nullptr;
        try {
            EXPECT_EQ(detect("one", -1, 1, &reason), importer::kWord2003);
            // Reached when detect returned without throwing, which is right for the plain refusal
            // alone. In the other direction a throw in that case fails the check of the error
            // code, since no failure carries 0.
            EXPECT_EQ(c.expectedError, 0) << "detection went on";
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, c.expectedError);
            EXPECT_EQ(failure.kind, c.expectedKind);
            EXPECT_STREQ(failure.fileName, "ScriptedImporter") << "where the importer raised it";
            const std::u16string told = failure.reason != nullptr ? *failure.reason : std::u16string();
            EXPECT_EQ(told, c.answer.reason);
            // The text reaches the caller's pointer for kErrInaccessible alone. With the memory
            // budget's reason it stays in the exception, where the check above finds it, and the
            // pointer is null.
            EXPECT_EQ(reason != nullptr ? std::u16string(reason) : std::u16string(),
                      c.expectedError == result::kErrInaccessible ? c.answer.reason : std::u16string());
        }
        freeMemory(reason);
        EXPECT_EQ(detectionActive, 0);
    }
}

// Compares the number of open descriptors before and after, first for an ordinary refusal and then
// with memory running out at different points.
TEST_F(TranslatorDetectionTest, FileClosedAndFlagClearedOnEveryWayOut) {
    const int before = openFileDescriptors();
    EXPECT_EQ(detectFailure("zip.docx"), result::kErrUnknownFormat);
    EXPECT_EQ(openFileDescriptors(), before);
    EXPECT_EQ(detectionActive, 0);

    // Moves the forced allocation failure along, so that detection is broken off at different
    // stages of its work.
    for (std::int64_t step = 1; step <= 3; ++step) {
        platform::ScopedAllocationFailure failure(step);
        const std::int16_t code = detectFailure("zip.docx");
        // Both codes are allowed, because every script refuses and the ordinary outcome is
        // kErrUnknownFormat. A 0, meaning that an importer was chosen, would be wrong.
        EXPECT_TRUE(code == result::kOutOfMemory || code == result::kErrUnknownFormat) << code;
    }
    EXPECT_EQ(openFileDescriptors(), before);
    EXPECT_EQ(detectionActive, 0);
}

TEST_F(TranslatorDetectionTest, UnreadableFileFailsTheSignatureTest) {
    // Root can read a file whatever its mode, so the signature would match and the test would fail
    // for no fault of detection.
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
    acceptFull(importer::kWord2007);
    ASSERT_EQ(chmod(folder.file("zip.docx").c_str(), 0), 0);
    // A file that cannot be read counts as one that does not match, not as an error of its own:
    // Word2007 would accept but is ruled out by its signature, and the importers without one
    // refuse.
    EXPECT_EQ(detectFailure("zip.docx"), result::kErrUnknownFormat);
    chmod(folder.file("zip.docx").c_str(), 0600);
}

// Works on the detection item directly, without a registry, to see how often the file is opened
// while several signatures are tried.
TEST_F(TranslatorDetectionTest, FileOpenedOnceForAllSignatures) {
    DetectionItem item(pascal("zip.docx"), pascal(folder.path()));
    const ContentSignature compound = importerDescriptors[importer::kEncryptedDocument].signatures[0];
    const ContentSignature zip = importerDescriptors[importer::kWord2007].signatures[0];
    EXPECT_FALSE(item.matchesSignature(compound));
    EXPECT_TRUE(item.matchesSignature(zip));
    EXPECT_TRUE(item.matchesSignature(zip));
    // Three tests, one of them failed, have shared a single opening.
    EXPECT_EQ(item.opens(), 1);
    ContentSignature farAway = zip;
    // Close to the largest signed 32-bit value and far beyond the 21 bytes of zip.docx. An offset
    // past the end has to give a plain mismatch.
    farAway.offset = 0x7FFFFFF0;
    EXPECT_FALSE(item.matchesSignature(farAway));
}

TEST_F(TranslatorDetectionTest, AcceptsOneTranslator) {
    const Item zip = itemIn(folder, "zip.docx");
    const Item unpacked = itemIn(folder, "unpacked");
    // Indexes outside the table answer 1. It cannot come from an importer, since every script
    // still refuses at this point, so a 1 from accepts proves something only for a valid index.
    EXPECT_EQ(registry.accepts(-1, zip.name, zip.folder), 1);
    EXPECT_EQ(registry.accepts(99, zip.name, zip.folder), 1);
    EXPECT_EQ(registry.accepts(importer::kWord2007, zip.name, zip.folder), 0);
    acceptFull(importer::kWord2007);
    EXPECT_EQ(registry.accepts(importer::kWord2007, zip.name, zip.folder), 1);
    // A folder goes by acceptsFolders: never opened as a file, never taken by a file-only importer.
    scripts[importer::kWord2003].always(request::kSelIdentifyFull, kAccept);
    EXPECT_EQ(registry.accepts(importer::kWord2003, unpacked.name, unpacked.folder), 0);
    // Still 0 because Word2003 does not take folders and the two importers that do refuse the
    // quick request so far.
    EXPECT_EQ(registry.anyAcceptsFolders(unpacked.name, unpacked.folder), 0);
    scripts[importer::kExcel2007].always(request::kSelIdentifyQuick, kAccept);
    EXPECT_EQ(registry.accepts(importer::kExcel2007, unpacked.name, unpacked.folder), 1);
    // One accepting importer is enough; Word2007 goes on refusing the quick request.
    EXPECT_EQ(registry.anyAcceptsFolders(unpacked.name, unpacked.folder), 1);
    EXPECT_EQ(detectionActive, 0);
}

TEST_F(TranslatorDetectionTest, CreateDetectsAndMakesTheChosenImporter) {
    acceptFull(importer::kWord2007);
    const Item zip = itemIn(folder, "zip.docx");
    // Goes in as -1, which makes create run detection on the item, and comes back as the index of
    // the importer chosen.
    std::int32_t index = -1;
    const TranslatorDescriptor* descriptor = nullptr;
    // An ASSERT, because the checks below read the index, the descriptor and the current importer,
    // which mean nothing if create failed.
    ASSERT_EQ(registry.create(index, &descriptor, &zip.name, &zip.folder, nullptr), 0);
    EXPECT_EQ(index, importer::kWord2007);
    EXPECT_EQ(descriptor, &importerDescriptors[importer::kWord2007]);
    EXPECT_EQ(registry.current(), importer::kWord2007);
    // Ends the use of the importer that create made, before the fixture takes the registry and its
    // scripts down.
    registry.release();
}

}  // namespace
}  // namespace enginetest
