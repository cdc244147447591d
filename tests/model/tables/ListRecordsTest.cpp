#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "foundation/memory/Memory.h"
#include "model/tables/ListRecords.h"

namespace {

char16_t* newText() { return static_cast<char16_t*>(allocMemory(4 * sizeof(char16_t))); }

// A definition holds its levels packed: what an edit gives a level reads back field for field, through
// the definition and through every plain copy of it, and only the levels it edits take memory.
TEST(DefinitionLevels, AnEditedLevelReadsBackThroughTheDefinitionAndItsCopies) {
    XListDef definition{};
    XListLevel expected{};
    {
        auto level = editDefinitionLevel(definition, 2);
        level->levelStartAt = 4;
        level->levelNfc = 23;
        level->levelFollow = 1;
        level->levelText = newText();
        level->levelTextLength = 3;
        level->levelRule.indentLeft = 720;
        level->levelForm.txtSize = 160;
        expected = *level;
    }
    EXPECT_TRUE(equalXListLevel(definitionLevel(definition, 2), expected));
    for (int index : {0, 1, 3, 8}) EXPECT_EQ(definition.levels[index], nullptr) << "level " << index;

    const XListDef copy = definition;
    editDefinitionLevel(definition, 2)->levelStartAt = 9;
    EXPECT_EQ(definitionLevel(copy, 2).levelStartAt, 9) << "a plain copy shares the level";
    EXPECT_EQ(definitionLevel(copy, 2).levelText, expected.levelText);

    EXPECT_EQ(releaseDefinitionLevels(definition), 1);
    EXPECT_EQ(definition.levels[2], nullptr);
}

TEST(DefinitionLevels, AnIndexOutsideTheNineLevelsReadsClearedAndChangesNothing) {
    XListDef definition{};
    for (int index : {-1, kListLevels, 1000}) {
        editDefinitionLevel(definition, index)->levelStartAt = 5;
        EXPECT_TRUE(equalXListLevel(definitionLevel(definition, index), XListLevel{})) << "index " << index;
    }
    for (PackedRecord* level : definition.levels) EXPECT_EQ(level, nullptr);
}

// A reader that fails half way through a level has already given it its text: the definition keeps it,
// so that releasing the definition frees the text rather than losing it.
TEST(DefinitionLevels, AnEditEndedByAnExceptionKeepsWhatItWasGiven) {
    XListDef definition{};
    char16_t* text = nullptr;
    try {
        auto level = editDefinitionLevel(definition, 0);
        level->levelText = text = newText();
        throw std::runtime_error("the level's element ends early");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(definitionLevel(definition, 0).levelText, text);
    EXPECT_EQ(releaseDefinitionLevels(definition), 1);
}

// A label reads only the head of a level: it is the level's own through its form, cleared for a level the
// definition lacks, and the record's rule and later fields are left as the caller had them.
TEST(DefinitionLevels, TheHeadOfALevelReadsItsFieldsThroughTheFormAndLeavesTheRest) {
    XListDef definition{};
    {
        auto level = editDefinitionLevel(definition, 1);
        level->levelStartAt = 3;
        level->levelNfc = 4;
        level->levelFollow = 2;
        level->levelForm.txtSize = 200;
        level->levelRule.indentLeft = 360;
    }
    XListLevel head;
    std::memset(static_cast<void*>(&head), 0x5A, sizeof head);
    const XListLevel marked = head;
    const XListLevel whole = definitionLevel(definition, 1);
    unpackDefinitionLevelHead(definition, 1, head);
    EXPECT_EQ(std::memcmp(&head, &whole, kListLevelHeadBytes), 0);
    EXPECT_EQ(head.levelForm.txtSize, 200);
    EXPECT_EQ(std::memcmp(&head.levelRule, &marked.levelRule, sizeof head - kListLevelHeadBytes), 0);

    for (int absent : {0, 8, -1, kListLevels}) {
        unpackDefinitionLevelHead(definition, absent, head);
        const XListLevel cleared{};
        EXPECT_EQ(std::memcmp(&head, &cleared, kListLevelHeadBytes), 0) << "level " << absent;
    }
    releaseDefinitionLevels(definition);
}

}  // namespace
