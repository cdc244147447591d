// The list table reads a definition's levels one over the other into one record: each level read must be
// the whole level definitionLevel gives, byte for byte, whatever was read into the record before it.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "export/rtf/head/RTFDefinitionLevels.h"
#include "model/tables/ListRecords.h"

namespace {

// A definition whose levels keep different stretches: a level's head, its form, a cell far into its
// rule, its page; and levels it never sets.
class TwoDefinitions : public ::testing::Test {
protected:
    TwoDefinitions() {
        std::memset(static_cast<void*>(&first), 0, sizeof first);
        std::memset(static_cast<void*>(&second), 0, sizeof second);
        {
            DefinitionLevelEdit level = editDefinitionLevel(first, 0);
            level->levelStartAt = 3;
            level->levelForm.txtSize = 240;
        }
        {
            DefinitionLevelEdit level = editDefinitionLevel(first, 2);
            level->levelRule.rows.cells[40].gridSpan = 2;
            level->levelPage.pageWidth = 12240;
        }
        {
            DefinitionLevelEdit level = editDefinitionLevel(first, 3);
            level->levelNfc = 23;
            level->levelRule.rows.cells[3].vmerge = 1;
        }
        {
            DefinitionLevelEdit level = editDefinitionLevel(first, 8);
            level->levelIndent = 720;
        }
        {
            DefinitionLevelEdit level = editDefinitionLevel(second, 2);
            level->levelRule.rows.cells[41].gridSpan = 5;
        }
    }
    ~TwoDefinitions() override {
        releaseDefinitionLevels(first);
        releaseDefinitionLevels(second);
    }

    XListDef first;
    XListDef second;
};

struct LevelRead {
    bool fromSecond;
    int index;
};

TEST_F(TwoDefinitions, EveryLevelReadIsTheWholeLevel) {
    const struct {
        const char* what;
        std::vector<LevelRead> reads;
    } orders[] = {
        {"each level in turn", {{false, 0}, {false, 1}, {false, 2}, {false, 3}, {false, 4}, {false, 8}}},
        {"back and forth between set levels", {{false, 3}, {false, 2}, {false, 0}, {false, 2}, {false, 3}}},
        {"unset levels between set ones", {{false, 1}, {false, 2}, {false, 5}, {false, 6}, {false, 2}}},
        {"two definitions in turn", {{false, 2}, {true, 2}, {false, 2}, {true, 0}, {true, 2}}},
        {"indexes outside the levels", {{false, 2}, {false, -1}, {false, 9}, {false, 0}}},
    };
    for (const auto& order : orders) {
        RTFDefinitionLevels levels;
        for (const LevelRead& read : order.reads) {
            const XListDef& definition = read.fromSecond ? second : first;
            const XListLevel expected = definitionLevel(definition, read.index);
            const XListLevel& got = levels.level(definition, read.index);
            EXPECT_EQ(std::memcmp(&got, &expected, sizeof expected), 0)
                << order.what << ": level " << read.index << (read.fromSecond ? " of the second" : " of the first");
        }
    }
}

}  // namespace
