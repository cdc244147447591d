// The attributes a storage keeps packed beside its tree: the saved file spells them exactly as the XML
// library's own attributes would, and readers find both kinds alike.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/support/TemporaryFolder.h"

namespace {

using storagetest::FileStorage;
using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs attributesOf(const CStream& element) {
    Pairs pairs;
    visitAttributes(element.getNode(), [&](const char* name, const char* value) { pairs.emplace_back(name, value); });
    return pairs;
}

// Stories found by their attributes, short and long values, a value replaced where it stands, an
// attribute added after those of a child, texts stored in their encoded form, an element without
// attributes.
void writeFixture(CStream& root) {
    for (std::int32_t mark : {5, 12}) {
        CStream story(&root, "footnoteStory", 1);
        story.writeValues(nullptr, 0, "StoryType %l StoryMark %l StoryName %s", 6, mark, "notes & <\"more\">\n");
    }
    const std::int32_t wanted = 12;
    CStream found(&root, "footnoteStory", "StoryMark", &wanted, childmatch::kInteger);
    CStream run(&found, "Form000", 1);
    run.writeValues(nullptr, 0, "width %l id %l flag %d", 5, 1234567890, 1);
    run.writeValues(nullptr, 0, "width %l", 123456);
    found.writeValues(nullptr, 0, "StoryRows %l", 7);  // after its child's attributes
    CStream text(&found, "TEXT", 1);
    text.writeValues(u"a < b & c", 9, nullptr);
    CStream empty(&root, "Empty", 1);
}

constexpr const char* kFixtureFile =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Root_Storage>"
    "<footnoteStory StoryType=\"6\" StoryMark=\"5\" StoryName=\"notes %26 %3C%22more%22%3E%0A\"/>"
    "<footnoteStory StoryType=\"6\" StoryMark=\"12\" StoryName=\"notes %26 %3C%22more%22%3E%0A\" StoryRows=\"7\">"
    "<Form000 width=\"123456\" id=\"1234567890\" flag=\"1\"/><TEXT>a %3C b %26 c</TEXT></footnoteStory>"
    "<Empty/>"
    "</Root_Storage>\n";

TEST(PackedAttributes, TheSavedFileIsTheOneTheLibraryAttributesGave) {
    testsupport::TemporaryFolder folder;
    const std::string path = folder.file("storage.xml");
    {
        FileStorage written(path, storagemode::kWrite);
        writeFixture(*written.root());
        written.storage->save();
    }
    EXPECT_EQ(storagetest::readFile(path), kFixtureFile);

    // Read back, the same file has library attributes only; written again, it saves the same bytes.
    FileStorage reread(path, storagemode::kRead);
    const std::int32_t wanted = 12;
    CStream story(reread.root(), "footnoteStory", "StoryMark", &wanted, childmatch::kInteger);
    CStream run(&story, "Form000", 0);
    EXPECT_EQ(attributesOf(run), (Pairs{{"width", "123456"}, {"id", "1234567890"}, {"flag", "1"}}));
}

TEST(PackedAttributes, AnElementUnpackedForTheLibraryKeepsItsOrderAndTakesNewAttributesAfter) {
    CStorage storage(nullptr, storagemode::kWrite);
    CStream element(storage.rootStream(), "E", 1);
    element.writeValues(nullptr, 0, "first %d second %d", 1, 2);
    ASSERT_NE(storage.getDocument(), nullptr);  // unpacks every element
    ASSERT_NE(element.getNode()->properties, nullptr);

    element.writeValues(nullptr, 0, "third %d first %d", 3, 10);
    EXPECT_EQ(attributesOf(element), (Pairs{{"first", "10"}, {"second", "2"}, {"third", "3"}}));
    std::int16_t first = 0;
    std::int16_t third = 0;
    element.readValues(nullptr, nullptr, "third %d first %d", &third, &first);
    EXPECT_EQ(first, 10);
    EXPECT_EQ(third, 3);

    const std::string saved = storagetest::documentText(storage);
    EXPECT_NE(saved.find("<E first=\"10\" second=\"2\" third=\"3\"/>"), std::string::npos) << saved;
}

// Values up to 7 bytes are kept in the attribute's slot, longer ones apart: around that length, and a
// value replaced by one kept the other way, every value reads back as it was set.
TEST(PackedAttributes, ValuesOfEveryLengthReadBackAsSet) {
    CStorage storage(nullptr, storagemode::kWrite);
    CStream element(storage.rootStream(), "E", 1);
    const std::vector<std::string> values = {"", "7", "123456", "1234567", "12345678", "amuchlongervaluethanthose"};
    const std::vector<std::string> names = {"a0", "a1", "a2", "a3", "a4", "a5"};
    const auto format = [](const std::string& name) { return std::string(name).append(" %s"); };
    Pairs expected;
    for (std::size_t i = 0; i < values.size(); ++i) {
        element.writeValues(nullptr, 0, format(names[i]).c_str(), values[i].c_str());
        expected.emplace_back(names[i], values[i]);
    }
    EXPECT_EQ(attributesOf(element), expected);

    // Short values become long ones and long ones short, in place.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string& value = values[values.size() - 1 - i];
        element.writeValues(nullptr, 0, format(names[i]).c_str(), value.c_str());
        expected[i].second = value;
    }
    EXPECT_EQ(attributesOf(element), expected);
    std::string read;
    ASSERT_TRUE(attributeValue(element.getNode(), "a0", read));
    EXPECT_EQ(read, values.back());
}

