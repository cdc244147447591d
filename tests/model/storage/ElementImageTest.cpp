// Elements kept as images (ElementImage.h): the same writes into an image and into the library's element
// save the same file, every read answers the same (values, failures, look-ups of children), and a stream
// within an image goes on with the library's element once the image is made the library's, also when memory
// runs out on the way.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/memory/Memory.h"
#include "model/records/ValueRecords.h"
#include "model/storage/AttributeWriteFailure.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/StoredTextWindow.h"
#include "platform/process/AllocationFailure.h"
#include "tests/model/storage/StorageTestSupport.h"

namespace {

// A record's keys handed over together (CStream::writeMembers): numbers of every size, change masks, a
// record value (the general way), names the element holds already (d1 and m2, replaced where they stand,
// under letters of other sizes too) and more bytes than an element's first room.
constexpr std::int16_t kMemberShort = -2;
constexpr std::int32_t kMemberLong = -123456;
constexpr std::uint8_t kMemberMask[8] = {1, 0, 0, 0x80, 0, 0, 0, 0xFF};
constexpr RGBColor kMemberColor{1, 2, 65535};

void writeRecordKeysTogether(CStream& element) {
    const MemberKey keys[] = {
        {"m1", 'd', &kMemberShort, sizeof kMemberShort},   {"m2", 'l', &kMemberLong, sizeof kMemberLong},
        {"m3", 'u', &kMemberLong, sizeof kMemberLong},     {"m4", 'v', kMemberMask, sizeof kMemberMask},
        {"d1", 'd', &kMemberShort, sizeof kMemberShort},   {"m5", 'C', &kMemberColor, sizeof kMemberColor},
        {"m6", 'h', &kMemberLong, sizeof kMemberLong},     {"m7", 'b', &kMemberLong, sizeof kMemberLong},
        {"m8", 'v', kMemberMask, sizeof kMemberMask},      {"d1", 'l', &kMemberLong, sizeof kMemberLong},
        {"m9", 'v', kMemberMask, sizeof kMemberMask},      {"m2", 'd', &kMemberShort, sizeof kMemberShort},
    };
    element.writeMembers(keys);
}

// Attributes of every letter at the ends of their ranges, names set again under their own letter and under
// letters of other sizes, texts that need escaping, children with numbered names (kept apart from the
// names) and without, nested ones, written in turns, and text in several pieces, long and beyond ASCII.
void writeImageFixture(CStream& element) {
    const std::uint8_t pascal[256] = {5, 'a', '%', ' ', 0xC3, 0xA9};
    const std::uint8_t mask[8] = {0xFF, 0, 0x80, 1, 2, 3, 4, 0xFF};
    element.writeValues(nullptr, 0, "d1 %d d2 %d l1 %l l2 %l u1 %u u2 %u h1 %h b1 %b v1 %v v2 %v v3 %v", std::int16_t{-32768},
                        std::int16_t{32767}, INT32_MIN, INT32_MAX, std::uint32_t{0x7FFFFFFF}, std::uint32_t{0xFFFFFFFF},
                        std::uint32_t{0xABCDEF01}, std::uint32_t{5}, std::uint64_t{9'999'999'999'999'999'999ull},
                        std::uint64_t{10'000'000'000'000'000'000ull}, mask);
    element.writeValues(nullptr, 0, "B %B C %C H %H O %O P %P Q %Q R %R S %S V %V W %W t %t",
                        BorderSpec{-1, 32767, {65535, 0, 1}, -32768}, RGBColor{65535, 0, 7}, HeightSpec{-5, INT32_MIN},
                        LongPoint{INT32_MAX, -1}, ShortPoint{-32768, 32767}, LongRect{1, -2, 3, -4}, ShortRect{-1, 2, -3, 4},
                        ShadingSpec{-7, {1, 2, 3}, {65535, 65534, 0}}, RevisionMark{-1, 2, INT32_MIN, INT32_MAX},
                        WidthSpec{3, -1440}, FontFaceSpec{-9, 9});
    element.writeValues(nullptr, 0, "s1 %s s2 %s r1 %r p1 %p", "a&b <c> \"%d\" \xC3\xA9\n", "", nullptr, pascal);
    element.writeValues(nullptr, 0, "d1 %d l1 %d s2 %l v1 %s", std::int16_t{3}, std::int16_t{-4}, 77, "now a text");
    writeRecordKeysTogether(element);

    CStream numbered(&element, "Form007", 1);
    numbered.writeValues(nullptr, 0, "a %l", 1);
    CStream wide(&element, "Form1000", 1);
    CStream plain(&element, "ROWSARRAY", 1);
    CStream cell(&plain, "Row000", 1);
    cell.writeValues(nullptr, 0, "c %d", std::int16_t{1});
    plain.writeValues(nullptr, 0, "after %d", std::int16_t{2});  // after a child of its own was made
    writeRecordKeysTogether(numbered);  // a child's first room, outgrown
    CStream manyDigits(&element, "X12345678901", 1);
    CStream digitsOnly(&element, "123", 1);
    CStream(&element, NumberedChild{"Run", 42, 3});
    CStream(&element, NumberedChild{"Run", 123456, 3});
    cell.writeValues(nullptr, 0, "d %d", std::int16_t{4});  // the elements take turns

    const std::u16string longText(3000, u'x');
    element.writeValues(u"first ", 6, nullptr);
    element.writeValues(longText.data(), static_cast<std::int32_t>(longText.size()), nullptr);
    element.writeValues(u"\u00e9\U0001F600 & <", 7, nullptr);
    numbered.writeValues(u"inside", 6, nullptr);
}

// An element of each kind under the root of a storage of its own.
struct ImageWritten {
    explicit ImageWritten(bool asImage) {
        element = std::make_unique<CStream>(storage.rootStream(), "E", 1);
        if (asImage) element->keepAsImage();
        EXPECT_EQ(element->getImage() != nullptr, asImage);
        writeImageFixture(*element);
    }
    CStorage storage{nullptr, storagemode::kWrite};
    std::unique_ptr<CStream> element;
};

TEST(ElementImage, TheSameWritesSaveTheSameFile) {
    ImageWritten library(false);
    ImageWritten image(true);
    ASSERT_NE(image.element->getImage(), nullptr);
    const std::string saved = storagetest::documentText(library.storage);
    EXPECT_EQ(storagetest::documentText(image.storage), saved);
    EXPECT_EQ(image.element->getImage(), nullptr) << "made the library's";
    EXPECT_NE(saved.find("<Form1000/><ROWSARRAY after=\"2\"><Row000 c=\"1\" d=\"4\"/></ROWSARRAY>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<123/><Run042/><Run123456/>"), std::string::npos) << "numbered as IndexedName numbers";
}

// An attribute write that fails part way through a record's keys leaves the keys before it, in an image as
// in the library's element, and the next write goes on from there.
TEST(ElementImage, KeysWrittenTogetherStopWhereAWriteFails) {
    for (const std::int64_t failing : {1, 2, 5, 11}) {
        SCOPED_TRACE("failing write " + std::to_string(failing));
        std::string saved[2];
        for (const bool asImage : {false, true}) {
            CStorage storage(nullptr, storagemode::kWrite);
            CStream element(storage.rootStream(), "E", 1);
            if (asImage) element.keepAsImage();
            std::int16_t code = 0;
            {
                ScopedAttributeWriteFailure failure(failing);
                code = storagetest::failureOf([&] { writeRecordKeysTogether(element); }).error;
            }
            EXPECT_EQ(code, result::kOutOfMemory);
            element.writeValues(nullptr, 0, "after %d", std::int16_t{1});
            saved[asImage ? 1 : 0] = storagetest::documentText(storage);
        }
        EXPECT_EQ(saved[1], saved[0]);
        EXPECT_EQ(saved[0].find("m1=") != std::string::npos, failing > 1) << saved[0];
        EXPECT_EQ(saved[0].find("m9=") != std::string::npos, false) << saved[0];
    }
}

// What a reader gets: the bytes of the target (its padding included) and the failure code, 0 for none.
struct ImageReadResult {
    std::vector<unsigned char> bytes;
    std::int16_t code = 0;
    bool operator==(const ImageReadResult&) const = default;
};

template <typename Target>
ImageReadResult readImageInto(CStream& element, const char* format) {
    Target target;
    std::memset(static_cast<void*>(&target), 0x5A, sizeof target);
    ImageReadResult result;
    try {
        element.readValues(nullptr, nullptr, format, &target);
    } catch (const CFail& failure) {
        result.code = failure.error;
    }
    result.bytes.resize(sizeof target);
    std::memcpy(result.bytes.data(), &target, sizeof target);
    return result;
}

ImageReadResult readImageText(CStream& element, const char* format, std::int32_t capacity) {
    std::vector<char> buffer(static_cast<std::size_t>(capacity), 'Z');
    ImageReadResult result;
    try {
        element.readValueList(nullptr, nullptr, format, std::vector{StorageTarget::textBuffer(buffer.data(), capacity)});
    } catch (const CFail& failure) {
        result.code = failure.error;
    }
    result.bytes.assign(buffer.begin(), buffer.end());
    return result;
}

ImageReadResult readImagePascal(CStream& element, const char* format) {
    std::vector<std::uint8_t> buffer(256, 0x5A);
    ImageReadResult result;
    try {
        element.readValueList(nullptr, nullptr, format, std::vector{StorageTarget::pascalBuffer(buffer.data(), 256)});
    } catch (const CFail& failure) {
        result.code = failure.error;
    }
    result.bytes.assign(buffer.begin(), buffer.end());
    return result;
}

// Every attribute read under its own letter, under others (numbers cut to their target, records of another
// kind refused) and into targets that do not suit the letter.
std::vector<std::pair<std::string, std::function<ImageReadResult(CStream&)>>> imageReadCases() {
    return {
        {"d1 as d", [](CStream& e) { return readImageInto<std::int16_t>(e, "d1 %d"); }},
        {"d2 as d", [](CStream& e) { return readImageInto<std::int16_t>(e, "d2 %d"); }},
        {"l1 as l", [](CStream& e) { return readImageInto<std::int32_t>(e, "l1 %l"); }},
        {"l2 as l", [](CStream& e) { return readImageInto<std::int32_t>(e, "l2 %l"); }},
        {"l2 as d", [](CStream& e) { return readImageInto<std::int16_t>(e, "l2 %d"); }},
        {"l2 as u", [](CStream& e) { return readImageInto<std::uint32_t>(e, "l2 %u"); }},
        {"u1 as u", [](CStream& e) { return readImageInto<std::uint32_t>(e, "u1 %u"); }},
        {"u2 as u", [](CStream& e) { return readImageInto<std::uint32_t>(e, "u2 %u"); }},
        {"u2 as l", [](CStream& e) { return readImageInto<std::int32_t>(e, "u2 %l"); }},
        {"h1 as h", [](CStream& e) { return readImageInto<std::uint32_t>(e, "h1 %h"); }},
        {"h1 as u", [](CStream& e) { return readImageInto<std::uint32_t>(e, "h1 %u"); }},
        {"b1 as b", [](CStream& e) { return readImageInto<std::uint32_t>(e, "b1 %b"); }},
        {"v1 as v", [](CStream& e) { return readImageInto<std::uint64_t>(e, "v1 %v"); }},
        {"v2 as v", [](CStream& e) { return readImageInto<std::uint64_t>(e, "v2 %v"); }},
        {"v3 as a mask", [](CStream& e) { return readImageInto<std::uint8_t[8]>(e, "v3 %v"); }},
        {"d1 into an int32", [](CStream& e) { return readImageInto<std::int32_t>(e, "d1 %d"); }},
        {"B as B", [](CStream& e) { return readImageInto<BorderSpec>(e, "B %B"); }},
        {"C as C", [](CStream& e) { return readImageInto<RGBColor>(e, "C %C"); }},
        {"H as H", [](CStream& e) { return readImageInto<HeightSpec>(e, "H %H"); }},
        {"H as W", [](CStream& e) { return readImageInto<WidthSpec>(e, "H %W"); }},
        {"O as O", [](CStream& e) { return readImageInto<LongPoint>(e, "O %O"); }},
        {"P as P", [](CStream& e) { return readImageInto<ShortPoint>(e, "P %P"); }},
        {"Q as Q", [](CStream& e) { return readImageInto<LongRect>(e, "Q %Q"); }},
        {"Q as R", [](CStream& e) { return readImageInto<ShortRect>(e, "Q %R"); }},
        {"R as R", [](CStream& e) { return readImageInto<ShortRect>(e, "R %R"); }},
        {"S as S", [](CStream& e) { return readImageInto<ShadingSpec>(e, "S %S"); }},
        {"V as V", [](CStream& e) { return readImageInto<RevisionMark>(e, "V %V"); }},
        {"W as W", [](CStream& e) { return readImageInto<WidthSpec>(e, "W %W"); }},
        {"t as t", [](CStream& e) { return readImageInto<FontFaceSpec>(e, "t %t"); }},
        {"C into a border", [](CStream& e) { return readImageInto<BorderSpec>(e, "C %C"); }},
        {"s1 whole", [](CStream& e) { return readImageText(e, "s1 %s", 64); }},
        {"s1 cut within a character", [](CStream& e) { return readImageText(e, "s1 %s", 17); }},
        {"s2, empty", [](CStream& e) { return readImageText(e, "s2 %s", 8); }},
        {"v1, set again as a text", [](CStream& e) { return readImageText(e, "v1 %s", 32); }},
        {"r1, the null marker", [](CStream& e) { return readImageText(e, "r1 %s", 8); }},
        {"p1 as a text", [](CStream& e) { return readImageText(e, "p1 %s", 16); }},
        {"p1 as p", [](CStream& e) { return readImagePascal(e, "p1 %p"); }},
        {"d1 as a text", [](CStream& e) { return readImageText(e, "d1 %s", 8); }},
        {"s2 as l", [](CStream& e) { return readImageInto<std::int32_t>(e, "s2 %l"); }},
        {"an absent name", [](CStream& e) { return readImageInto<std::int32_t>(e, "absent %l"); }},
        {"m1 as d", [](CStream& e) { return readImageInto<std::int16_t>(e, "m1 %d"); }},
        {"m2, set again", [](CStream& e) { return readImageInto<std::int16_t>(e, "m2 %d"); }},
        {"m3 as u", [](CStream& e) { return readImageInto<std::uint32_t>(e, "m3 %u"); }},
        {"m4 as a mask", [](CStream& e) { return readImageInto<std::uint8_t[8]>(e, "m4 %v"); }},
        {"m5 as C", [](CStream& e) { return readImageInto<RGBColor>(e, "m5 %C"); }},
        {"m9 as v", [](CStream& e) { return readImageInto<std::uint64_t>(e, "m9 %v"); }},
    };
}

TEST(ElementImage, EveryReadAnswersAsTheLibrarysElement) {
    ImageWritten library(false);
    ImageWritten image(true);
    for (const auto& [title, read] : imageReadCases()) {
        SCOPED_TRACE(title);
        EXPECT_EQ(read(*image.element), read(*library.element));
    }
    EXPECT_NE(image.element->getImage(), nullptr) << "read as an image throughout";

    // The text, and the children found by their names, numbered or not.
    char16_t* libraryText = nullptr;
    char16_t* imageText = nullptr;
    std::int32_t libraryLength = 0;
    std::int32_t imageLength = 0;
    library.element->readValues(&libraryText, &libraryLength, nullptr);
    image.element->readValues(&imageText, &imageLength, nullptr);
    ASSERT_NE(imageText, nullptr);
    EXPECT_EQ(std::u16string(imageText, imageLength), std::u16string(libraryText, libraryLength));
    freeMemory(libraryText);
    freeMemory(imageText);
    for (const char* name : {"Form007", "Form7", "Form0007", "Form1000", "ROWSARRAY", "Row000", "X12345678901", "123", "E",
                             "Run042", "Run42", "Run123456"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(image.element->hasChild(name), library.element->hasChild(name));
    }
    CStream rows(image.element.get(), "ROWSARRAY", 0);
    std::int16_t after = 0;
    rows.readValues(nullptr, nullptr, "after %d", &after);
    EXPECT_EQ(after, 2);
    EXPECT_EQ(storagetest::failureOf([&] { CStream(image.element.get(), "Row000", 0); }).error, result::kOutOfMemory)
        << "only the element's own children are found";
}

// An element kept whole as an image, as a new story is: found among its siblings by a number or a text,
// its attributes' values told, its text read through a window and gathered as stored, text added in its
// stored form, all without the image made the library's; it saves as the library's element does.
TEST(ElementImage, AnImageIsFoundAndReadWithoutBeingMadeTheLibrarys) {
    ImageWritten library(false);
    ImageWritten image(true);
    const auto readAll = [](ImageWritten& written) {
        written.element->writeValues(nullptr, 0, "Mark %l Name %s", 7, "a note % &");
        CStream(written.element.get(), "Picture000001", 1).addText("QUJD\0not taken", 15);
        std::vector<std::string> answers;
        CStream* root = written.storage.rootStream();
        for (const std::int32_t mark : {7, 8}) {
            answers.push_back(root->findOwnChild("E", "Mark", &mark, childmatch::kInteger) != nullptr ? "found" : "none");
        }
        for (const char* name : {"a note % &", "a note"}) {
            answers.push_back(root->findOwnChild("E", "Name", name, childmatch::kText) != nullptr ? "found" : "none");
        }
        const std::int32_t mark = 7;
        const xmlNode* found = root->findOwnChild("E", "Mark", &mark, childmatch::kInteger);
        for (const char* name : {"Name", "Mark", "d1", "B", "s1", "absent"}) {
            std::string value = "unset";
            answers.push_back(std::string(name) + (attributeValue(found, name, value) ? "=" + value : " absent"));
        }
        CStream picture(written.element.get(), "Picture000001", 0);
        char* text = nullptr;
        std::int32_t length = 0;
        picture.getText(&text, &length);
        answers.push_back(text == nullptr ? "no text" : std::string(text, static_cast<std::size_t>(length)));
        freeMemory(text);
        StoredTextWindow window(64);
        window.open(*written.element);
        std::u16string units;
        for (std::int32_t at = 0; at < window.length(); at += 50) units += window.units(at, 50);
        answers.push_back(std::to_string(window.length()) + ":" + std::string(units.begin(), units.end()));
        return answers;
    };
    const std::vector<std::string> fromLibrary = readAll(library);
    EXPECT_EQ(readAll(image), fromLibrary);
    EXPECT_EQ(fromLibrary[0], "found");
    EXPECT_EQ(fromLibrary[2], "found");
    EXPECT_NE(image.element->getImage(), nullptr) << "read as an image throughout";
    EXPECT_EQ(storagetest::documentText(image.storage), storagetest::documentText(library.storage));
}

// A copy of an element written before within the same image saves as writing it again would: attributes
// of every letter, names set again, numbered and nested children, text in pieces; what is written after
// the copy follows it.
TEST(ElementImage, ACopyWithinTheImageSavesAsTheSameWritesMadeAgain) {
    const auto build = [](CStorage& storage, bool copying) {
        CStream parent(storage.rootStream(), "P", 1);
        parent.keepAsImage();
        ASSERT_NE(parent.getImage(), nullptr);
        {
            CStream first(&parent, "E", 1);
            writeImageFixture(first);
            if (copying) {
                const CStream::ImagePlace place = first.getImagePlace();
                ASSERT_NE(place.store, nullptr);
                EXPECT_TRUE(parent.appendImageCopy(place.store->serial(), place.root, *first.getImage()));
            }
        }
        if (!copying) {
            CStream again(&parent, "E", 1);
            writeImageFixture(again);
        }
        CStream(&parent, "After", 1).writeValues(nullptr, 0, "a %d", std::int16_t{1});
    };
    CStorage written{nullptr, storagemode::kWrite};
    build(written, false);
    CStorage copied{nullptr, storagemode::kWrite};
    build(copied, true);
    const std::string saved = storagetest::documentText(written);
    EXPECT_EQ(storagetest::documentText(copied), saved);
    EXPECT_NE(saved.find("</E><E "), std::string::npos) << saved;
}

// A copy is made only within the live image its source lies in, in the storage of the serial given, and
// never while a test counts attribute writes (the copy would pass them by): each refusal writes nothing.
TEST(ElementImage, ACopyIsRefusedOutsideTheImageOfItsSource) {
    CStorage storage{nullptr, storagemode::kWrite};
    CStream parent(storage.rootStream(), "P", 1);
    parent.keepAsImage();
    CStream source(&parent, "E", 1);
    source.writeValues(nullptr, 0, "a %d", std::int16_t{1});
    const CStream::ImagePlace place = source.getImagePlace();
    ASSERT_NE(place.store, nullptr);
    const std::uint64_t serial = place.store->serial();
    CStream otherImage(storage.rootStream(), "Q", 1);
    otherImage.keepAsImage();
    ASSERT_NE(otherImage.getImage(), nullptr);
    CStream library(storage.rootStream(), "L", 1);

    EXPECT_FALSE(otherImage.appendImageCopy(serial, place.root, *source.getImage()));
    EXPECT_FALSE(library.appendImageCopy(serial, place.root, *source.getImage()));
    EXPECT_FALSE(parent.appendImageCopy(serial + 1, place.root, *source.getImage()));
    {
        ScopedAttributeWriteFailure counting(1000);
        EXPECT_FALSE(parent.appendImageCopy(serial, place.root, *source.getImage()));
    }
    const std::string saved = storagetest::documentText(storage);
    EXPECT_NE(saved.find("<P><E a=\"1\"/></P><Q/><L/>"), std::string::npos) << saved;
}

// A stream on an element within an image stands for the library's element made of it once the image is
// made the library's, and so does every other stream on the image; what they write then goes to the
// library's elements, in their places.
TEST(ElementImage, StreamsWithinAnImageGoOnWithTheLibrarysElements) {
    ImageWritten image(true);
    CStream rows(image.element.get(), "ROWSARRAY", 0);
    CStream cell(&rows, "Row000", 0);
    xmlNode* cellNode = cell.getNode();  // makes the whole image the library's
    ASSERT_NE(cellNode, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(cellNode->name), "Row000");
    EXPECT_EQ(image.element->getImage(), nullptr);
    EXPECT_NE(rows.getNode(), nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(rows.getNode()->name), "ROWSARRAY");
    cell.writeValues(nullptr, 0, "late %d", std::int16_t{5});
    image.element->writeValues(nullptr, 0, "d1 %d", std::int16_t{6});
    CStream(&rows, "Row001", 1);

    ImageWritten library(false);
    CStream libraryRows(library.element.get(), "ROWSARRAY", 0);
    CStream(&libraryRows, "Row000", 0).writeValues(nullptr, 0, "late %d", std::int16_t{5});
    library.element->writeValues(nullptr, 0, "d1 %d", std::int16_t{6});
    CStream(&libraryRows, "Row001", 1);
    EXPECT_EQ(storagetest::documentText(image.storage), storagetest::documentText(library.storage));
}

// Memory that runs out while an image is made the library's takes back what was made of it: the element
// keeps its image, and the next try saves the whole.
TEST(ElementImage, MemoryLackingWhileTheImageIsMadeTheLibrarysLeavesTheImage) {
    ImageWritten library(false);
    const std::string expected = storagetest::documentText(library.storage);
    bool whole = false;
    int failed = 0;
    for (std::int64_t n = 1; n < 2000 && !whole; ++n) {
        SCOPED_TRACE("failing allocation " + std::to_string(n));
        ImageWritten image(true);
        std::int16_t code = 0;
        {
            platform::ScopedAllocationFailure failing(n);
            try {
                image.storage.getDocument();
            } catch (const CFail& failure) {
                code = failure.error;
            }
        }
        whole = code == 0;
        if (!whole) {
            ++failed;
            EXPECT_EQ(code, result::kOutOfMemory);
            EXPECT_NE(image.element->getImage(), nullptr);
        }
        EXPECT_EQ(storagetest::documentText(image.storage), expected);
    }
    EXPECT_TRUE(whole);
    EXPECT_GT(failed, 10);
}

// A numbered name takes its digits after its start, zeros before the number up to the digits asked for,
// and is cut where the room ends, its NUL always within it.
TEST(ElementImage, ANumberedNameIsWrittenWithinItsRoom) {
    struct Case {
        std::size_t room;
        const char* start;
        std::uint32_t number;
        std::uint8_t digits;
        const char* name;
    };
    const Case cases[] = {
        {32, "Form", 7, 3, "Form007"},         {32, "Form", 12345, 3, "Form12345"},
        {32, "footnoteStory", 0, 4, "footnoteStory0000"},
        {32, "tableStory", UINT32_MAX, 4, "tableStory4294967295"},
        {6, "Form", 123, 3, "Form1"},          {5, "Form", 1, 3, "Form"},
        {3, "Form", 1, 1, "Fo"},               {1, "Form", 1, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char out[40];
        std::memset(out, 'x', sizeof out);
        writeNumberedName(out, c.room, c.start, c.number, c.digits);
        EXPECT_STREQ(out, c.name);
        EXPECT_EQ(out[c.room], 'x') << "nothing written past the room";
    }
}

// Two stores number the same names in other orders, and one holds a name the other never met: read in
// turns, on one thread, each finds its own children (numbered names among them) and no other's, and a
// child written after it was looked for in vain is found.
TEST(ElementImage, EachStoreFindsItsOwnChildrenWhenReadInTurns) {
    struct Store {
        explicit Store(std::vector<const char*> names) : order(std::move(names)) {
            element = std::make_unique<CStream>(storage.rootStream(), "E", 1);
            element->keepAsImage();
            for (std::size_t i = 0; i < order.size(); ++i) {
                CStream(element.get(), order[i], 1).writeValues(nullptr, 0, "at %l", static_cast<std::int32_t>(i));
            }
        }
        // Where the child of the name was written; -1 when the store holds none.
        std::int32_t placeOf(const char* name) {
            if (!element->hasChild(name)) return -1;
            std::int32_t at = -2;
            CStream(element.get(), name, 0).readValues(nullptr, nullptr, "at %l", &at);
            return at;
        }
        CStorage storage{nullptr, storagemode::kWrite};
        std::unique_ptr<CStream> element;
        std::vector<const char*> order;
    };
    Store first({"ROWSARRAY", "FRAME", "Form001", "ONLY_IN_FIRST", "TBLBORDERS_LONGER_THAN_A_WORD"});
    Store second({"TBLBORDERS_LONGER_THAN_A_WORD", "Form001", "FRAME", "ROWSARRAY"});
    const char* asked[] = {"ROWSARRAY", "FRAME", "Form001", "Form002", "ONLY_IN_FIRST", "TBLBORDERS_LONGER_THAN_A_WORD"};
    for (int round = 0; round < 3; ++round) {
        // Names missed in the rounds before, then written: found from then on.
        if (round == 2) {
            for (const char* added : {"Form002", "ONLY_IN_FIRST"}) {
                CStream(second.element.get(), added, 1).writeValues(nullptr, 0, "at %l", static_cast<std::int32_t>(second.order.size()));
                second.order.push_back(added);
            }
        }
        for (const char* name : asked) {
            SCOPED_TRACE(name);
            for (Store* store : {&first, &second}) {
                const auto written = std::find_if(store->order.begin(), store->order.end(),
                                                  [&](const char* held) { return std::strcmp(held, name) == 0; });
                const std::int32_t expected =
                    written == store->order.end() ? -1 : static_cast<std::int32_t>(written - store->order.begin());
                EXPECT_EQ(store->placeOf(name), expected) << (store == &first ? "first" : "second") << " store";
            }
        }
    }
}

// A child looked for in vain, then written as a numbered child (its start numbered without a look-up of
// the name), is found from then on.
TEST(ElementImage, ANumberedChildWrittenAfterItWasMissedIsFound) {
    CStorage storage{nullptr, storagemode::kWrite};
    CStream element(storage.rootStream(), "E", 1);
    element.keepAsImage();
    CStream(&element, "Other", 1).writeValues(nullptr, 0, "at %l", 1);
    EXPECT_FALSE(element.hasChild("Run042"));
    CStream(&element, NumberedChild{"Run", 42, 3}).writeValues(nullptr, 0, "at %l", 2);
    ASSERT_TRUE(element.hasChild("Run042"));
    std::int32_t at = 0;
    CStream(&element, "Run042", 0).readValues(nullptr, nullptr, "at %l", &at);
    EXPECT_EQ(at, 2);
    EXPECT_NE(element.getImage(), nullptr) << "read as an image throughout";
}

}  // namespace
