// The windowed read of an element's text: the same units as the whole read, however the stored text is
// cut into nodes and however the requests step through it; a request behind the window; Stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/StopPoll.h"
#include "foundation/memory/Memory.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/StorageValues.h"
#include "model/storage/StoredTextWindow.h"
#include "tests/support/SurrogateCases.h"

namespace {

class StoredTextWindowTest : public ::testing::Test {
protected:
    // A new element holding the stored bytes in text nodes of `partBytes` each (the last may be
    // shorter), linked one after the other as the storage links its pieces, unmerged.
    xmlNode* elementInParts(const std::string& stored, std::size_t partBytes) {
        CStream element(storage.rootStream(), "TEXT", 1);
        xmlNode* node = element.getNode();
        for (std::size_t at = 0; at < stored.size(); at += partBytes) {
            const std::string part = stored.substr(at, partBytes);
            xmlNode* text = xmlNewDocTextLen(node->doc, reinterpret_cast<const xmlChar*>(part.data()),
                                             static_cast<int>(part.size()));
            text->parent = node;
            text->prev = node->last;
            if (node->last != nullptr) node->last->next = text;
            else node->children = text;
            node->last = text;
        }
        return node;
    }

    // The element's text as the storage reads it whole.
    static std::u16string readWhole(xmlNode* node) {
        CStream element(nullptr, "", 0);
        element.setNode(node);
        char16_t* text = nullptr;
        std::int32_t length = 0;
        element.readValues(&text, &length, nullptr);
        std::u16string whole;
        if (text != nullptr) whole.assign(text, static_cast<std::size_t>(length));
        freeMemory(text);
        element.setNode(nullptr);
        return whole;
    }

    // The text read through a window a stretch of `step` units at a time, from start to end.
    static std::u16string readInSteps(StoredTextWindow& window, std::int32_t step) {
        std::u16string read;
        for (std::int32_t at = 0; at < window.length(); at += step) {
            const std::u16string_view units = window.units(at, step);
            EXPECT_EQ(units.size(), static_cast<std::size_t>(std::min(step, window.length() - at)));
            read += units;
        }
        return read;
    }

