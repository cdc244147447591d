// The document-parameter reader over damaged, incomplete and stopped readings: what the block holds and
// what the reader answers.
#include <functional>

#include "model/storage/IndexedName.h"

#include "tests/engine/export/DocParamsTestSupport.h"
#include "tests/support/RecordingProgress.h"

namespace docparamstest {
namespace {

using elementtree::child;

// Presses Stop at the n-th poll (0: never); the request stays, as the window's Stop flag does.
class StopAtPoll : public testsupport::RecordingProgress {
public:
    explicit StopAtPoll(int stopAt) : stopAt(stopAt) {}
    // The count rises before the comparison, so polls are numbered from 1: with stopAt 3 the first
    // two polls answer 0 and the third and later ones answer 1. Polls after the Stop are still
    // counted, which lets a test notice them.
    std::int16_t poll() override {
        ++polls;
        return stopAt != 0 && polls >= stopAt ? 1 : 0;
    }
    int stopAt;
};

// The lookup hands out a const node; the cast is needed because the tests change the tree, which
// the fixture holds as a mutable document.
xmlNode* element(xmlNode* parent, const char* name) {
    return const_cast<xmlNode*>(child(parent, name));
}

// Unlinking comes first because xmlFreeNode does not detach the node: the parent would keep a
// pointer to freed memory and free it again with the document.
void removeElement(xmlNode* node) {
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

// Replaces the attribute if it exists and creates it otherwise. libxml2 copies the text, so a
// temporary string may be passed.
void setAttribute(xmlNode* node, const char* name, const std::string& value) {
    xmlSetProp(node, BAD_CAST name, BAD_CAST value.c_str());
}

// What the reader left in the block, by table.
struct Tables {
    // The cases fill these flags by position, so their order must stay in step with the rows
    // below. The lists flag covers both the definitions and the picture bullets.
    bool fonts, styles, lists, colors, authors, background, head;
};

// A table counts as read when it has as many entries as the importer gave, and as unread when it
// is empty; contents are compared only for the head and the mark.
void expectTables(const XParamBlock& block, const BlockCopy& given, Tables expected, const std::string& where) {
    // copyBlock calls into the font, style, colour and author tables without a null check, so even
    // a reading that ended at once must have set them up.
    const BlockCopy read = copyBlock(block);
    EXPECT_EQ(read.fonts.size(), expected.fonts ? given.fonts.size() : 0u) << where;
    EXPECT_EQ(read.styles.size(), expected.styles ? given.styles.size() : 0u) << where;
    EXPECT_EQ(read.listDefs.size(), expected.lists ? given.listDefs.size() : 0u) << where;
    EXPECT_EQ(read.bulletIds.size(), expected.lists ? given.bulletIds.size() : 0u) << where;
    EXPECT_EQ(read.colors.size(), expected.colors ? given.colors.size() : 0u) << where;
    EXPECT_EQ(read.authors.size(), expected.authors ? given.authors.size() : 0u) << where;
    // 61 is the length of the background text that fillDocument stores.
    EXPECT_EQ(read.backgroundLength, expected.background ? 61 : 0) << where;
    EXPECT_NE(block.theme, nullptr) << where << ": the block is always set up";
    if (expected.head) {
        EXPECT_EQ(read.head.numOfWords, given.head.numOfWords) << where;
        EXPECT_EQ(read.mark, given.mark) << where;
    } else {
        XHead defaults;
        initXHead(&defaults);
        EXPECT_TRUE(equalXHead(read.head, defaults)) << where << ": the head keeps its defaults";
        EXPECT_EQ(read.mark, "") << where;
    }
}

TEST_F(DocParamsTest, AMissingElementEndsTheReadingWithWhatWasReadBeforeIt) {
    struct Case {
        const char* missing;
        Tables left;
    };
    // Each row also pins the reading order: without LISTS the fonts and styles are already there,
    // and without THEME everything is there except the head, which is therefore filled after it.
    const Case cases[] = {
        {"XInfo", {false, false, false, false, false, false, false}},
        {"FONTS", {false, false, false, false, false, false, false}},
        {"LISTS", {true, true, false, false, false, false, false}},
        {"THEME", {true, true, true, true, true, true, false}},
    };
    for (const Case& test : cases) {
        // Imported anew for each case, because the removal below changes the tree for good.
        importDocument();
        removeElement(element(documentNode, test.missing));
        // This window never stops, so the answer 0 can come only from the missing element.
        StopAtPoll window(0);
        std::int32_t counter = 0;
        EXPECT_EQ(readBack(&window, &counter), 0) << test.missing;
        expectTables(block, given, test.left, std::string("without ") + test.missing);
        // Exactly one status is expected here: the first step is announced before XInfo is found
        // missing, and no later step begins.
        if (std::string(test.missing) == "XInfo") {
            EXPECT_EQ(window.events, (std::vector<std::string>{"status Preparing to write converted file..."}));
        }
        // The next readBack fills the same member block, so the tables of this round have to be
        // released first.
        disposeXParamBlock(&block);
    }
}

TEST_F(DocParamsTest, AStopEndsTheReadingAtTheCheckThatSawIt) {
    const Tables readBeforeStop[] = {
        {false, false, false, false, false, false, false},  // first check: before the document information
        {false, false, false, false, false, false, false},  // before the fonts
        {true, false, false, false, false, false, false},   // before the styles
        {true, true, false, false, false, false, false},    // before the lists
        {true, true, true, false, false, false, false},     // before the colours
        {true, true, true, true, true, true, true},         // the last: the block is whole, the answer still 0
    };
    // One import serves all six readings, since nothing in the loop changes the tree.
    importDocument();
    for (int poll = 1; poll <= 6; ++poll) {
        StopAtPoll window(poll);
        std::int32_t counter = 40;
        EXPECT_EQ(readBack(&window, &counter), 0) << "Stop at poll " << poll;
        EXPECT_EQ(window.polls, poll) << "nothing polls after the Stop";
        expectTables(block, given, readBeforeStop[poll - 1], "Stop at poll " + std::to_string(poll));
        disposeXParamBlock(&block);
    }
}

// Each step shows the status, without the count a person could make nothing of, and advances the
// caller's counter; a reading without a window leaves the counter alone.
TEST_F(DocParamsTest, EachStepShowsTheStatusAndCountsWhichAWindowlessReadingLeavesAlone) {
    importDocument();
    StopAtPoll window(0);
    std::int32_t counter = 7;
    ASSERT_EQ(readBack(&window, &counter), 1);
    // Six steps, each adding one: 7 becomes 13.
    EXPECT_EQ(counter, 13);
    EXPECT_EQ(window.events, std::vector<std::string>(6, "status Preparing to write converted file..."));
    disposeXParamBlock(&block);

    counter = 7;
    ASSERT_EQ(readBack(nullptr, &counter), 1);
    EXPECT_EQ(counter, 7);
}

TEST_F(DocParamsTest, ASubStyleCountAboveTheSlotsReadsAsManySubStylesAsThereAreSlots) {
    importDocument();
    // The outer STYLE000 is the fixture's first style, which has three sub-styles; the inner
    // STYLE000 is the first of these and serves as the model for the copies.
    xmlNode* table = element(element(documentNode, "STYLES"), "STYLE000");
    const xmlNode* model = child(table, "STYLE000");
    // Numbers 3 to kMaxSubStyles + 2 join the existing 0 to 2, so kMaxSubStyles + 3 elements
    // really exist and the limit met is that of the slots, not of the elements.
    for (int sub = 3; sub < kMaxSubStyles + 3; ++sub) {
        xmlNode* copy = xmlCopyNode(const_cast<xmlNode*>(model), 1);
        xmlNodeSetName(copy, BAD_CAST IndexedName("STYLE%03d", sub).c_str());
        xmlAddChild(table, copy);
    }
    // 32767 names far more sub-styles than there are elements, yet the reading must still succeed;
    // a negative count reads as none.
    for (const auto& [stored, kept] : std::vector<std::pair<std::string, int>>{{std::to_string(kMaxSubStyles + 3), kMaxSubStyles}, {"32767", kMaxSubStyles}, {"-4", 0}}) {
        setAttribute(table, "XStyle_styleSubCount", stored);
        ASSERT_EQ(readBack(), 1) << stored;
        const StyleRecord style = block.styles->get(1);
        EXPECT_EQ(style->styleSubCount, kept) << stored;
        for (int sub = 0; sub < kMaxSubStyles; ++sub)
            EXPECT_EQ(style->subStyles[sub] != nullptr, sub < kept) << stored << " sub-style " << sub;
        disposeXParamBlock(&block);
    }
}

TEST_F(DocParamsTest, DamagedTablesEndTheReadingWithoutGarbage) {
    struct Case {
        const char* what;
        std::function<void(xmlNode* document)> damage;
        std::function<void(const XParamBlock& block)> check;
        // 1 when the reading must run to its end, 0 when the damage must cut it short.
        int answer;
    };
    const Case cases[] = {
        {"fewer fonts than counted",
         [](xmlNode* document) { setAttribute(element(document, "FONTS"), "fontLength", "6"); },
         [](const XParamBlock& read) { EXPECT_EQ(read.fonts->getCount(), 4); }, 0},
        {"a font without its keys reads as zero",
         [](xmlNode* document) {
             // Element names count from 0 and the table from 1, so FONT001 is entry 2. Removing
             // the first property moves the next one to the front, so the loop ends once none is
             // left.
             xmlNode* font = element(element(document, "FONTS"), "FONT001");
             while (font->properties != nullptr) xmlRemoveProp(font->properties);
         },
         [](const XParamBlock& read) {
             XFont zero{};
             EXPECT_TRUE(equalXFont(*read.fonts->get(2), zero));
         },
         1},
        {"a style without its paragraph record",
         [](xmlNode* document) { removeElement(element(element(element(document, "STYLES"), "STYLE001"), "styleRule")); },
         [](const XParamBlock& read) { EXPECT_EQ(read.styles->getCount(), 1); }, 0},
        {"a list level without its character record",
         [](xmlNode* document) {
             removeElement(element(element(element(element(document, "LISTS"), "LISTOVR000"), "LEVEL008"), "levelForm"));
         },
         [](const XParamBlock& read) {
             // The definitions and the override stay counted although the override's last level
             // failed; the bullets come later and are never reached.
             EXPECT_EQ(read.listDefCount, 2);
             EXPECT_EQ(read.listOvrCount, 1);
             EXPECT_EQ(read.listPicCount, 0);
             ASSERT_NE(read.listOvrs[0].levels, nullptr);
             // Index 7 is the last level with a text in the fixture, which gives none to levels
             // where i % 3 is 2, such as 8.
             EXPECT_NE((*read.listOvrs[0].levels)[7].levelText, nullptr);
         },
         0},
        // The writer leaves out the levels a definition never set; an override's nine go together, but a
        // level left out of them reads the same way.
        {"list levels left out read as cleared ones",
         [](xmlNode* document) {
             xmlNode* lists = element(document, "LISTS");
             removeElement(element(element(lists, "LISTOVR000"), "LEVEL008"));
             removeElement(element(element(lists, "LISTDEF000"), "LEVEL003"));
         },
         [](const XParamBlock& read) {
             ASSERT_EQ(read.listDefCount, 2);
             // A definition holds a pointer for each level, so a missing level is null; an
             // override holds its nine levels in one block, so there the missing one is a zeroed
             // record.
             EXPECT_EQ(read.listDefs[0].levels[3], nullptr);
             EXPECT_NE(read.listDefs[0].levels[4], nullptr);
             ASSERT_NE(read.listOvrs[0].levels, nullptr);
             EXPECT_NE((*read.listOvrs[0].levels)[7].levelText, nullptr);
             const XListLevel cleared{};
             EXPECT_TRUE(equalXListLevel((*read.listOvrs[0].levels)[8], cleared));
         },
         1},
        {"a negative list count",
         [](xmlNode* document) { setAttribute(element(document, "LISTS"), "listDefCount", "-3"); },
         [](const XParamBlock& read) {
             // The count is kept as stored, but no array is made for it; loops running from 0 up
             // to the count do nothing.
             EXPECT_EQ(read.listDefCount, -3);
             EXPECT_EQ(read.listDefs, nullptr);
         },
         1},
        {"colour channels outside 0 to 65535",
         [](xmlNode* document) {
             xmlNode* color = element(element(document, "COLORS"), "COLOR000");
             // Both outside values must read as 0. Wrapping to 16 bits would turn -1 into 65535,
             // and clamping would do the same to 65536; 65535 itself is still in range.
             setAttribute(color, "color_red", "-1");
             setAttribute(color, "color_green", "65536");
             setAttribute(color, "color_blue", "65535");
         },
         [](const XParamBlock& read) {
             const RGBColor* color = read.colors->get(1);
             EXPECT_EQ(color->red, 0);
             EXPECT_EQ(color->green, 0);
             EXPECT_EQ(color->blue, 65535);
         },
         1},
        // The writer stores an empty slot of the table as an element without channels; it reads back empty,
        // not black, and the colours after it keep their places.
        {"a colour without channels is an empty slot",
         [](xmlNode* document) {
             xmlNode* color = element(element(document, "COLORS"), "COLOR000");
             while (color->properties != nullptr) xmlRemoveProp(color->properties);
         },
         [](const XParamBlock& read) {
             EXPECT_EQ(read.colors->get(1), nullptr);
             EXPECT_NE(read.colors->get(2), nullptr);
         },
         1},
        {"a background too long for the side buffer",
         [](xmlNode* document) {
             xmlNode* background = element(document, "BACKGROUND");
             xmlNodeSetContent(background, BAD_CAST std::string(1400, 'Q').c_str());
         },
         [](const XParamBlock& read) {
             // The authors are read before the background, so they survive its failure.
             EXPECT_EQ(read.authors->getCount(), 2);
             EXPECT_EQ(read.backgroundText[0], '\0') << "the side buffer is untouched";
         },
         0},
    };
    for (const Case& test : cases) {
        importDocument();
        test.damage(documentNode);
        EXPECT_EQ(readBack(), test.answer) << test.what;
        SCOPED_TRACE(test.what);
        // An ASSERT that fails inside a check returns only from that lambda, so the block is still
        // disposed and the remaining cases still run.
        test.check(block);
        disposeXParamBlock(&block);
    }
}

}  // namespace
}  // namespace docparamstest
