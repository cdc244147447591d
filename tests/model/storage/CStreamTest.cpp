#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "tests/model/storage/StorageTestSupport.h"

namespace {

using storagetest::failureOf;

class StreamTest : public ::testing::Test {
protected:
    // The UTF-16 text written to a new element, as stored and as read back.
    std::u16string roundTripText(const std::u16string& text, std::string* storedForm = nullptr) {
        CStream element(storage.rootStream(), "TEXT", 1);
        element.writeValues(text.data(), static_cast<std::int32_t>(text.size()), nullptr);
        if (storedForm != nullptr) *storedForm = elementText(element.getNode());
        char16_t* back = nullptr;
        std::int32_t length = -1;
        element.readValues(&back, &length, nullptr);
        std::u16string result;
        if (back != nullptr) result.assign(back, static_cast<std::size_t>(length));
        freeMemory(back);
        return result;
    }

    CStorage storage{nullptr, storagemode::kWrite};
};

TEST_F(StreamTest, ElementTextKeepsEveryUnitAndHasNoSizeLimit) {
    std::string storedForm;
    EXPECT_EQ(roundTripText(u"a<b> \u00E9", &storedForm), u"a<b> \u00E9");
    EXPECT_EQ(storedForm, "a%3Cb%3E %C3%A9");

    const std::u16string awkward{u'x', 0, u'\xD800', u'y', u'\xDC00', u'\x1F', u'+', u'\xFFFF'};
    EXPECT_EQ(roundTripText(awkward), awkward);

    std::u16string longText;
    for (int i = 0; i < 40000; ++i) longText += (i % 3 == 0) ? u"\u20AC<" : u"z";
    EXPECT_EQ(roundTripText(longText), longText);

    // Ideographs with nothing between them: no ASCII character anywhere to decode up to.
    std::u16string ideographs;
    for (int i = 0; i < 100000; ++i) ideographs += static_cast<char16_t>(u'\u4E00' + i % 20000);
    EXPECT_EQ(roundTripText(ideographs), ideographs);
}

// A stored file may hold an element's text in several nodes, cut anywhere, even inside an escape or
// within a child element: it reads back as the one text they make together.
TEST_F(StreamTest, ElementTextCutIntoNodesReadsBackWhole) {
    CStream element(storage.rootStream(), "TEXT", 1);
    xmlNode* node = element.getNode();
    const auto text = [](const char* content) { return xmlNewText(reinterpret_cast<const xmlChar*>(content)); };
    const auto cdata = [&](const char* content) {
        return xmlNewCDataBlock(node->doc, reinterpret_cast<const xmlChar*>(content), static_cast<int>(std::strlen(content)));
    };
    // Text and CDATA nodes alternate, so that the library merges none of them.
    xmlAddChild(node, text("ab"));
    xmlAddChild(node, cdata("%41%C"));
    xmlNode* inner = xmlNewChild(node, nullptr, reinterpret_cast<const xmlChar*>("inner"), nullptr);
    xmlAddChild(inner, text("3%A"));
    xmlAddChild(node, text("9%0"));
    xmlAddChild(node, cdata("9+%E2%82%AC"));

    char16_t* back = nullptr;
    std::int32_t length = -1;
    element.readValues(&back, &length, nullptr);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(std::u16string(back, static_cast<std::size_t>(length)), u"abA\u00E9\t+\u20AC");
    EXPECT_EQ(back[length], 0);
    freeMemory(back);
}

// A story's text of millions of units is stored and read back a piece at a time: the pieces make the same
// stored form and the same units as the whole (a surrogate pair across a piece's end stays one
// character), and Stop asked for while either runs ends it quietly.
TEST_F(StreamTest, LongTextIsStoredAndReadInPiecesThatStopCanEnd) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::u16string text(kPiece * 2 + 12345, u'\u00E9');
    for (std::size_t at = 0; at < text.size(); at += 7) text[at] = u'a';
    text[kPiece - 1] = u'\xD83D';
    text[kPiece] = u'\xDE00';
    std::string storedForm;
    EXPECT_EQ(roundTripText(text, &storedForm), text);
    EXPECT_EQ(storedForm, encodeStoredUnits(text));