// Lists grow a few slots at a time and give back what a done element left unused: elements taking turns,
// each with more attributes than a list starts with room for, keep every attribute of their own.
TEST(PackedAttributes, ElementsTakingTurnsKeepEachAttributeTheySet) {
    CStorage storage(nullptr, storagemode::kWrite);
    CStream parent(storage.rootStream(), "P", 1);
    Pairs expectedParent;
    std::vector<Pairs> expectedChildren;
    std::vector<std::unique_ptr<CStream>> children;
    for (int turn = 0; turn < 3; ++turn) {
        for (int i = 0; i < 11; ++i) {
            const std::string name = "p" + std::to_string(turn) + "_" + std::to_string(i);
            parent.writeValues(nullptr, 0, (name + " %l").c_str(), turn * 100 + i);
            expectedParent.emplace_back(name, std::to_string(turn * 100 + i));
        }
        children.push_back(std::make_unique<CStream>(&parent, "C", 1));
        Pairs child;
        for (int i = 0; i < 3 + turn * 4; ++i) {
            const std::string name = "c" + std::to_string(i);
            children.back()->writeValues(nullptr, 0, (name + " %l").c_str(), 1000 * turn + i);
            child.emplace_back(name, std::to_string(1000 * turn + i));
        }
        expectedChildren.push_back(child);
    }
    EXPECT_EQ(attributesOf(parent), expectedParent);
    for (std::size_t i = 0; i < children.size(); ++i) EXPECT_EQ(attributesOf(*children[i]), expectedChildren[i]) << i;
}

// Elements that set the same attributes alike share one list: each changes alone afterwards (a value
// replaced, an attribute added), also one whose list was shared before another element was removed.
TEST(PackedAttributes, ElementsThatShareTheirAttributesChangeAlone) {
    CStorage storage(nullptr, storagemode::kWrite);
    const char* kFormat = "a %l b %l c %l d %l e %s";
    const auto write = [&](const char* name) {
        auto element = std::make_unique<CStream>(storage.rootStream(), name, 1);
        element->writeValues(nullptr, 0, kFormat, 1, 2, 3, 4, "a-value-longer-than-a-slot");
        return element;
    };
    const Pairs same = {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}, {"e", "a-value-longer-than-a-slot"}};
    const auto first = write("One");
    const auto second = write("Two");
    const auto third = write("Three");
    const auto removed = write("Gone");
    removed->remove();
    const auto fourth = write("Four");
    const auto fifth = write("Five");

    first->writeValues(nullptr, 0, "c %l", 30);
    second->writeValues(nullptr, 0, "f %l", 6);
    fourth->writeValues(nullptr, 0, "e %s", "short");
    Pairs changedFirst = same;
    changedFirst[2].second = "30";
    Pairs changedSecond = same;
    changedSecond.emplace_back("f", "6");
    Pairs changedFourth = same;
    changedFourth[4].second = "short";
    EXPECT_EQ(attributesOf(*first), changedFirst);
    EXPECT_EQ(attributesOf(*second), changedSecond);
    EXPECT_EQ(attributesOf(*third), same);
    EXPECT_EQ(attributesOf(*fourth), changedFourth);
    EXPECT_EQ(attributesOf(*fifth), same);

    const std::string saved = storagetest::documentText(storage);
    EXPECT_NE(saved.find("<Three a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"a-value-longer-than-a-slot\"/>"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("<Two a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"a-value-longer-than-a-slot\" f=\"6\"/>"),
              std::string::npos)
        << saved;
    EXPECT_EQ(saved.find("Gone"), std::string::npos);
}

}  // namespace
