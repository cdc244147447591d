// The importer's list table: definitions, instances and picture bullets kept in document order, each
// found by its id, the first entry of an id winning.
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "import/wordml/lists/TListDefsArray.h"

namespace {

// The two ids are set apart so that a test can tell, by the listId, which of two entries with one
// listDefId the table kept.
std::unique_ptr<TListDef> definition(std::int32_t id, std::int32_t listId) {
    auto entry = std::make_unique<TListDef>();
    entry->def.listDefId = id;
    entry->def.listId = listId;
    return entry;
}

// The ilfo is the instance's own id, and definitionId is the listDefId it points to; no definition
// of that id has to exist.
std::unique_ptr<TListOvr> instance(std::int32_t ilfo, std::int32_t definitionId) {
    auto entry = std::make_unique<TListOvr>();
    entry->ovr.listIlfo = ilfo;
    entry->ovr.listIlst = definitionId;
    return entry;
}

TEST(TListDefsArray, FindsTheFirstEntryOfEachIdAndTheDefinitionOfAnInstance) {
    TListDefsArray table;
    // Only the first element names the tuple type, and the others convert to it. The second 7
    // carries listId 71, so it must be refused, while 0 is an id like the others.
    for (const auto& [id, listId, added] : {std::tuple{7, 70, true}, {3, 30, true}, {7, 71, false}, {0, 1, true}}) {
        auto entry = definition(id, listId);
        EXPECT_EQ(table.addDef(entry), added) << id << " " << listId;
        // The table takes the pointer by reference and empties it only when it keeps the entry.
        EXPECT_EQ(entry == nullptr, added) << "a refused entry stays the caller's";
    }
    // Instance 2 names definition 9, which was not added, and is still accepted: the link is
    // resolved at look-up, not on adding.
    for (const auto& [ilfo, definitionId, added] : {std::tuple{1, 3, true}, {2, 9, true}, {1, 7, false}}) {
        auto entry = instance(ilfo, definitionId);
        EXPECT_EQ(table.addOvr(entry), added) << ilfo;
    }
    // Both bullets keep their default id, 0, so the second is a duplicate.
    auto bullet = std::make_unique<TListPic>();
    auto sameBullet = std::make_unique<TListPic>();
    EXPECT_TRUE(table.addPic(bullet));
    EXPECT_FALSE(table.addPic(sameBullet));

    ASSERT_NE(table.findDef(7), nullptr);
    // 70 rather than 71 shows that the refused duplicate did not overwrite the first entry.
    EXPECT_EQ(table.findDef(7)->def.listId, 70);
    EXPECT_EQ(table.findDef(0)->def.listId, 1);
    EXPECT_EQ(table.findDef(5), nullptr);
    EXPECT_EQ(table.findOvr(1)->ovr.listIlst, 3);
    // Instance 1 holds listIlst 3, which leads to the definition added under 3.
    EXPECT_EQ(table.findDefForOvr(1), table.findDef(3));
    EXPECT_EQ(table.findDefForOvr(2), nullptr) << "its definition is missing";
    EXPECT_EQ(table.findDefForOvr(4), nullptr) << "no such instance";
    EXPECT_NE(table.findPic(0), nullptr);
    EXPECT_EQ(table.findPic(1), nullptr);

    // The order is that of adding (7, 3, 0), not of the ids.
    ASSERT_EQ(table.definitions().size(), 3u);
    EXPECT_EQ(table.definitions()[0]->def.listDefId, 7);
    EXPECT_EQ(table.definitions()[1]->def.listDefId, 3);
    EXPECT_EQ(table.definitions()[2]->def.listDefId, 0);
    EXPECT_EQ(table.instances().size(), 2u);
    EXPECT_EQ(table.bullets().size(), 1u);
}

}  // namespace

namespace {

// Past the count the parameter block numbers, a new entry refuses the document with the limit in its
// reason; an entry of an id already held is still the duplicate it was, not a refusal.
TEST(TListDefsArray, ANewInstancePastTheLimitRefusesTheDocumentWithItsReason) {
    TListDefsArray table;
    for (std::int32_t ilfo = 1; ilfo <= static_cast<std::int32_t>(TListDefsArray::kMaxEntries); ++ilfo) {
        auto entry = instance(ilfo, 1);
        ASSERT_TRUE(table.addOvr(entry)) << ilfo;
    }
    // The table is full here, so this passes only if the duplicate check comes before the limit
    // check.
    auto repeated = instance(5, 1);
    EXPECT_FALSE(table.addOvr(repeated));
    // The ids held run from 1 to the limit, so 40000 is new.
    auto oneMore = instance(40000, 1);
    try {
        table.addOvr(oneMore);
        FAIL() << "the 32,768th instance was taken or dropped without a word";
    } catch (const CFail& failure) {
        EXPECT_EQ(failure.error, result::kNullObject);
        ASSERT_NE(failure.reason, nullptr);
        EXPECT_EQ(*failure.reason, u"the document has more than 32,767 lists (w:num), the most one conversion can number");
    }
    // The throw must come before the entry is moved or stored.
    EXPECT_NE(oneMore, nullptr) << "the refused entry stays the caller's";
    EXPECT_EQ(table.instances().size(), TListDefsArray::kMaxEntries);
}

}  // namespace
