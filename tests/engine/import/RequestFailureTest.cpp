// A failure raised inside an importer crosses the request block to the engine whole: its code, where it
// was raised, its words and its kind. The kind is what tells a damaged file from a lack of memory where
// both answer the same code (12 is XML that does not parse and a failed allocation alike).
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "engine/import/RequestFailure.h"
#include "engine/translators/CImporter.h"
#include "engine/translators/TranslatorDescriptors.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "model/params/XParamBlock.h"
#include "tests/engine/EngineTestSupport.h"

namespace enginetest {
namespace {

// An importer whose reading of the document raises what the test chooses.
class RaisingImporter : public CImporter {
public:
    RaisingImporter(std::function<void()> raise)
        : CImporter(&importerDescriptors[importer::kWord2007]), raise(std::move(raise)) {}

protected:
    void readDocument() override { raise(); }

private:
    std::function<void()> raise;
};

struct RaisedCase {
    const char* name;
    std::function<void()> raise;
    std::int16_t code;
    FailureKind kind;
    const char* unit;
    const char16_t* reason;  // null for none
};

const char16_t kNotWellFormed[] = u"the part 'word/document.xml' of the document is not well-formed XML";
const char16_t kCutShort[] = u"it is damaged: the part 'word/document.xml' of its package is cut short";

const RaisedCase kRaisedCases[] = {
    {"NotWellFormedUnderTheMemoryCode", [] {
         throwFailOfKind(result::kOutOfMemory, FailureKind::notWellFormed, 7, "BWinWord2007Import", kNotWellFormed);
     },
     result::kOutOfMemory, FailureKind::notWellFormed, "BWinWord2007Import", kNotWellFormed},
    {"CutShortUnderTheCodeOfAMissingObject", [] {
         throwFailOfKind(result::kNullObject, FailureKind::cutShort, 7, "BUnzip", kCutShort);
     },
     result::kNullObject, FailureKind::cutShort, "BUnzip", kCutShort},
    {"AllocationFailedInTheMemoryLayer", [] { throwIfNull(nullptr, 7, "BMemory"); },
     result::kOutOfMemory, FailureKind::outOfMemory, "BMemory", nullptr},
    {"LackOfMemoryTheStandardLibraryReported", [] { throw std::bad_alloc(); },
     result::kOutOfMemory, FailureKind::outOfMemory, "BEngineImp", nullptr},
    {"FailureThatSaysNothingOfWhatWentWrong", [] { throwFail(result::kNullObject, 7, "BWinWord2007Import"); },
     result::kNullObject, FailureKind::unspecified, "BWinWord2007Import", nullptr},
};

class RequestFailureTest : public ::testing::TestWithParam<RaisedCase> {
protected:
    void SetUp() override {
        writeBytes(folder.file("input.docx"), "data");
        initXParamBlock(nullptr, &block);
        block.fileSpec = specOf(itemIn(folder, "input.docx"));
    }
    void TearDown() override { disposeXParamBlock(&block); }

    testsupport::TemporaryFolder folder;
    XParamBlock block{};
};

TEST_P(RequestFailureTest, TheEngineRaisesTheImportersFailureWithItsKindAndWords) {
    const RaisedCase& c = GetParam();
    RaisingImporter importer(c.raise);
    block.selector = request::kSelDocument;
    const std::int32_t answer = importer.dispatch(&block);
    try {
        throwIfRequestFailed(answer, block, 99);
        ADD_FAILURE() << "the request's failure was not raised";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, c.code);
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_STREQ(failure.fileName, c.unit);
        if (c.reason == nullptr) {
            EXPECT_EQ(failure.reason, nullptr);
        } else {
            ASSERT_NE(failure.reason, nullptr);
            EXPECT_EQ(*failure.reason, c.reason);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Raised, RequestFailureTest, ::testing::ValuesIn(kRaisedCases),
                         [](const ::testing::TestParamInfo<RaisedCase>& named) { return std::string(named.param.name); });

}  // namespace
}  // namespace enginetest