    // A text stored a chunk at a time, as the import stores a story, lies in thousands of small text nodes:
    // Stop is asked by the bytes read, however the nodes split them.
    struct Case {
        const char* step;
        bool whileWriting;
        std::size_t storedChunkUnits;  // 0: stored whole
    };
    for (const Case& stopped : {Case{"writing", true, 0}, Case{"reading", false, 0},
                                Case{"reading a text stored in chunks", false, 4096}}) {
        SCOPED_TRACE(stopped.step);
        CStream element(storage.rootStream(), "TEXT", 1);
        const std::size_t chunk = stopped.storedChunkUnits != 0 ? stopped.storedChunkUnits : text.size();
        for (std::size_t at = 0; !stopped.whileWriting && at < text.size(); at += chunk) {
            const std::size_t units = std::min(chunk, text.size() - at);
            element.writeValues(text.data() + at, static_cast<std::int32_t>(units), nullptr);
        }
        const StopPollScope stop([] { return true; });
        char16_t* back = nullptr;
        std::int32_t length = -1;
        EXPECT_EQ(failureCode([&] {
                      if (stopped.whileWriting) {
                          element.writeValues(text.data(), static_cast<std::int32_t>(text.size()), nullptr);
                      } else {
                          element.readValues(&back, &length, nullptr);
                      }
                  }),
                  result::kStopQuietly);
        EXPECT_EQ(back, nullptr);
    }
}

TEST_F(StreamTest, TextWrittenTwiceIsJoinedAndNoTextLeavesTheOutputs) {
    CStream element(storage.rootStream(), "TEXT", 1);
    char16_t* text = reinterpret_cast<char16_t*>(1);
    std::int32_t length = 77;
    element.readValues(&text, &length, nullptr);
    EXPECT_EQ(text, reinterpret_cast<char16_t*>(1));
    EXPECT_EQ(length, 77);

    element.writeValues(u"ab", 2, nullptr);
    element.writeValues(u"cd", 2, nullptr);
    element.writeValues(u"ignored", 0, nullptr);
    text = nullptr;
    element.readValues(&text, &length, nullptr);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::u16string(text, static_cast<std::size_t>(length)), u"abcd");
    EXPECT_EQ(text[length], 0);
    freeMemory(text);
}

TEST_F(StreamTest, RawTextIsAddedAndGivenBackAsStored) {
    CStream element(storage.rootStream(), "PIC-DATA", 1);
    char* text = nullptr;
    std::int32_t length = -1;
    element.getText(&text, &length);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(length, -1);

    element.addText("QUJD\r\n", 6);
    element.addText("ignored", 0);
    element.addText("RA==", 4);
    element.getText(&text, &length);
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "QUJD\r\nRA==");
    EXPECT_EQ(length, 10);
    freeMemory(text);
}

TEST_F(StreamTest, ChildrenAreFoundByNameAndByAttribute) {
    CStream* root = storage.rootStream();
    for (int mark : {3, -1, 12}) {
        CStream story(root, "footnoteStory", 1);
        story.writeValues(nullptr, 0, "StoryMark %l StoryName %s Visible %d", mark, mark == 12 ? "twelve & 12%" : "other",
                          mark == -1 ? 1 : 0);
    }
    CStream first(root, "footnoteStory", 0);
    std::int32_t mark = 0;
    first.readValues(nullptr, nullptr, "StoryMark %l", &mark);
    EXPECT_EQ(mark, 3);

    const std::int32_t wanted = -1;
    CStream byInteger(root, "footnoteStory", "StoryMark", &wanted, childmatch::kInteger);
    byInteger.readValues(nullptr, nullptr, "StoryMark %l", &mark);
    EXPECT_EQ(mark, -1);
    // A text that the storage keeps %-encoded is found by the text itself.
    CStream byText(root, "footnoteStory", "StoryName", "twelve & 12%", childmatch::kText);
    byText.readValues(nullptr, nullptr, "StoryMark %l", &mark);
    EXPECT_EQ(mark, 12);
    const std::int16_t yes = 1;
    CStream byBoolean(root, "footnoteStory", "Visible", &yes, childmatch::kBoolean);
    EXPECT_EQ(byBoolean.getNode(), byInteger.getNode());

    const std::int32_t absent = 99;
    const std::function<void()> misses[] = {
        [&] { CStream missing(root, "mainStory", 0); },
        [&] { CStream missing(root, "footnoteStory", "StoryMark", &absent, childmatch::kInteger); },
        [&] { CStream missing(root, "footnoteStory", "StoryMark", &absent, 9); },
        [&] { CStream empty(nullptr, nullptr, 0); CStream missing(&empty, "x", 0); },
    };
    for (const auto& miss : misses) {
        const CFail failure = failureOf(miss);
        EXPECT_EQ(failure.error, result::kOutOfMemory);
        EXPECT_STREQ(failure.fileName, "BStorage");
    }
}

