// A failure raised after a conversion passed its memory budget is told as the budget's (a lack of memory,
// with the budget as its reason) unless its kind says it is the file's own damage, or it is a Stop or a
// cancel: decided by the kind, never by the code, since 12 is XML that does not parse as well as memory.
#include <gtest/gtest.h>

#include <string>

#include "engine/task/MemoryBudgetFailure.h"
#include "engine/translators/TranslatorRequest.h"
#include "foundation/CFail.h"
#include "foundation/memory/MemoryBudget.h"

namespace {

const char16_t kBudgetReason[] = u"it would need more than 2 GB of memory";
const char16_t kNotWellFormed[] = u"the part 'word/document.xml' of the document is not well-formed XML";
const char16_t kCutShort[] = u"it is damaged: the part 'word/document.xml' of its package is cut short";
const char16_t kDamaged[] = u"it is damaged: the part 'word/styles.xml' of its package cannot be unpacked";

CFail raised(std::int16_t code, FailureKind kind, const char16_t* reason) {
    if (reason != nullptr) return failureOfKind(code, kind, 41, "BWinWord2007Import", reason);
    CFail failure(code, 41, "BWinWord2007Import");
    failure.kind = kind;
    return failure;
}

struct BudgetCase {
    const char* name;
    CFail raised;
    bool toldAsBudget;
};

class MemoryBudgetFailureTest : public ::testing::Test {
protected:
    void SetUp() override { setMemoryBudget(kDefaultMemoryBudgetBytes); }
    void TearDown() override { setMemoryBudget(kDefaultMemoryBudgetBytes); }
};

TEST_F(MemoryBudgetFailureTest, TheBudgetIsToldUnlessTheKindSaysTheFileIsDamaged) {
    const BudgetCase cases[] = {
        {"lack of memory", raised(result::kOutOfMemory, FailureKind::outOfMemory, nullptr), true},
        {"a null object a refused allocation led to", raised(result::kNullObject, FailureKind::unspecified, nullptr), true},
        {"XML that does not parse", raised(result::kOutOfMemory, FailureKind::notWellFormed, kNotWellFormed), false},
        {"a part cut short", raised(result::kNullObject, FailureKind::cutShort, kCutShort), false},
        {"a damaged part", raised(-105, FailureKind::damaged, kDamaged), false},
        {"Stop", raised(result::kStopQuietly, FailureKind::unspecified, nullptr), false},
        {"a cancel", raised(result::kErrCancelled, FailureKind::unspecified, nullptr), false},
    };
    for (const BudgetCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CFail told = memoryBudgetFailure(c.raised);
        EXPECT_EQ(told.line, 41);
        EXPECT_STREQ(told.fileName, "BWinWord2007Import");
        if (c.toldAsBudget) {
            EXPECT_EQ(told.error, result::kOutOfMemory);
            EXPECT_EQ(told.kind, FailureKind::outOfMemory);
            ASSERT_NE(told.reason, nullptr);
            EXPECT_EQ(*told.reason, kBudgetReason);
        } else {
            EXPECT_EQ(told.error, c.raised.error);
            EXPECT_EQ(told.kind, c.raised.kind);
            EXPECT_EQ(told.reason, c.raised.reason) << "the words it was raised with";
        }
    }
}

// A file that went on past a refused allocation fails for the budget, as a lack of memory.
TEST_F(MemoryBudgetFailureTest, AConversionThatPassedTheBudgetRaisesALackOfMemory) {
    setMemoryBudget(std::uint64_t{1} << 20);
    startConversionBudget();
    EXPECT_NO_THROW(raiseIfMemoryBudgetPassed(__LINE__, "BEngine"));
    EXPECT_FALSE(chargeMemory(std::size_t{2} << 20));
    try {
        raiseIfMemoryBudgetPassed(__LINE__, "BEngine");
        ADD_FAILURE() << "not raised";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, result::kOutOfMemory);
        EXPECT_EQ(failure.kind, FailureKind::outOfMemory);
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, u"it would need more than 1 MiB of memory");
    }
    setMemoryBudget(kDefaultMemoryBudgetBytes);
    startConversionBudget();
}

}  // namespace
