// The hand-over of the list table to the parameter block, with memory running out at each of its
// allocations: the block always holds texts of its own and the levels it took over, so disposing it
// frees each of them once and never a text of the table (the sanitizer build checks both).
#include <gtest/gtest.h>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "import/wordml/lists/LevelTexts.h"
#include "import/wordml/lists/ListHandOver.h"
#include "import/wordml/lists/TListDefsArray.h"
#include "model/params/XParamBlock.h"
#include "platform/process/AllocationFailure.h"
#include "tests/support/EveryPollAsks.h"

namespace {

void addDefinition(TListDefsArray& table, LevelTexts& texts, std::int32_t id) {
    auto definition = std::make_unique<TListDef>();
    definition->def.listDefId = id;
    for (int i = 0; i < 3; ++i) {
        const std::u16string& text = texts.keep(u"%1.");
        editDefinitionLevel(definition->def, i)->levelText = const_cast<char16_t*>(text.c_str());
        editDefinitionLevel(definition->def, i)->levelTextLength = static_cast<std::int32_t>(text.size());
    }
    ASSERT_TRUE(table.addDef(definition));
}

// Two definitions of three levels, an instance that replaces its level 0, and a bullet without a picture.
void fillTable(TListDefsArray& table, LevelTexts& texts) {
    addDefinition(table, texts, 1);
    addDefinition(table, texts, 2);
    auto instance = std::make_unique<TListOvr>();
    instance->ovr.listIlfo = 1;
    (*ownOverrideLevels(instance->ovr))[0] = definitionLevel(table.findDef(1)->def, 0);
    ASSERT_TRUE(table.addOvr(instance));
    auto bullet = std::make_unique<TListPic>();
    bullet->pic.listPicBulletId = 4;
    ASSERT_TRUE(table.addPic(bullet));
}

TEST(ListHandOverTest, EveryAllocationFailureLeavesABlockThatDisposesCleanly) {
    bool completed = false;
    for (std::int64_t n = 1; !completed && n < 100; ++n) {
        // A table of its own each time: the hand-over gives the definitions' levels to the block.
        LevelTexts texts;
        TListDefsArray table;
        fillTable(table, texts);
        XParamBlock block{};
        initXParamBlock(nullptr, &block);
        std::int16_t code = 0;
        {
            platform::ScopedAllocationFailure failure(n);
            try {
                handOverLists(table, &block);
                completed = true;
            } catch (const CFail& fail) {
                code = static_cast<std::int16_t>(fail.error);
            }
        }
        if (!completed) {
            EXPECT_EQ(code, 12) << "allocation " << n;
        }
        if (completed) {
            ASSERT_EQ(block.listDefCount, 2);
            ASSERT_EQ(block.listOvrCount, 1);
            ASSERT_EQ(block.listPicCount, 1);
            ASSERT_NE(block.listDefs[0].levels[0], nullptr);
            EXPECT_EQ(table.findDef(1)->def.levels[0], block.listDefs[0].levels[0])
                << "the table reads the level the block took over";
            const XListLevel level = definitionLevel(block.listDefs[0], 0);
            EXPECT_EQ(std::u16string(level.levelText), u"%1.");
            EXPECT_EQ(block.listDefs[0].levels[3], nullptr) << "a level the definition lacks takes no memory";
            ASSERT_NE(block.listOvrs[0].levels, nullptr);
            EXPECT_EQ(std::u16string((*block.listOvrs[0].levels)[0].levelText), u"%1.");
            EXPECT_EQ(block.listPics[0].picture, nullptr);
        }
        const ParamBlockRelease released = disposeXParamBlock(&block);
        if (completed) {
            EXPECT_EQ(released.levelTexts, 7) << "six texts of the definitions, one of the instance";
        }
    }
    EXPECT_TRUE(completed);
}

TEST(ListHandOverTest, TheFirstEntryOfAnIdWinsAndInstancesResolveToTheirDefinition) {
    LevelTexts texts;
    TListDefsArray table;
    addDefinition(table, texts, 7);
    auto duplicate = std::make_unique<TListDef>();
    duplicate->def.listDefId = 7;
    EXPECT_FALSE(table.addDef(duplicate));
    EXPECT_NE(duplicate, nullptr) << "a refused entry stays with the caller";
    auto instance = std::make_unique<TListOvr>();
    instance->ovr.listIlfo = 3;
    instance->ovr.listIlst = 7;
    ASSERT_TRUE(table.addOvr(instance));
    auto orphan = std::make_unique<TListOvr>();
    orphan->ovr.listIlfo = 4;
    orphan->ovr.listIlst = 99;
    ASSERT_TRUE(table.addOvr(orphan));
    EXPECT_EQ(table.findDefForOvr(3), table.findDef(7));
    EXPECT_EQ(table.findDefForOvr(4), nullptr);
    EXPECT_EQ(table.findDefForOvr(5), nullptr);
    EXPECT_EQ(table.definitions().size(), 1u);
}

// Thousands of lists are handed over with Stop asked every 64 definitions: a Stop scripted for the n-th ask
// ends the hand-over there, quietly, and the block holds what it took so far and disposes of it cleanly,
// each level text freed once (the sanitizer build checks).
TEST(ListHandOverTest, StopEndsAHandOverOfManyListsAndTheBlockDisposesCleanly) {
    for (const int stopAtAsk : {1, 3}) {
        SCOPED_TRACE(stopAtAsk);
        LevelTexts texts;
        TListDefsArray table;
        for (std::int32_t id = 1; id <= 300; ++id) addDefinition(table, texts, id);
        XParamBlock block{};
        initXParamBlock(nullptr, &block);
        int asked = 0;
        {
            const testsupport::EveryPollAsks everyPollAsks;
            const StopPollScope stop([&] { return ++asked >= stopAtAsk; });
            EXPECT_EQ(failureCode([&] { handOverLists(table, &block); }), result::kStopQuietly);
        }
        EXPECT_EQ(asked, stopAtAsk);
        const std::int32_t handedOver = 64 * stopAtAsk - 1;
        EXPECT_NE(block.listDefs[handedOver - 1].levels[0], nullptr);
        EXPECT_EQ(block.listDefs[handedOver].levels[0], nullptr) << "a definition Stop came before stays the table's";
        const ParamBlockRelease released = disposeXParamBlock(&block);
        EXPECT_EQ(released.levelTexts, 3 * handedOver);
    }
}

}  // namespace
