// Children of an image with many of them (ImageChildIndex.h), found by name as a walk from the first child
// finds them: the first of a name, numbered names told apart by their digits, text pieces passed over,
// children added after the index was made taken in, and memory lacking for the index changes no answer.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/IndexedName.h"
#include "platform/process/AllocationFailure.h"

namespace {

std::string pictureName(int number) {
    return IndexedName("Picture%06d", number).c_str();
}

// An element under the root of a storage of its own, an image or the library's, with many children:
// each carries its place among them as "order", so a look-up tells which of two of a name it found.
struct ManyChildren {
    explicit ManyChildren(bool asImage) {
        element = std::make_unique<CStream>(storage.rootStream(), "Story", 1);
        if (asImage) element->keepAsImage();
        EXPECT_EQ(element->getImage() != nullptr, asImage);
        std::vector<std::string> names;
        for (int number = 1; number <= 40; ++number) names.push_back(pictureName(number));
        names[29] = "Plain";
        names[34] = pictureName(3);  // a second of the name, far past the first
        names[37] = "Picture3";      // the number of Picture000003 in fewer digits
        for (const std::string& name : names) add(name);
    }
    void add(const std::string& name) {
        ++order;
        CStream(element.get(), name.c_str(), 1).writeValues(nullptr, 0, "order %l", order);
        if (order % 5 == 0) element->writeValues(u"text", 4, nullptr);  // pieces of text among the children
    }
    // The order of the child found by that name; 0 for none.
    std::int32_t orderOf(const char* name) {
        if (!element->hasChild(name)) return 0;
        std::int32_t found = -1;
        CStream(element.get(), name, 0).readValues(nullptr, nullptr, "order %l", &found);
        return found;
    }

    CStorage storage{nullptr, storagemode::kWrite};
    std::unique_ptr<CStream> element;
    std::int32_t order = 0;
};

using Expected = std::vector<std::pair<std::string, std::int32_t>>;

// Look-ups before the element gains more children: the last is past where any walk stops short.
const Expected kFirstLookUps = {
    {pictureName(40), 40}, {pictureName(1), 1},   {pictureName(3), 3}, {"Picture3", 38}, {"Picture03", 0},
    {"Plain", 30},         {pictureName(30), 0},  {pictureName(41), 0}, {"Absent", 0},   {pictureName(17), 17},
};
// After Picture000041 and a second Picture000040 are added.
const Expected kLaterLookUps = {
    {pictureName(41), 41}, {pictureName(40), 40}, {pictureName(3), 3}, {pictureName(2), 2},
};

// The orders found, into `found` (made beforehand: nothing here allocates but the look-ups).
void lookUp(ManyChildren& story, const Expected& lookUps, Expected& found) {
    for (std::size_t i = 0; i < lookUps.size(); ++i) found[i].second = story.orderOf(lookUps[i].first.c_str());
}

Expected answers(ManyChildren& story, const Expected& lookUps) {
    Expected found = lookUps;
    lookUp(story, lookUps, found);
    return found;
}

TEST(ImageChildIndex, FindsTheChildAWalkFromTheFirstFinds) {
    for (const bool asImage : {false, true}) {
        SCOPED_TRACE(asImage ? "image" : "library's element");
        ManyChildren story(asImage);
        EXPECT_EQ(answers(story, kFirstLookUps), kFirstLookUps);
        story.add(pictureName(41));
        story.add(pictureName(40));
        EXPECT_EQ(answers(story, kLaterLookUps), kLaterLookUps);
        EXPECT_EQ(story.element->getImage() != nullptr, asImage) << "read as an image throughout";
    }
}

// Every allocation of the look-ups failed in turn: the index that could not be made is walked instead.
TEST(ImageChildIndex, MemoryLackingForTheIndexChangesNoAnswer) {
    bool whole = false;
    for (std::int64_t n = 1; n < 500 && !whole; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n));
        ManyChildren story(true);
        Expected found = kFirstLookUps;
        {
            platform::ScopedAllocationFailure failing(n);
            lookUp(story, kFirstLookUps, found);
            whole = platform::allocationsCountedSinceArmed() < n;
        }
        EXPECT_EQ(found, kFirstLookUps);
        story.add(pictureName(41));
        story.add(pictureName(40));
        EXPECT_EQ(answers(story, kLaterLookUps), kLaterLookUps);
    }
    EXPECT_TRUE(whole);
}

}  // namespace
