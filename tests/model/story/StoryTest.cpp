/*
 * Checks a CStory against the XML elements it keeps: how the story element is named and found, how
 * appended text becomes numbered runs, and what loading makes of them. Most tests append through
 * StoryStorage, whose records carry over from one append to the next, then read back through
 * LoadedStory or look at the elements directly. A run stores its changes against the run before
 * it, so many tests damage an element, a count or a write and check what the later runs build on.
 * The rest cover pictures stored once and referred to again, the row count, and polling for Stop
 * while loading.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/CRandom.h"
#include "foundation/memory/Memory.h"
#include "model/CPicture.h"
#include "model/records/ChangeMask.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XFormWriter.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/records/section/XPageWriter.h"
#include "model/storage/AttributeWriteFailure.h"
#include "model/story/CStory.h"
#include "model/story/StoredPictures.h"
#include "model/story/StoryKeys.h"
#include "platform/process/AllocationFailure.h"
#include "platform/process/Clock.h"
#include "resources/UIStringIds.h"
#include "tests/model/storage/StorageTestSupport.h"
#include "tests/model/story/StoryTestSupport.h"

namespace {

using storytest::childNames;
using storytest::RecordingSink;
using storytest::StoryStorage;

// The shift inside the byte comes first, then the move to that byte. Bit 11 gives 0x80 >> 3 = 0x10
// in byte 1, so 0x1000; bit 13 gives 0x04 in byte 1, so 0x0400. Bits from 64 up do not fit the
// result.
constexpr std::uint64_t bitNumber(int bit) {
    // Change bit n is the top bit of byte n / 8, and the mask reads as a little-endian number.
    return std::uint64_t{0x80} >> (bit % 8) << (8 * (bit / 8));
}

std::string elementName(CStream* stream) {
    return reinterpret_cast<const char*>(stream->getNode()->name);
}

// ---- the story element ----

TEST(StoryElement, IsNamedAfterItsKindAndMark) {
    struct Case {
        std::int16_t kind;
        std::int32_t mark;
        const char* name;
    };
    // A mark of -1 leaves the number out. Other marks are padded with zeros to four characters,
    // the sign counted among them, so -5 gives "-005", while longer numbers keep all their digits.
    const Case cases[] = {{storykind::kTable, -1, "tableStory"},
                          {storykind::kTable, 0, "tableStory0000"},
                          {storykind::kTable, 10000, "tableStory10000"},
                          {storykind::kTable, INT32_MAX, "tableStory2147483647"},
                          {storykind::kTable, -5, "tableStory-005"},
                          {storykind::kFootnote, 12, "footnoteStory0012"},
                          {storykind::kBookmark, 3, "bookMarkStory0003"},
                          {storykind::kMain, -1, "mainStory"}};
    StoryStorage storage;
    for (const Case& c : cases) {
        const auto story = storage.create(c.kind, c.mark);
        EXPECT_EQ(elementName(story->getStoryStream()), c.name);
        EXPECT_EQ(childNames(story->getStoryStream()), (std::vector<std::string>{"TEXT", "FORM", "RULE", "PAGE"}));
    }
    // A kind without an element name is refused when the story is created, with 22, whereas a
    // story that is not found gives 12 further down.
    const CFail badKind = storagetest::failureOf([&] { storage.create(11, 0); });
    EXPECT_EQ(badKind.error, 22);
}

TEST(StoryElement, CarriesTheHostsHeaderAndFindsItAgain) {
    StoryStorage storage;
    // The header is taken from the block at the time of create, so the fields are set first, and a
    // change made afterwards reaches just the next story.
    storage.block->storyType = 4;
    storage.block->storyMark = -7;
    std::strcpy(storage.block->storyName, "Comment1");
    storage.create(storykind::kComment, 2);
    storage.block->storyName[0] = 'X';  // a second story of the same name pattern with another name
    storage.create(storykind::kComment, 2);

    // Found by name: the first of that name.
    CStory byName(nullptr, storage.root(), nullptr, storykind::kComment, 2, 0);
    std::int32_t type = 0;
    std::int32_t mark = 0;
    char name[kStoryNameBytes] = {};
    byName.getStoryStream()->readValues(nullptr, nullptr, "StoryType %l StoryMark %l StoryName %s", &type, &mark, name);
    EXPECT_EQ(type, 4);
    EXPECT_EQ(mark, -7);
    EXPECT_STREQ(name, "Comment1");

    // Found by attribute: the second one.
    CStory byAttribute(nullptr, storage.root(), nullptr, storykind::kComment, 2, 0, "StoryName", "Xomment1",
                       childmatch::kText);
    EXPECT_NE(byAttribute.getStoryStream()->getNode(), byName.getStoryStream()->getNode());
    // An integer is matched through a pointer to the wanted value. Both stories carry -7, so this
    // search also shows that the first match in storage order wins.
    const std::int32_t wantedMark = -7;
    CStory byMark(nullptr, storage.root(), nullptr, storykind::kComment, 2, 0, "StoryMark", &wantedMark,
                  childmatch::kInteger);
    EXPECT_EQ(byMark.getStoryStream()->getNode(), byName.getStoryStream()->getNode());
}

TEST(StoryElement, AMissingStoryFailsToOpen) {
    StoryStorage storage;
    // The last argument 0 asks for an existing story: the constructor raises 12 instead of adding
    // an element to the storage.
    const CFail failure = storagetest::failureOf([&] { CStory missing(nullptr, storage.root(), nullptr, 9, 0, 0); });
    EXPECT_EQ(failure.error, 12);
}

TEST(StoryElement, AScratchStoryLivesOutsideEveryDocumentWithoutHeader) {
    CStory scratch;
    xmlNode* node = scratch.getStoryStream()->getNode();
    EXPECT_STREQ(reinterpret_cast<const char*>(node->name), "nullStory0000");
    EXPECT_EQ(node->parent, nullptr);
    EXPECT_EQ(node->properties, nullptr);

    // It takes text and runs like any story.
    XForm form;
    XRule rule;
    XPage page;
    initXForm(&form);
    initXRule(&rule);
    initXPage(&page, 0);
    // The length counts UTF-16 units without a terminator. The whole text has one format, so the
    // form count of 2 below is one run and its sentinel.
    scratch.appendText(u"list 1.", 7, &form, &rule, &page, -1);
    storytest::LoadedStory loaded;
    loaded.load(scratch);
    EXPECT_EQ(loaded.textString(), u"list 1.");
    EXPECT_EQ(loaded.formCount, 2);
}

TEST(StoryElement, RemovedFromItsStorageItIsGoneAndItsStreamsStaySafe) {
    StoryStorage storage;
    auto story = storage.create(storykind::kFootnote, 1);
    storage.append(*story, u"note");
    // The CStory object outlives its element here. Later calls on it have to notice that the
    // element is gone and raise 12, for loading as well as for appending.
    EXPECT_EQ(story->removeFromStorage(), 0);
    EXPECT_TRUE(childNames(storage.root()).empty());
    const CFail failure = storagetest::failureOf([&] { storytest::LoadedStory loaded; loaded.load(*story); });
    EXPECT_EQ(failure.error, 12);
    // Runs are dropped quietly; the text has nowhere to go.
    EXPECT_EQ(storagetest::failureOf([&] { storage.append(*story, u"x"); }).error, 12);
}

// ---- runs stored and loaded ----

class StoryRunsTest : public ::testing::Test {
protected:
    // The colour is set once and then left alone, so later runs see no change in it and do not
    // store it. That makes it the probe for whether loading carries fields forward from run to
    // run.
    void SetUp() override {
        story = storage.create();
        storage.form().txtFore = {1, 2, 3};  // only the first run stores it
    }

    // Three chunks in three character formats.
    void appendThreeRuns() {
        // The runs start at 0, 2 and 5. The record keeps its last state, size 120 and bold, so a
        // test that appends more text after this call continues from that format unless it changes
        // the record.
        storage.form().txtSize = 100;
        storage.append(*story, u"ab");
        storage.form().txtSize = 240;
        storage.append(*story, u"cde");
        storage.form().txtSize = 120;
        storage.form().txtFace = kFaceBold;
        storage.append(*story, u"f");
    }

    StoryStorage storage;
    std::unique_ptr<CStory> story;
};

TEST_F(StoryRunsTest, AStoryOfThreeRunsLoadsWholeWithItsSentinels) {
    appendThreeRuns();
    storytest::LoadedStory loaded;
    loaded.load(*story);

    EXPECT_EQ(loaded.textString(), u"abcdef");
    // Counts of a loaded story include the sentinel, so three runs give 4. The sentinel's position
    // of INT_MAX lets a run's end be taken from the next entry's start, for the last run too.
    ASSERT_EQ(loaded.formCount, 4);
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 5, INT_MAX}));
    EXPECT_EQ(changeMaskNumber(loaded.forms[3].changeBits), 0u);
    const std::int16_t sizes[] = {100, 240, 120};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(loaded.forms[i].txtSize, sizes[i]) << i;
        EXPECT_EQ(loaded.forms[i].txtFore.green, 2) << "a field stored only in Form000 reaches run " << i;
    }
    EXPECT_EQ(loaded.forms[2].txtFace, kFaceBold);
    EXPECT_EQ(loaded.forms[1].txtFace, 0u);

    // One paragraph and one section run, each with its sentinel.
    ASSERT_EQ(loaded.ruleCount, 2);
    EXPECT_EQ(loaded.rules[0].position, 0);
    EXPECT_EQ(loaded.rules[1].position, INT_MAX);
    EXPECT_EQ(loaded.rules[0].widowControl, 1);
    ASSERT_EQ(loaded.pageCount, 2);
    EXPECT_EQ(loaded.pages[0].pageWidth, kLetterPageWidth);
    EXPECT_EQ(loaded.pages[1].position, INT_MAX);
}

TEST_F(StoryRunsTest, TheFirstRunCarriesEveryBitAndALaterOneOnlyWhatChanged) {
    appendThreeRuns();
    storytest::LoadedStory loaded;
    loaded.load(*story);
    // The first run has nothing before it to differ from, so its mask is full even for fields the
    // storage left out. The third run differs from the second in size, 240 to 120, and in face,
    // hence the two bits.
    EXPECT_EQ(changeMaskNumber(loaded.forms[0].changeBits), ~std::uint64_t{0});
    EXPECT_EQ(changeMaskNumber(loaded.forms[1].changeBits), bitNumber(11));  // txtSize alone
    EXPECT_EQ(changeMaskNumber(loaded.forms[2].changeBits), bitNumber(11) | bitNumber(13));
    EXPECT_EQ(changeMaskNumber(loaded.rules[0].changeBits), ~std::uint64_t{0});
    // The records passed in come back as the last unit left them: that unit started a run.
    EXPECT_EQ(changeMaskNumber(storage.form().changeBits), bitNumber(11) | bitNumber(13));
    EXPECT_EQ(storage.form().position, 5);
    EXPECT_EQ(changeMaskNumber(storage.rule().changeBits), 0u);
}

TEST_F(StoryRunsTest, ANewUniqueValueStartsARunWithoutABit) {
    storage.append(*story, u"ab");
    // uniqueBits has no change bit of its own, yet a new value splits the text. A run with an
    // empty mask is therefore a real run and must not be dropped or merged as unchanged.
    storage.form().uniqueBits = 5;
    storage.append(*story, u"cd");
    storytest::LoadedStory loaded;
    loaded.load(*story);
    ASSERT_EQ(loaded.formCount, 3);
    EXPECT_EQ(loaded.forms[1].position, 2);
    EXPECT_EQ(loaded.forms[1].uniqueBits, 5);
    EXPECT_EQ(changeMaskNumber(loaded.forms[1].changeBits), 0u);
}

TEST_F(StoryRunsTest, RunElementsAreNumberedFromZeroAndForm1000FollowsForm999) {
    // One unit per run: 1001 character runs.
    for (int i = 0; i <= 1000; ++i) {
        // The size alternates so that neighbouring units differ and each starts a run: even runs
        // have 100, odd ones 101. Run 999 must therefore read 101 and run 1000 must read 100,
        // which would show a mix-up between the two.
        storage.form().txtSize = static_cast<std::int16_t>(100 + i % 2);
        storage.append(*story, u"x");
    }
    // The count is read straight from the element below, so it has to be stored first; the story
    // does not write it with each run.
    story->writeRunCounts();
    CStream forms(story->getStoryStream(), "FORM", 0);
    std::int32_t count = 0;
    forms.readValues(nullptr, nullptr, "Formz %l", &count);
    EXPECT_EQ(count, 1001);
    const std::vector<std::string> names = childNames(&forms);
    // The number is padded to three digits and grows beyond them, so names cannot be compared as
    // text to order runs: "Form1000" sorts before "Form999".
    ASSERT_EQ(names.size(), 1001u);
    EXPECT_EQ(names[0], "Form000");
    EXPECT_EQ(names[999], "Form999");
    EXPECT_EQ(names[1000], "Form1000");

    storytest::LoadedStory loaded;
    loaded.load(*story);
    ASSERT_EQ(loaded.formCount, 1002);
    EXPECT_EQ(loaded.forms[1000].position, 1000);
    EXPECT_EQ(loaded.forms[1000].txtSize, 100);
    EXPECT_EQ(loaded.forms[999].txtSize, 101);
}

TEST_F(StoryRunsTest, LoadingFindsRunElementsByNumberWhateverTheirOrder) {
    appendThreeRuns();
    // Put the elements in reverse order and add strangers whose names only resemble run names.
    CStream forms(story->getStoryStream(), "FORM", 0);
    xmlNode* list = forms.getNode();
    std::vector<xmlNode*> runs;
    // The children are collected before any is unlinked, because xmlUnlinkNode clears the links
    // this loop follows.
    for (xmlNode* child = list->children; child != nullptr; child = child->next) runs.push_back(child);
    for (xmlNode* run : runs) xmlUnlinkNode(run);
    // Most of these have the wrong number of digits or a stray letter. "Form003" is a well-formed
    // name, but its number lies past the three runs the story counts, so it must not be loaded
    // either.
    for (const char* stranger : {"Form0001", "Form01", "Form1", "Formx01", "Form002x", "Form003"}) {
        xmlAddChild(list, xmlNewDocNode(list->doc, nullptr, reinterpret_cast<const xmlChar*>(stranger), nullptr));
    }
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) xmlAddChild(list, *run);

    storytest::LoadedStory loaded;
    loaded.load(*story);
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 5, INT_MAX}));
    EXPECT_EQ(loaded.forms[2].txtFace, kFaceBold);
}

TEST_F(StoryRunsTest, AMissingRunIsLeftOutAndTheNextBuildsOnTheRunBeforeIt) {
    appendThreeRuns();
    CStream forms(story->getStoryStream(), "FORM", 0);
    CStream second(&forms, "Form001", 0);
    // The story still counts three runs, but the array must hold just the two found, with no gap
    // left for the missing one. The third run keeps its own start of 5, so the first run now
    // reaches over the text of the lost one.
    second.remove();

    storytest::LoadedStory loaded;
    loaded.load(*story);
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 5, INT_MAX}));
    EXPECT_EQ(loaded.forms[0].txtSize, 100);
    EXPECT_EQ(loaded.forms[1].txtSize, 120);
    EXPECT_EQ(loaded.forms[1].txtFore.green, 2) << "Form002 is read on top of Form000";

    // Read one by one: a missing first run is all zeros.
    XForm form;
    initXForm(&form);
    story->readForm(&form, 1, 1);
    EXPECT_EQ(form.txtSize, 0);
    EXPECT_EQ(form.styleTag, 0);
    // Reading a single run does not bring in the runs before it: the language is stored in neither
    // of the two elements asked for here, so it reads as zero. Carrying fields forward from
    // Form000 is the work of load.
    story->readForm(&form, 2, 0);
    EXPECT_EQ(form.txtSize, 120);
    EXPECT_EQ(form.txtLangVal, 0) << "run 2 holds only what changed";
}

TEST_F(StoryRunsTest, ARunCountOfZeroOrNoneFailsAndLeavesTheCallersPlaces) {
    storytest::LoadedStory empty;  // nothing appended: no runs at all
    const CFail noRuns = storagetest::failureOf([&] { empty.load(*story); });
    EXPECT_EQ(noRuns.error, 22);
    EXPECT_EQ(empty.forms, nullptr);

    appendThreeRuns();
    story->writeRunCounts();  // stored now, the count damaged below stays as it is
    CStream pages(story->getStoryStream(), "PAGE", 0);
    // Just the page count is damaged, so text, character runs and paragraph runs could all be
    // read. Load still hands over none of them: a caller gets the whole story or nothing, and has
    // no partial arrays to release after a failure.
    pages.writeValues(nullptr, 0, "Pagez %l", 0);
    storytest::LoadedStory loaded;
    const CFail zeroPages = storagetest::failureOf([&] { loaded.load(*story); });
    EXPECT_EQ(zeroPages.error, 22);
    EXPECT_EQ(loaded.text, nullptr);
    EXPECT_EQ(loaded.forms, nullptr);
    EXPECT_EQ(loaded.rules, nullptr);
}

// A run count is a claim: the arrays are as long as the run elements actually there, and a missing first
// run is all zeros.
TEST_F(StoryRunsTest, AHugeRunCountLoadsTheRunsThatAreThere) {
    appendThreeRuns();
    story->writeRunCounts();  // stored now, the counts damaged below stay as they are
    CStream forms(story->getStoryStream(), "FORM", 0);
    // This count plus a sentinel no longer fits 32 bits, so an array cannot be sized from it. The
    // runs found decide the length: three, and the sentinel makes four.
    forms.writeValues(nullptr, 0, "Formz %l", INT32_MAX);
    CStream rules(story->getStoryStream(), "RULE", 0);
    rules.writeValues(nullptr, 0, "Rulez %l", 94000);
    CStream(&rules, "Rule000", 0).remove();
    storytest::LoadedStory loaded;
    loaded.load(*story);
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 5, INT_MAX}));
    ASSERT_EQ(loaded.ruleCount, 2);
    // The same story with its Rule000 in place loads 1 here, so the 0 shows a record of zeros and
    // not a freshly initialised one.
    EXPECT_EQ(loaded.rules[0].widowControl, 0);
    EXPECT_EQ(loaded.rules[1].position, INT_MAX);
}

// Found by fuzzing: each claimed count once asked for a run array of its size (94,000 paragraph records
// are about 1 GB) before a single run was read.
TEST(StoryClaims, ClaimedRunCountsAllocateOnlyForTheRunsPresent) {
    storagetest::FileStorage file = storagetest::fixture("story-claimed-counts.xml");
    const struct {
        std::int16_t kind;
        std::int32_t formCount, ruleCount, pageCount;  // the runs there, plus the sentinel
    } cases[] = {
        {storykind::kHeader, 2, 2, 2},  // no run elements at all: one run of zeros each
        {storykind::kFooter, 3, 2, 4},  // Form000 Form001, Rule000, Page000 Page002 Page003
    };
    // Even a list without elements yields one run before the sentinel, so entry 0 of a loaded
    // array is a run. A gap is closed up: Page000, Page002 and Page003 give three runs, and the
    // sentinel makes the page count 4.
    for (const auto& c : cases) {
        CStory story(nullptr, file.root(), nullptr, c.kind, 1, 0);
        storytest::LoadedStory loaded;
        loaded.load(story);
        EXPECT_EQ(loaded.formCount, c.formCount) << c.kind;
        EXPECT_EQ(loaded.ruleCount, c.ruleCount) << c.kind;
        EXPECT_EQ(loaded.pageCount, c.pageCount) << c.kind;
    }
    // The fuzzer's own input: without a page count loading fails, after one paragraph run, not 94,000.
    CStory story(nullptr, file.root(), nullptr, storykind::kMain, -1, 0);
    storytest::LoadedStory loaded;
    EXPECT_EQ(storagetest::failureOf([&] { loaded.load(story); }).error, 22);
    EXPECT_EQ(loaded.rules, nullptr);
}

// Every allocation of a load failing in turn, the throwing ones of the standard library too: loading
// either succeeds or raises a CFail, never anything else, and leaves the caller's places as they were
// (the sanitizer build shows that nothing leaks).
TEST_F(StoryRunsTest, AnAllocationFailureAnywhereInALoadFailsCleanly) {
    appendThreeRuns();
    std::int64_t allocations = 0;
    {
        storytest::LoadedStory counting;
        // A limit that is never reached leaves the load undisturbed while its allocations are
        // counted. The count starts at the arming, so it is read while this scope is still open.
        platform::ScopedAllocationFailure never(INT64_MAX);
        counting.load(*story);
        allocations = platform::allocationsCountedSinceArmed();
    }
    // Guards the loop below: with a count near zero it would hardly run and the test would pass
    // without trying anything.
    ASSERT_GT(allocations, 5);
    for (std::int64_t n = 1; n <= allocations; ++n) {
        storytest::LoadedStory loaded;
        try {
            // The scope sits inside the try block, so unwinding disarms it before the handler
            // runs. Otherwise the checks in the handler, which build messages, could meet the
            // forced failure themselves. An exception of another type is not caught and fails the
            // test.
            platform::ScopedAllocationFailure failing(n);
            loaded.load(*story);  // a run reader absorbs its failure: the load goes on
        } catch (const CFail& failure) {
            EXPECT_EQ(failure.error, 12) << "allocation " << n;
            EXPECT_EQ(loaded.text, nullptr) << "allocation " << n;
            EXPECT_EQ(loaded.forms, nullptr) << "allocation " << n;
        }
    }
}

TEST_F(StoryRunsTest, TheHeaderReadsIntoTheCallersPlacesAndAnAbsentOneKeepsThem) {
    storage.block->storyType = 3;
    storage.block->storyMark = 9;
    std::strcpy(storage.block->storyName, "Name");
    auto withHeader = storage.create(storykind::kField, 9);
    storage.append(*withHeader, u"f");
    storytest::LoadedStory loaded;
    loaded.load(*withHeader);
    EXPECT_EQ(loaded.storyType, 3);
    EXPECT_EQ(loaded.storyMark, 9);
    EXPECT_STREQ(loaded.storyName, "Name");

    // A scratch story has no header attributes. The values put into `kept` beforehand must
    // therefore survive the load, which shows that absent keys leave the caller's places alone and
    // do not reset them.
    CStory scratch;
    scratch.appendText(u"s", 1, &storage.form(), &storage.rule(), &storage.page(), 0);
    storytest::LoadedStory kept;
    kept.storyType = 77;
    std::strcpy(kept.storyName, "kept");
    kept.load(scratch);
    EXPECT_EQ(kept.storyType, 77);
    EXPECT_STREQ(kept.storyName, "kept");
}

TEST_F(StoryRunsTest, AfterARunThatFailedToStoreTheNextRunIsStoredWhole) {
    storage.form().txtSize = 100;
    storage.append(*story, u"ab");
    storage.form().txtSize = 240;
    {
        // The second run's writes: its head keys, then txtSize, which fails.
        ScopedAttributeWriteFailure failure(4);
        // Two units are needed here. The first, at 2, starts the run whose size fails to be
        // stored; the second, at 3, has the same format but must start a run again, stored whole,
        // because the storage does not hold what the record says.
        storage.append(*story, u"xx");
    }
    storage.form().txtFace = kFaceBold;
    storage.append(*story, u"y");

    CStream forms(story->getStoryStream(), "FORM", 0);
    CStream failed(&forms, "Form001", 0);
    // The -1 tells a missing key from a stored one, since readValues leaves the place of an absent
    // key as it was.
    std::int32_t position = -1;
    std::int16_t size = -1;
    failed.readValues(nullptr, nullptr, "XForm_position %l XForm_txtSize %d", &position, &size);
    ASSERT_EQ(position, 2);
    ASSERT_EQ(size, -1) << "the failed run lacks its change";

    storytest::LoadedStory loaded;
    loaded.load(*story);
    // Four runs: "ab" at 0, the failed one at 2, the whole one at 3 and the bold "y" at 4. The
    // last stores just its face and takes 240 from the run at 3, which works because that run
    // holds the size the failed one lost.
    ASSERT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 3, 4, INT_MAX}));
    EXPECT_EQ(loaded.forms[1].txtSize, 100) << "the run that failed reads what it kept";
    EXPECT_EQ(changeMaskNumber(loaded.forms[2].changeBits), ~std::uint64_t{0}) << "the next unit is a whole run";
    EXPECT_EQ(loaded.forms[2].txtSize, 240);
    EXPECT_EQ(changeMaskNumber(loaded.forms[3].changeBits), bitNumber(13));
    EXPECT_EQ(loaded.forms[3].txtSize, 240) << "later runs build on what the storage holds";
    EXPECT_EQ(loaded.forms[3].txtFace, kFaceBold);
}

// The run counts a story keeps while it is written, as another story opening it afterwards reads them.
namespace {
// Reads through streams of its own and not through a CStory, so it sees what the storage holds and
// not what an open story has in memory. The answer is -1 when the key was never stored.
std::int32_t storedRunCount(CStream* root, const char* list, const char* key) {
    CStream story(root, "mainStory", 0);
    CStream runs(&story, list, 0);
    std::int32_t count = -1;
    runs.readAttribute(key, 'l', &count);
    return count;
}
}  // namespace

TEST_F(StoryRunsTest, AStoryEndedHoldsTheCountOfEveryRunItWroteForTheStoryThatOpensItAgain) {
    appendThreeRuns();
    story->writeRunCounts();
    storage.form().txtSize = 300;
    storage.append(*story, u"g");  // a run after the counts were stored
    // Destroying the story stores its counts once more. The explicit call above stored 3 before
    // the run for "g" was added, so without this the reopened story would miss its last run.
    story.reset();

    EXPECT_EQ(storedRunCount(storage.root(), "FORM", "Formz"), 4);
    EXPECT_EQ(storedRunCount(storage.root(), "RULE", "Rulez"), 1);
    EXPECT_EQ(storedRunCount(storage.root(), "PAGE", "Pagez"), 1);
    CStory reopened(nullptr, storage.root(), nullptr, storykind::kMain, -1, 0);
    storytest::LoadedStory loaded;
    loaded.load(reopened);
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 5, 6, INT_MAX}));
    EXPECT_EQ(loaded.forms[3].txtSize, 300);
}

TEST_F(StoryRunsTest, ARunWhoseRecordFailedIsCountedAsTheElementItLeftAndTheStoryReadsBackWhole) {
    storage.form().txtSize = 100;
    storage.append(*story, u"ab");
    storage.form().txtSize = 240;
    {
        ScopedAttributeWriteFailure failure(4);  // the second run's txtSize, after its head keys
        storage.append(*story, u"xx");
    }
    storage.form().txtFace = kFaceBold;
    storage.append(*story, u"y");
    // The count follows the elements and not the successful writes. Leaving the failed element out
    // would give 3, and the reopened story would then stop before Form003, the bold run.
    story.reset();

    EXPECT_EQ(storedRunCount(storage.root(), "FORM", "Formz"), 4) << "Form001 is there, without its change";
    CStory reopened(nullptr, storage.root(), nullptr, storykind::kMain, -1, 0);
    storytest::LoadedStory loaded;
    loaded.load(reopened);
    ASSERT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 2, 3, 4, INT_MAX}));
    EXPECT_EQ(loaded.forms[1].txtSize, 100);
    EXPECT_EQ(loaded.forms[3].txtSize, 240);
    EXPECT_EQ(loaded.forms[3].txtFace, kFaceBold);
}

TEST_F(StoryRunsTest, ARunCountTheStorageRefusesFailsAndIsStoredByTheNextTry) {
    appendThreeRuns();
    {
        ScopedAttributeWriteFailure failure(1);
        // Unlike a failed run, which append passes over, a refused count is raised to the caller.
        // The story must go on treating its counts as not stored, or the second call would write
        // nothing.
        EXPECT_EQ(storagetest::failureOf([&] { story->writeRunCounts(); }).error, result::kOutOfMemory);
    }
    EXPECT_EQ(storedRunCount(storage.root(), "FORM", "Formz"), -1);
    story->writeRunCounts();
    EXPECT_EQ(storedRunCount(storage.root(), "FORM", "Formz"), 3);
    EXPECT_EQ(storedRunCount(storage.root(), "PAGE", "Pagez"), 1);
}

// Every stored key and child of the loaded record holds what the appended record held.
template <typename Record>
void expectStoredFieldsEqual(const RecordTable& table, const Record& loaded, const Record& appended) {
    // The table has to be the one that describes Record; nothing in the signature ties the two
    // together. Rows stored in other ways, and those whose bit is kAlways, are skipped, so a
    // difference in one of them does not show here.
    for (const FieldSpec& row : table.fields) {
        const bool keyOrChild = row.storage == FieldStorage::kAttribute || row.storage == FieldStorage::kChild;
        if (keyOrChild && row.bit != kAlways) {
            EXPECT_TRUE(equalField(row, &loaded, &appended)) << table.name << row.name;
        }
    }
}

TEST_F(StoryRunsTest, TheFirstRunsStoreWhatDiffersFromFreshRecordsAndAWholeFirstRunReadsTheSame) {
    XForm fresh;
    initXForm(&fresh);
    storage.form().txtSize = 130;
    // The rate is set to its fresh value on purpose: together with the face at zero it covers both
    // reasons for leaving a key out of the first run.
    storage.form().txtRate = fresh.txtRate;
    storage.rule().spaceBefore = 240;
    storage.append(*story, u"ab");
    storage.form().txtSize = 120;
    storage.append(*story, u"c");
    // Taken after the second append, so this copy describes the run of "c" with size 120. It is
    // compared with forms[1] below, while the size 130 of forms[0] is checked on its own.
    const XForm appendedForm = storage.form();
    const XRule& appendedRule = storage.rule();
    const XPage appendedPage = storage.page();

    // Form000 lacks the keys at their fresh values.
    CStream forms(story->getStoryStream(), "FORM", 0);
    CStream first(&forms, "Form000", 0);
    std::int16_t size = -1;
    std::int16_t face = -1;
    std::int16_t rate = -1;
    first.readValues(nullptr, nullptr, "XForm_txtSize %d XForm_txtFace %d XForm_txtRate %d", &size, &face, &rate);
    EXPECT_EQ(size, 130);
    EXPECT_EQ(face, -1) << "a key at zero is left out of the first run";
    // If the fresh rate were zero, the missing key would prove no more than the face did. This
    // check keeps the next one meaningful should the default ever change.
    EXPECT_NE(fresh.txtRate, 0);
    EXPECT_EQ(rate, -1) << "so is a key at its fresh value";
    CStream pages(story->getStoryStream(), "PAGE", 0);
    CStream firstPage(&pages, "Page000", 0);
    const std::vector<std::string> pageChildren = childNames(&firstPage);
    EXPECT_EQ(std::find(pageChildren.begin(), pageChildren.end(), "COLUMNS"), pageChildren.end())
        << "column slots at zero are left out";
    CStream rules(story->getStoryStream(), "RULE", 0);
    CStream firstRule(&rules, "Rule000", 0);
    const std::vector<std::string> ruleChildren = childNames(&firstRule);
    EXPECT_EQ(std::find(ruleChildren.begin(), ruleChildren.end(), "ROWSARRAY"), ruleChildren.end())
        << "a row set as the fresh record holds it is left out";

    storytest::LoadedStory loaded;
    loaded.load(*story);
    ASSERT_EQ(loaded.formCount, 3);
    EXPECT_EQ(loaded.forms[0].txtSize, 130);
    EXPECT_EQ(loaded.forms[0].txtRate, fresh.txtRate);
    EXPECT_EQ(loaded.forms[0].txtFore.green, 2);
    EXPECT_EQ(changeMaskNumber(loaded.forms[0].changeBits), ~std::uint64_t{0});
    // The second run stored little more than its new size, so comparing all its fields also checks
    // the values that Form000 left out and that reading had to fill in from a fresh record.
    expectStoredFieldsEqual(kXFormTable, loaded.forms[1], appendedForm);
    expectStoredFieldsEqual(kXRuleTable, loaded.rules[0], appendedRule);
    EXPECT_TRUE(equalXRows(loaded.rules[0].rows, appendedRule.rows)) << "the row set left out reads as it was";
    expectStoredFieldsEqual(kXPageTable, loaded.pages[0], appendedPage);

    // First runs stored whole, as older storages hold them, load the same records.
    const auto replaceWhole = [&](const char* list, const char* name, auto write) {
        // Removes the element and makes a new one under the same name, then writes the record
        // without one to compare with, so that nothing is left out. The new element lands at the
        // end of its list, which loading allows since it looks runs up by number.
        CStream runs(story->getStoryStream(), list, 0);
        CStream(&runs, name, 0).remove();
        CStream whole(&runs, name, 1);
        ASSERT_EQ(write(&whole), 0) << name;
    };
    replaceWhole("FORM", "Form000", [&](CStream* at) { return writeXForm(at, &loaded.forms[0], nullptr); });
    replaceWhole("RULE", "Rule000", [&](CStream* at) { return writeXRule(at, &loaded.rules[0], nullptr); });
    replaceWhole("PAGE", "Page000", [&](CStream* at) { return writeXPage(at, &loaded.pages[0], nullptr); });
    storytest::LoadedStory whole;
    whole.load(*story);
    ASSERT_EQ(whole.formCount, 3);
    // Character and page records can be compared byte for byte. The paragraph record goes through
    // its field table instead, because it points to a level text and each load reads texts of its
    // own, at other addresses.
    EXPECT_EQ(std::memcmp(&whole.forms[0], &loaded.forms[0], sizeof(XForm)), 0);
    EXPECT_EQ(std::memcmp(&whole.forms[1], &loaded.forms[1], sizeof(XForm)), 0);
    EXPECT_EQ(std::memcmp(&whole.pages[0], &loaded.pages[0], sizeof(XPage)), 0);
    expectStoredFieldsEqual(kXRuleTable, whole.rules[0], loaded.rules[0]);
}

// ---- pictures and rows ----

TEST(StoryPictures, AutomaticNumbersCountFromOneAndAGivenNumberLeavesTheCounter) {
    StoryStorage storage;
    auto story = storage.create();
    CPicture picture;
    picture.fType = 3;
    story->writePicture(&picture, -1);
    story->writePicture(&picture, -1);
    // A number given by the caller is used as it is and does not move the counter, so the count
    // stays at 2 although the highest element is 7. The next automatic picture would be number 3.
    story->writePicture(&picture, 7);
    EXPECT_EQ(story->getPictureCount(), 2);
    const std::vector<std::string> names = childNames(story->getStoryStream());
    // The first four children are the story's fixed TEXT, FORM, RULE and PAGE, so the pictures
    // begin at the fifth.
    EXPECT_EQ(std::vector<std::string>(names.begin() + 4, names.end()),
              (std::vector<std::string>{"Picture000001", "Picture000002", "Picture000007"}));

    // readPicture makes a new object that the caller must dispose of; a number without an element
    // answers null, as for 3 below.
    CPicture* read = story->readPicture(7);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->getType(), 3);
    disposeObject(read);
    EXPECT_EQ(story->readPicture(3), nullptr);
}

TEST(StoryPictures, APictureAnchorStoresThePictureAndTakesItsNumber) {
    StoryStorage storage;
    auto story = storage.create();
    CPicture picture;
    storage.form().picData = &picture;
    // The literal is split after \x01 because a hex escape takes all the hex digits that follow:
    // written in one piece, "\x01b" would be the single unit 0x1B.
    storage.append(*story, u"a\x01" u"b");
    EXPECT_EQ(storage.form().picData, nullptr) << "the picture stays with the caller";
    storage.append(*story, u"\x01");  // no picture in the run: a plain unit

    storytest::LoadedStory loaded;
    loaded.load(*story);
    // The anchor gets a run to itself at 1 and "b" starts the next one at 2. The later \x01 at 3
    // has no picture in its record, so it joins the run of "b" and no fourth run appears.
    EXPECT_EQ(loaded.formPositions(), (std::vector<std::int32_t>{0, 1, 2, INT_MAX}));
    EXPECT_EQ(loaded.forms[1].txtType, 1 * 65536 + 1);
    EXPECT_EQ(loaded.forms[2].txtType, 0);
    for (std::int32_t i = 0; i + 1 < loaded.formCount; ++i) EXPECT_EQ(loaded.forms[i].picData, nullptr);
    EXPECT_EQ(loaded.textString(), u"a\x01" u"b\x01");
    CPicture* stored = story->readPicture(1);
    EXPECT_NE(stored, nullptr);
    disposeObject(stored);
}

// A picture with its own bytes and frame width, so that one read in another's place shows.
void fillPicture(CPicture& picture, const std::string& bytes, std::int32_t width) {
    // Each picture gets its own block, so two pictures with equal bytes share no memory and a
    // repeat can be recognised by content alone. The width goes into the frame, outside the bytes
    // compared.
    picture.fType = 3;
    picture.fRect = LongRect{0, 0, 100, width};
    picture.fPicData = static_cast<std::uint8_t*>(allocMemory(static_cast<std::int32_t>(bytes.size())));
    std::memcpy(picture.fPicData, bytes.data(), bytes.size());
    picture.fPicLength = static_cast<std::int32_t>(bytes.size());
}

std::string bytesOf(const CPicture& picture) {
    return std::string(reinterpret_cast<const char*>(picture.getPicData()), static_cast<std::size_t>(picture.getPicLength()));
}

TEST(StoryPictures, ARepeatedPictureIsStoredOnceAndReadBackAtEveryNumber) {
    StoryStorage storage;
    auto story = storage.create();
    const std::string first(5000, 'a');
    // The difference sits in the last of 5000 bytes, so a comparison of lengths or of the leading
    // bytes would wrongly take the two pictures for one.
    const std::string second = first.substr(0, 4999) + "b";  // same length, one byte apart
    CPicture pictures[4];
    fillPicture(pictures[0], first, 10);
    fillPicture(pictures[1], second, 20);
    fillPicture(pictures[2], first, 30);
    fillPicture(pictures[3], second, 40);
    for (CPicture& picture : pictures) story->writePicture(&picture, -1);

    // Counts the picture elements that carry their bytes. The third and fourth picture repeat the
    // first and second, so their elements exist without PIC-DATA and the four elements give 2.
    std::int32_t whole = 0;
    for (xmlNode* child = story->getStoryStream()->getNode()->children; child != nullptr; child = child->next)
        whole += CStream::findChild(child->children, "PIC-DATA", nullptr, nullptr, 0) != nullptr ? 1 : 0;
    EXPECT_EQ(whole, 2) << "each distinct picture's bytes stored once";
    // Read again and again, in turns, as drawings are: each reading has its own copy of the bytes, which
    // its reader may change.
    for (const std::int32_t number : {1, 2, 3, 3, 4, 4, 3, 1}) {
        CPicture* read = story->readPicture(number);
        ASSERT_NE(read, nullptr) << number;
        EXPECT_EQ(bytesOf(*read), bytesOf(pictures[number - 1])) << number;
        // The bytes come from the picture referred to, but the frame is stored with each number:
        // picture 3 has the bytes of picture 1 and its own right edge of 30, not 10.
        EXPECT_EQ(read->getRect()->right, pictures[number - 1].fRect.right) << "its own frame, " << number;
        read->fPicData[0] = 'z';
        disposeObject(read);
    }
    std::vector<std::int64_t> drawings;
    std::vector<std::string> visited;
    story->visitRepeatedPictures([&](const CPicture& picture, std::int64_t count) {
        visited.push_back(bytesOf(picture));
        drawings.push_back(count);
    });
    // Each distinct picture is visited once, in the order of first appearance, with all its
    // drawings counted: the one stored whole and the one that refers to it.
    EXPECT_EQ(drawings, (std::vector<std::int64_t>{2, 2}));
    EXPECT_EQ(visited, (std::vector<std::string>{first, second}));
}

// Every picture of a story with its drawings, those drawn once too: what a story written again and again
// (a header at every section) writes at each writing.
TEST(StoryPictures, EveryPictureIsVisitedWithItsDrawings) {
    StoryStorage storage;
    auto story = storage.create();
    CPicture pictures[3];
    fillPicture(pictures[0], std::string(300, 'a'), 10);
    fillPicture(pictures[1], std::string(300, 'b'), 20);
    fillPicture(pictures[2], std::string(300, 'a'), 30);
    for (CPicture& picture : pictures) story->writePicture(&picture, -1);
    EXPECT_TRUE(storesPictures(story->getStoryStream()));
    std::vector<std::pair<std::string, std::int64_t>> visited;
    visitDrawnPictures(story->getStoryStream(), [&](const CPicture& picture, std::int64_t count) {
        visited.emplace_back(bytesOf(picture), count);
    });
    // The picture drawn a single time is reported as well, with a count of 1, and the counts add
    // up to the three pictures written.
    EXPECT_EQ(visited, (std::vector<std::pair<std::string, std::int64_t>>{{std::string(300, 'a'), 2}, {std::string(300, 'b'), 1}}));
    // The new story lies in the same storage as the one with pictures, so the answer must come
    // from the element passed in and not from the document around it.
    auto empty = storage.create();
    EXPECT_FALSE(storesPictures(empty->getStoryStream()));
}

TEST(StoryPictures, ADamagedReferenceReadsAsNoPicture) {
    struct Case {
        const char* title;
        std::int32_t number;  // the element made a reference
        std::int32_t named;   // the number it names
    };
    const Case cases[] = {
        {"a missing picture", 3, 2},     // picture 2 is removed below
        {"itself", 3, 3},
        {"a later picture", 1, 3},
        {"another reference", 4, 3},     // 3 is itself made a reference
        {"no number", 3, 0},
    };
    for (const Case& c : cases) {
        StoryStorage storage;
        auto story = storage.create();
        CPicture pictures[4];
        // The bytes differ from picture to picture, so all four are stored whole and the
        // references tested are just those made below.
        for (std::int32_t i = 0; i < 4; ++i) fillPicture(pictures[i], std::string(64, static_cast<char>('a' + i)), i);
        for (CPicture& picture : pictures) story->writePicture(&picture, -1);
        {
            CStream missing(story->getStoryStream(), "Picture000002", 0);
            missing.remove();
        }
        CStream third(story->getStoryStream(), "Picture000003", 0);
        // Picture 3 becomes a proper reference to picture 1, so that picture 4 can name a
        // reference. When picture 3 is itself the case, the write below replaces this number.
        third.writeAttribute("fSame", 'l', std::int32_t{1});
        CStream element(story->getStoryStream(), pictureElementName(c.number).c_str(), 0);
        // The attribute alone turns the element into a reference, although its own bytes are still
        // there. It must name an earlier picture that is stored whole: 4 naming 3 naming 1 is not
        // followed, and since references run backwards only, 1 naming 3 cannot lead into a loop.
        element.writeAttribute("fSame", 'l', c.named);
        CPicture* read = story->readPicture(c.number);
        EXPECT_EQ(read, nullptr) << c.title;
        disposeObject(read);
        // Damage to one picture must leave the others readable. Picture 1 serves as the witness,
        // except in the case where it is the damaged one.
        CPicture* plain = story->readPicture(1);
        if (c.number != 1) {
            EXPECT_NE(plain, nullptr) << c.title;
        }
        disposeObject(plain);
    }
}

TEST(StoryRows, TheRowCountIsStoredAndAMissingOneReadsZero) {
    StoryStorage storage;
    auto story = storage.create(storykind::kTable, 0);
    // Nothing has been stored yet, and reading answers 0 instead of failing, so a caller cannot
    // tell a story without a row count from one with no rows.
    EXPECT_EQ(story->readRows(), 0);
    story->writeRows(12);
    EXPECT_EQ(story->readRows(), 12);
}

// ---- progress and Stop ----

class StoryProgressTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setMillisecondClockForTesting([this] { return now; });
        story = storage.create();
        for (int i = 0; i < 5; ++i) {
            // Five different sizes give five character runs, while the paragraph record stays the
            // same and gives one. The poll counts in the tests below rest on these numbers.
            storage.form().txtSize = static_cast<std::int16_t>(100 + i);
            storage.append(*story, u"ab");
        }
    }
    // The clock reads `now` of this fixture, so it is taken out here; the story itself lives on
    // until the members are destroyed.
    void TearDown() override { platform::setMillisecondClockForTesting(nullptr); }

    std::uint32_t now = 0;
    StoryStorage storage;
    std::unique_ptr<CStory> story;
};

TEST_F(StoryProgressTest, ReportsAtMostEvery80MillisecondsAndPollsEveryTime) {
    RecordingSink sink;
    for (int i = 0; i < 10; ++i) {
        story->progress(&sink);
        // The calls fall at 0, 10 and so on up to 90. At 80 the interval is not yet exceeded, so
        // the second status comes with the tenth and last call.
        now += 10;
    }
    EXPECT_EQ(sink.polls, 10);
    ASSERT_EQ(sink.statuses.size(), 2u);  // at once, then 90 ms later
    EXPECT_EQ(sink.ids[0], uistring::kPreparingToWrite);
    // A status line a person reads: what is being done, without a count that tells them nothing.
    EXPECT_EQ(sink.statuses[0], u"Preparing to write converted file...");
    EXPECT_EQ(sink.statuses[1], u"Preparing to write converted file...");
    story->progress(nullptr);  // no sink: nothing
}

TEST_F(StoryProgressTest, LoadingReportsAtOnceAndPollsPerRun) {
    RecordingSink sink;
    storytest::LoadedStory loaded;
    loaded.load(*story, &sink, 41);
    // Once at the start, then once per character and paragraph run (five and one).
    EXPECT_EQ(sink.polls, 1 + 5 + 1);
    ASSERT_FALSE(sink.statuses.empty());
    EXPECT_EQ(sink.statuses[0], u"Preparing to write converted file...");
}

TEST_F(StoryProgressTest, StopDuringLoadingEndsItWithMinus9999) {
    // A full load of this story polls seven times, so the loop stops it at each poll in turn: at
    // the start, then at each of the six runs. A stop after several runs have been read must hand
    // over as little as one at the start.
    for (int stopAt = 1; stopAt <= 7; ++stopAt) {
        RecordingSink sink(stopAt);
        storytest::LoadedStory loaded;
        const CFail failure = storagetest::failureOf([&] { loaded.load(*story, &sink); });
        EXPECT_EQ(failure.error, -9999) << stopAt;
        EXPECT_STREQ(failure.fileName, "BStory");
        EXPECT_EQ(loaded.forms, nullptr) << stopAt;
        EXPECT_EQ(loaded.text, nullptr) << stopAt;
    }
}

}  // namespace