// Among thousands of children (a document's notes) each is found by name without a walk past the others:
// the first of a name, children appended since through another stream, the first by attribute among
// several of one name, and nothing that was removed.
TEST_F(StreamTest, ManyChildrenAreFoundAsFewAre) {
    CStream* root = storage.rootStream();
    CStream parent(root, "SHEET_0", 1);
    const auto nameOf = [](int index) { return "footnoteStory" + std::to_string(index); };
    for (int index = 0; index < 3000; ++index) {
        CStream story(&parent, nameOf(index).c_str(), 1);
        story.writeValues(nullptr, 0, "StoryMark %l", index);
    }
    const auto markOf = [&](const char* name) {
        CStream found(&parent, name, 0);
        std::int32_t mark = -1;
        found.readValues(nullptr, nullptr, "StoryMark %l", &mark);
        return mark;
    };
    EXPECT_EQ(markOf("footnoteStory2999"), 2999);
    EXPECT_EQ(markOf("footnoteStory5"), 5);

    // Appended through another stream of the same element, after the look-ups above.
    CStream sameParent(root, "SHEET_0", 0);
    for (int mark : {7000, 7001}) {
        CStream twin(&sameParent, "twin", 1);
        twin.writeValues(nullptr, 0, "StoryMark %l", mark);
    }
    EXPECT_EQ(markOf("twin"), 7000);
    CStream(&sameParent, nameOf(5).c_str(), 1).writeValues(nullptr, 0, "StoryMark %l", 7002);
    EXPECT_EQ(markOf("footnoteStory5"), 5) << "the first of its name, not the one appended last";
    const std::int32_t second = 7001;
    CStream byMark(&parent, "twin", "StoryMark", &second, childmatch::kInteger);
    EXPECT_EQ(byMark.getNode()->prev, CStream(&parent, "twin", 0).getNode());

    {
        CStream doomed(&sameParent, nameOf(1500).c_str(), 0);
        doomed.remove();
    }
    EXPECT_NE(failureOf([&] { CStream gone(&parent, nameOf(1500).c_str(), 0); }).error, 0);
    EXPECT_EQ(markOf("footnoteStory1501"), 1501);
}

