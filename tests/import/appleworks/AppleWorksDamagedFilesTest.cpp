// Damaged AppleWorks files through the import engine with the AppleWorks importers (the fixtures of
// scripts/make-appleworks-fixtures.py, each made from a small whole document of our own by one kind of
// damage): each fails with what was found wrong, in words the person converting can act on: cut short, a
// length past the end of a whole file, a structure that is not there. A file that names itself AppleWorks
// 5 or 6 is never taken for a file of no known format; the kinds that are refused keep their own reasons.
#include <gtest/gtest.h>

#include <string>

#include "engine/translators/StandInTranslators.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "import/appleworks/CAppleWorksImporter.h"
#include "import/appleworks/file/AppleWorksFamily.h"
#include "model/storage/CStorage.h"
#include "tests/engine/EngineTestSupport.h"
#include "tests/engine/RealImportersTest.h"
#include "tests/support/FileBytes.h"

namespace {

const std::string kFixtures = VDK_TEST_DATA_DIR "/appleworks/";

CBaseTranslator* makeImporter(const TranslatorDescriptor* descriptor) {
    if (descriptor == &importerDescriptors[importer::kAppleWorks5]) return makeAppleWorks5Importer(descriptor);
    if (descriptor == &importerDescriptors[importer::kAppleWorks6]) return makeAppleWorks6Importer(descriptor);
    return makeStandInImporter(descriptor);
}

// What an import of one file ends with: its code (0: converted) and what the person converting is told,
// the failure's reason or the refusal's message.
struct Outcome {
    std::int16_t code = 0;
    std::u16string told;
};

class AppleWorksDamagedFiles : public enginetest::RealImportersTest {
protected:
    AppleWorksDamagedFiles() : RealImportersTest(makeImporter) {}

    Outcome import(const std::string& name) {
        enginetest::writeBytes(folder.file(name), testsupport::readBytes(kFixtures + name));
        FileSpec input = enginetest::specOf(enginetest::itemIn(folder, name));
        FileSpec storageSpec = input;
        storageSpec.name = enginetest::pascal(name + ".storage");
        asker.shown.clear();
        try {
            runImport(input, storageSpec);
        } catch (const CFail& failure) {
            // Every failure carries its reason, which the file's report tells after its name.
            return {failure.error, failure.reason != nullptr ? *failure.reason : u""};
        }
        return {};
    }
};

struct DamagedFile {
    const char* name;
    std::int16_t code;
    const char16_t* told;  // what the person converting reads, whole or its start
};

TEST_F(AppleWorksDamagedFiles, EachDamageIsToldForWhatItIs) {
    const DamagedFile files[] = {
        {"whole-5.cwk", 0, u""},
        {"whole-6.cwk", 0, u""},
        // Cut inside the text, and inside the document record (identification reads only that far).
        {"cut-short.cwk", appleworks::kBadFile,
         u"it is damaged: it is cut short, ending inside zone 1 of its contents after 1004 bytes without the end "
         u"marker that closes every AppleWorks file, as a file whose copy was interrupted"},
        {"record-cut-short.cwk", result::kErrInaccessible,
         u"it is damaged: it is cut short, ending inside "
         u"its document record after 150 bytes"},
        // A length, an offset that reach past the end of a file that is whole to its end marker.
        {"length-past-end.cwk", appleworks::kBadFile,
         u"it is damaged: the value at byte 910, inside zone 1 of its contents, gives a length or an offset "
         u"(2147483632) that reaches past the end of the file (1346 bytes); the file is whole to its end marker, so "
         u"it was damaged inside, not cut short"},
        {"record-length-past-end.cwk", result::kErrInaccessible,
         u"it is damaged: the value at byte 96, "
         u"inside its document record, gives a length or an offset (16777215)"},
        {"settings-past-end.cwk", appleworks::kBadFile,
         u"it is damaged: reading its document settings went past the end of the file (1346 bytes), though the file "
         u"ends with its end marker: a length or an offset before it is wrong"},
        // Structures that are not there.
        {"zone-too-short.cwk", appleworks::kBadFile,
         u"it is damaged: a record near byte 817, in zone 1 of its contents, is shorter than its kind needs or "
         u"names data that is not in the file"},
        {"end-marker-misplaced.cwk", appleworks::kBadFile,
         u"it is damaged: its end marker is not where its last section ends (byte 1338)"},
        {"dangling-picture.cwk", appleworks::kBadFile,
         u"it is damaged: its text or its formats name data that is not in the file"},
        // A kind that no document has; a kind refused with its own reason.
        {"unknown-kind.cwk", result::kErrInaccessible,
         u"it is damaged or not a document Vostrandimeko "
         u"converts: its document record gives a kind (9) that no AppleWorks 6 document has; it converts AppleWorks "
         u"5 and 6 word-processing documents"},
        {"spreadsheet-kind.cwk", result::kErrInaccessible,
         u"this is a spreadsheet document"},
    };
    for (const DamagedFile& file : files) {
        SCOPED_TRACE(file.name);
        const Outcome outcome = import(file.name);
        EXPECT_EQ(outcome.code, file.code);
        const std::u16string told(file.told);
        EXPECT_EQ(outcome.told.substr(0, told.size()), told) << ::testing::PrintToString(outcome.told);
    }
}

}  // namespace
