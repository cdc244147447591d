#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FieldMask.h"
#include "model/records/HeldRecords.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XForm.h"
#include "platform/process/AllocationFailure.h"

namespace {

// Form-field data no other test holds: the held records are shared by the whole process.
XffData formFieldData(const char* name) {
    XffData data{};
    std::snprintf(data.name, sizeof data.name, "HeldRecordsTest %s", name);
    data.dd_listEntryNum = 2;
    std::strcpy(data.dd_listEntry[1], "second");
    return data;
}

std::int32_t errorRaisedBy(void (*work)()) {
    try {
        work();
    } catch (const CFail& failure) {
        return failure.error;
    }
    return 0;
}

TEST(HeldRecords, EqualRecordsShareANumberAndEveryRecordReadsBackWhole) {
    XForm form;
    initXForm(&form);
    EXPECT_EQ(form.ffData.number, 0u) << "a started record names the starting data without holding any";
    EXPECT_EQ(form.field.number, 0u);
    const XffData started{};
    EXPECT_EQ(holdRecord(kXffDataTable, &started).number, 0u);

    const XffData first = formFieldData("first");
    const XffData second = formFieldData("second");
    const HeldNumber firstNumber = holdRecord(kXffDataTable, &first);
    const HeldNumber secondNumber = holdRecord(kXffDataTable, &second);
    EXPECT_NE(firstNumber.number, 0u);
    EXPECT_NE(firstNumber.number, secondNumber.number);
    EXPECT_EQ(holdRecord(kXffDataTable, &first).number, firstNumber.number) << "held once";

    setXFormFormFieldData(form, second);
    const XffData readBack = xformFormFieldData(form);
    EXPECT_EQ(std::memcmp(&readBack, &second, sizeof second), 0);
    const XffData startedBack = heldRecord<XffData>(kXffDataTable, HeldNumber{0});
    EXPECT_EQ(std::memcmp(&startedBack, &started, sizeof started), 0);
}

// Runs compare the data their numbers name: a run's change marking sees a form field that differs from
// the run before, and none where two runs name the same one.
TEST(HeldRecords, RecordsCompareTheDataTheirNumbersName) {
    XForm previous;
    initXForm(&previous);
    XForm next = previous;
    setXFormFormFieldData(next, formFieldData("compared"));
    EXPECT_FALSE(equalXForm(previous, next));
    EXPECT_TRUE(markFieldChanges(kXFormTable, &next, &previous));
    EXPECT_EQ(testMaskBit(next.changeBits, 37), 1);

    XForm same;
    initXForm(&same);
    setXFormFormFieldData(same, formFieldData("compared"));
    std::memcpy(same.changeBits, next.changeBits, sizeof same.changeBits);
    EXPECT_TRUE(equalXForm(same, next));

    XField field{};
    field.dirty = 1;
    setXFormField(next, field);
    EXPECT_FALSE(equalXForm(same, next));
    const FieldSpec* fieldRow = findField(kXFormTable, "field");
    ASSERT_NE(fieldRow, nullptr);
    EXPECT_FALSE(equalField(*fieldRow, &same, &next));
}

TEST(HeldRecords, ANumberThatNamesNothingFailsAReadButNotAComparison) {
    EXPECT_EQ(errorRaisedBy([] { (void)heldRecord<XffData>(kXffDataTable, HeldNumber{0xFFFFFFF0u}); }), result::kNullObject);
    EXPECT_EQ(errorRaisedBy([] { (void)heldRecord<XField>(kXffDataTable, HeldNumber{0}); }), result::kNullObject);
    // Records of any bytes compare without a failure: a number that names nothing equals only itself.
    EXPECT_FALSE(equalHeldRecords(kXffDataTable, HeldNumber{0xFFFFFFF0u}, HeldNumber{0}));
    EXPECT_TRUE(equalHeldRecords(kXffDataTable, HeldNumber{0xFFFFFFF0u}, HeldNumber{0xFFFFFFF0u}));
    XffData untouched = formFieldData("untouched");
    EXPECT_FALSE(findHeldRecord(kXffDataTable, HeldNumber{0xFFFFFFF0u}, &untouched, sizeof untouched));
    EXPECT_STREQ(untouched.name, "HeldRecordsTest untouched");
}

// Every allocation on the way fails cleanly with 12, and the table holds on as before: the record is
// held whole by the next try.
TEST(HeldRecords, LackingMemoryFailsWith12AndLeavesTheHeldRecordsWhole) {
    bool held = false;
    for (std::int64_t n = 1; n < 50 && !held; ++n) {
        SCOPED_TRACE(n);
        char name[40];
        std::snprintf(name, sizeof name, "under failing allocation %d", static_cast<int>(n));
        const XffData data = formFieldData(name);
        std::int32_t error = 0;
        HeldNumber number{0};
        {
            const platform::ScopedAllocationFailure failing(n);
            try {
                number = holdRecord(kXffDataTable, &data);
                held = true;
            } catch (const CFail& failure) {
                error = failure.error;
            }
        }
        if (!held) {
            EXPECT_EQ(error, result::kOutOfMemory);
        }
        const HeldNumber again = holdRecord(kXffDataTable, &data);
        if (held) {
            EXPECT_EQ(again.number, number.number);
        }
        const XffData readBack = heldRecord<XffData>(kXffDataTable, again);
        EXPECT_EQ(std::memcmp(&readBack, &data, sizeof data), 0);
    }
    EXPECT_TRUE(held) << "the hold never got through";
}

// A conversion's held records go when the last open scope ends, so the records held after any number of
// conversions do not grow with that number; a scope inside another (a conversion that starts before the
// last one ends) keeps them for the outer one.
TEST(HeldRecords, TheLastScopeToEndLetsGoOfEveryHeldRecord) {
    for (int conversion = 0; conversion < 3; ++conversion) {
        SCOPED_TRACE(conversion);
        HeldNumber outerNumber{0};
        const XffData outerData = formFieldData("outer");
        {
            const HeldRecordsScope outer;
            // What other tests held outside any conversion goes with this scope too.
            const std::size_t formsBefore = heldRecordCount(kXffDataTable);
            const std::size_t fieldsBefore = heldRecordCount(kXFieldTable);
            outerNumber = holdRecord(kXffDataTable, &outerData);
            {
                const HeldRecordsScope inner;
                for (int i = 0; i < 100; ++i) {
                    char name[40];
                    std::snprintf(name, sizeof name, "scoped %d", i);
                    const XffData data = formFieldData(name);
                    (void)holdRecord(kXffDataTable, &data);
                    XField field{};
                    std::snprintf(field.fldData, sizeof field.fldData, "PAGEREF scoped%d", i);
                    (void)holdRecord(kXFieldTable, &field);
                }
                EXPECT_EQ(heldRecordCount(kXffDataTable), formsBefore + 101);
                EXPECT_EQ(heldRecordCount(kXFieldTable), fieldsBefore + 100);
            }
            const XffData readBack = heldRecord<XffData>(kXffDataTable, outerNumber);
            EXPECT_EQ(std::memcmp(&readBack, &outerData, sizeof outerData), 0) << "the outer scope still reads its own";
        }
        EXPECT_EQ(heldRecordCount(kXffDataTable), 0u);
        EXPECT_EQ(heldRecordCount(kXFieldTable), 0u);
        EXPECT_EQ(errorRaisedBy([] { (void)heldRecord<XffData>(kXffDataTable, HeldNumber{1}); }), result::kNullObject)
            << "a number from an ended conversion names nothing";
        const XffData started = heldRecord<XffData>(kXffDataTable, HeldNumber{0});
        EXPECT_EQ(started.name[0], '\0') << "0 still names the starting record";
    }
}

// The failure a read of `number` raises, or none.
std::optional<CFail> failureReading(HeldNumber number) {
    try {
        (void)heldRecord<XffData>(kXffDataTable, number);
    } catch (const CFail& failure) {
        return failure;
    }
    return std::nullopt;
}

// A number kept past the conversion that held it (a record copied into something that outlives the
// file) is refused loudly wherever it is read: after that conversion, and during and after the next one,
// whose first records take the very numbers the ended one used. It never reads the next one's record.
TEST(HeldRecords, ANumberKeptPastItsConversionIsRefusedAndNeverReadsAnotherConversionsRecord) {
    const auto expectRefused = [](HeldNumber kept, const char* when) {
        SCOPED_TRACE(when);
        const std::optional<CFail> failure = failureReading(kept);
        ASSERT_TRUE(failure.has_value()) << "the kept number read a record";
        EXPECT_EQ(failure->error, result::kNullObject);
        ASSERT_NE(failure->reason, nullptr) << "a bare code does not say what went wrong";
        EXPECT_NE(failure->reason->find(u"ended"), std::u16string::npos);
        XffData untouched = formFieldData("untouched");
        EXPECT_FALSE(findHeldRecord(kXffDataTable, kept, &untouched, sizeof untouched));
        EXPECT_STREQ(untouched.name, "HeldRecordsTest untouched");
    };

    HeldNumber kept{};
    {
        const HeldRecordsScope first;
        const XffData firstData = formFieldData("first conversion");
        kept = holdRecord(kXffDataTable, &firstData);
        ASSERT_NE(kept.number, 0u);
    }
    expectRefused(kept, "after its conversion, with none after it");
    {
        const HeldRecordsScope second;
        // The second conversion holds records until one has the kept number's place.
        HeldNumber taken{};
        XffData secondData{};
        for (std::uint32_t i = 1; i <= kept.number; ++i) {
            char name[40];
            std::snprintf(name, sizeof name, "second conversion %u", static_cast<unsigned>(i));
            secondData = formFieldData(name);
            taken = holdRecord(kXffDataTable, &secondData);
        }
        ASSERT_EQ(taken.number, kept.number);
        expectRefused(kept, "during the second conversion");
        EXPECT_FALSE(equalHeldRecords(kXffDataTable, kept, taken));
        XForm form;
        initXForm(&form);
        form.ffData = kept;
        try {
            (void)xformFormFieldData(form);
            ADD_FAILURE() << "a record that keeps the number read the second conversion's data";
        } catch (const CFail& failure) {
            EXPECT_NE(failure.reason, nullptr);
        }
        const XffData own = heldRecord<XffData>(kXffDataTable, taken);
        EXPECT_EQ(std::memcmp(&own, &secondData, sizeof own), 0) << "the second conversion reads its own";
    }
    expectRefused(kept, "after the second conversion");
}

TEST(HeldRecords, ThreadsThatHoldOneRecordGetOneNumber) {
    const XffData data = formFieldData("held by threads");
    std::vector<std::uint32_t> numbers(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < numbers.size(); ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 200; ++i) numbers[t] = holdRecord(kXffDataTable, &data).number;
        });
    }
    for (std::thread& thread : threads) thread.join();
    for (const std::uint32_t number : numbers) EXPECT_EQ(number, numbers[0]);
}

}  // namespace