    CStorage storage{nullptr, storagemode::kWrite};
};

// Stored texts in every script and of every kind of damage, each cut into nodes of several sizes (inside
// %XX forms and UTF-8 sequences too) and read through windows of several sizes in steps of several
// sizes: always the units of the whole read, with its length and last units known from the start.
TEST_F(StoredTextWindowTest, GivesTheUnitsOfTheWholeReadHoweverCutAndStepped) {
    std::u16string mixed;
    for (int i = 0; i < 3000; ++i) {
        mixed += u"Latin \u0441\u043B\u043E\u0432\u043E \u7684\u4E00\u662F\U0001F600\u00E9";
        if (i % 7 == 0) mixed += u"\r";
    }
    std::string ideographs;  // no ASCII anywhere: no place to cut the decoding
    for (int i = 0; i < 30000; ++i) ideographs += "%E7%9A%84";
    const std::string storedTexts[] = {
        encodeStoredUnits(mixed),
        ideographs,
        encodeStoredUnits(std::u16string(200000, u'a') + u"\r\r"),
        "%C3%A9%C3", "a%4", "%%41%", "\xC3\xA9 stored raw \xFF%E2%82a%E2", "%ED%A0%80%ED%B0%80x%F0%9F",
    };
    for (const std::string& stored : storedTexts) {
        for (const std::size_t partBytes : {std::size_t{1}, std::size_t{5}, std::size_t{1000}, std::size_t{70000},
                                            stored.size()}) {
            if (partBytes == 1 && stored.size() > 1000) continue;  // a node per byte: slow and says nothing more
            xmlNode* node = elementInParts(stored, partBytes);
            const std::u16string whole = readWhole(node);
            for (const std::int32_t windowUnits : {3, 4096, StoredTextWindow::kWindowUnits}) {
                for (const std::int32_t step : {1, 7, 32768}) {
                    if (step == 1 && whole.size() > 10000) continue;
                    SCOPED_TRACE(::testing::Message() << stored.substr(0, 20) << " parts " << partBytes << " window "
                                                      << windowUnits << " step " << step);
                    StoredTextWindow window(windowUnits);
                    window.open(node);
                    ASSERT_EQ(window.length(), static_cast<std::int32_t>(whole.size()));
                    const std::u16string ending = whole.substr(whole.size() - std::min<std::size_t>(2, whole.size()));
                    EXPECT_EQ(window.lastUnits(), ending);
                    EXPECT_TRUE(readInSteps(window, step) == whole);
                }
            }
        }
    }
}

TEST_F(StoredTextWindowTest, NoElementOrNoTextHasNoUnits) {
    StoredTextWindow window;
    window.open(nullptr);
    EXPECT_EQ(window.length(), 0);
    EXPECT_TRUE(window.units(0, 10).empty());
    CStream empty(storage.rootStream(), "TEXT", 1);
    window.open(empty.getNode());
    EXPECT_EQ(window.length(), 0);
    EXPECT_TRUE(window.lastUnits().empty());
}

// A window ends wherever the requests took it, between the halves of a pair too: a stretch asked for
// across that end comes whole, and one that starts at the low half starts there, as the text does.
TEST_F(StoredTextWindowTest, APairAtAWindowEdgeComesWhole) {
    constexpr std::size_t kBefore = 70000;  // past the units the first decoding gives
    for (const testsupport::SurrogateCase& c : testsupport::kSurrogateCases) {
        SCOPED_TRACE(c.what);
        const std::u16string text = std::u16string(kBefore, u'a') + c.text + u"bcdefgh";
        xmlNode* node = elementInParts(encodeStoredUnits(text), 4096);
        const auto edge = static_cast<std::int32_t>(kBefore + c.cut);
        StoredTextWindow window(1000);
        window.open(node);
        ASSERT_EQ(window.length(), static_cast<std::int32_t>(text.size()));
        EXPECT_EQ(window.units(edge - 1000, 1000), text.substr(static_cast<std::size_t>(edge - 1000), 1000));
        EXPECT_EQ(window.units(edge - 1, 2), text.substr(static_cast<std::size_t>(edge - 1), 2));
        EXPECT_EQ(window.units(edge, 3), text.substr(static_cast<std::size_t>(edge), 3));
    }
}

// Asking for a stretch behind the window starts the decoding over: the units are right, before and
// after the end of the window the opening kept.
TEST_F(StoredTextWindowTest, AStretchBehindTheWindowIsDecodedAgain) {
    std::u16string text;
    for (int i = 0; i < 50000; ++i) text += static_cast<char16_t>(i % 3 == 0 ? u'\u0416' : u'a' + i % 26);
    xmlNode* node = elementInParts(encodeStoredUnits(text), 3000);
    StoredTextWindow window(1000);
    window.open(node);
    EXPECT_EQ(window.units(49990, 20), text.substr(49990));
    for (const std::int32_t behind : {0, 999, 1000, 30000, 10}) {
        EXPECT_EQ(window.units(behind, 1500), text.substr(static_cast<std::size_t>(behind), 1500)) << behind;
    }
    // A request larger than the window comes whole as well.
    EXPECT_EQ(window.units(100, 40000), text.substr(100, 40000));
    EXPECT_TRUE(window.units(50000, 1).empty());
    EXPECT_TRUE(window.units(-1, 1).empty());
}

// Stop is asked as the stored text is decoded, by the megabyte: while the opening counts the units, and
// while the requests read on past the first window.
TEST_F(StoredTextWindowTest, StopEndsTheDecoding) {
    const std::string stored = encodeStoredUnits(std::u16string(3 << 20, u'q'));
    xmlNode* node = elementInParts(stored, 1 << 20);
    {
        const StopPollScope stop([] { return true; });
        StoredTextWindow window;
        EXPECT_EQ(failureCode([&] { window.open(node); }), result::kStopQuietly);
    }
    StoredTextWindow window;
    window.open(node);
    const StopPollScope stop([] { return true; });
    EXPECT_EQ(failureCode([&] {
                  for (std::int32_t at = 0; at < window.length(); at += 4096) window.units(at, 4096);
              }),
              result::kStopQuietly);
}

}  // namespace