// Thousands of stories of one name (a document's tables, its text boxes), each found by its mark or name
// as a walk from the first would find it: the first of two that share a value, a value written onto a
// story after the look-ups began, a story appended since, and nothing that was removed.
TEST_F(StreamTest, ManyStoriesOfOneNameAreFoundByTheirValuesAsFewAre) {
    CStream* root = storage.rootStream();
    CStream sheet(root, "SHEET_0", 1);
    for (int index = 0; index < 3000; ++index) {
        CStream story(&sheet, "tableStory", 1);
        const int mark = index == 2000 ? 10 : index;  // the story at 2000 repeats the mark of the one at 10
        story.writeValues(nullptr, 0, "StoryMark %l StoryName %s", mark, ("box " + std::to_string(index)).c_str());
    }
    const auto positionOf = [&](const xmlNode* story) {
        int position = 0;
        for (const xmlNode* at = sheet.getNode()->children; at != story; at = at->next) ++position;
        return position;
    };
    const auto byMark = [&](std::int32_t mark) {
        return positionOf(CStream(&sheet, "tableStory", "StoryMark", &mark, childmatch::kInteger).getNode());
    };
    const auto byName = [&](const std::string& name) {
        return positionOf(CStream(&sheet, "tableStory", "StoryName", name.c_str(), childmatch::kText).getNode());
    };
    for (int index : {2999, 1, 17, 2500}) {
        EXPECT_EQ(byMark(index), index);
        EXPECT_EQ(byName("box " + std::to_string(index)), index);
    }
    EXPECT_EQ(byMark(10), 10) << "the first of two stories with one mark";

    CStream renamed(&sheet, "tableStory", "StoryName", "box 1234", childmatch::kText);
    renamed.writeValues(nullptr, 0, "StoryMark %l", 70000);
    EXPECT_EQ(byMark(70000), 1234) << "a mark written after the look-ups began";
    {
        CStream appended(&sheet, "tableStory", 1);
        appended.writeValues(nullptr, 0, "StoryMark %l StoryName %s", 80000, "last box");
    }
    EXPECT_EQ(byMark(80000), 3000);
    EXPECT_EQ(byName("last box"), 3000);
    {
        std::int32_t doomedMark = 1500;
        CStream doomed(&sheet, "tableStory", "StoryMark", &doomedMark, childmatch::kInteger);
        doomed.remove();
    }
    const std::int32_t removedMark = 1500;
    const auto findRemoved = [&] { CStream gone(&sheet, "tableStory", "StoryMark", &removedMark, childmatch::kInteger); };
    EXPECT_NE(failureOf(findRemoved).error, 0);
    EXPECT_EQ(byMark(1501), 1500) << "the stories after it moved up one";
}

TEST_F(StreamTest, ARemovedElementIsNoLongerFoundAndTheRootStays) {
    CStream* root = storage.rootStream();
    {
        CStream doomed(root, "FORM", 1);
        CStream inner(&doomed, "Form000", 1);
        EXPECT_EQ(doomed.remove(), 0);
        EXPECT_EQ(doomed.getNode(), nullptr);
    }
    EXPECT_EQ(CStream::findChild(root->getNode()->children, "FORM", nullptr, nullptr, 0), nullptr);
    EXPECT_EQ(root->remove(), 0);
    EXPECT_EQ(xmlDocGetRootElement(storage.getDocument()), root->getNode());
}

// Short values are shared through the document's dictionary, longer ones kept each on its own: an
// attribute written again holds only its last value whichever way the old and the new one are kept, and
// an element sharing a value is not touched by another's change.
TEST_F(StreamTest, AnAttributeWrittenAgainHoldsOnlyItsLastValue) {
    CStream element(storage.rootStream(), "E", 1);
    CStream other(storage.rootStream(), "F", 1);
    for (const char* value : {"1", "123456789", "-1", "", "abcdefghij", "7"}) {
        other.writeValues(nullptr, 0, "key %s", "1");
        element.writeValues(nullptr, 0, "key %s other %d", value, 3);
        char read[32] = "unread";
        element.readValues(nullptr, nullptr, "key %s", read);
        EXPECT_STREQ(read, value);
    }
    const std::string saved = storagetest::documentText(storage);
    EXPECT_NE(saved.find("<E key=\"7\" other=\"3\"/><F key=\"1\"/>"), std::string::npos) << saved;
}

TEST_F(StreamTest, AnElementWithoutParentBelongsToNoTreeAndIsFreedWithItsStream) {
    CStream loose(nullptr, "Loose", 1);
    ASSERT_NE(loose.getNode(), nullptr);
    loose.writeValues(u"text", 4, "a %d", 5);
    EXPECT_EQ(loose.getNode()->parent, nullptr);
    EXPECT_EQ(CStream::findChild(storage.rootStream()->getNode()->children, "Loose", nullptr, nullptr, 0), nullptr);
}

}  // namespace
