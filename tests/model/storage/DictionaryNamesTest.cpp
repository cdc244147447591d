// The remembered dictionary names: whatever address a name comes from, the answer is the dictionary's
// own copy of that very name.
#include <gtest/gtest.h>
#include <libxml/tree.h>

#include <cstring>
#include <memory>

#include "model/storage/DictionaryNames.h"

namespace {

struct DictionaryFree {
    void operator()(xmlDict* dictionary) const { xmlDictFree(dictionary); }
};

const xmlChar* dictionaryCopy(xmlDict* dictionary, const char* name) {
    return xmlDictLookup(dictionary, reinterpret_cast<const xmlChar*>(name), -1);
}

TEST(DictionaryNames, AnswersTheDictionaryCopyOfTheNameNowAtAnAddress) {
    const std::unique_ptr<xmlDict, DictionaryFree> dictionary(xmlDictCreate());
    ASSERT_NE(dictionary, nullptr);
    DictionaryNames names(dictionary.get());

    // A name asked again from its address, and the same text from another address.
    static const char kLiteral[] = "XRule_leftIndent";
    char copy[sizeof kLiteral];
    std::memcpy(copy, kLiteral, sizeof kLiteral);
    const xmlChar* first = names.lookUp(kLiteral).kept;
    EXPECT_EQ(first, dictionaryCopy(dictionary.get(), kLiteral));
    EXPECT_EQ(names.lookUp(kLiteral).kept, first);
    EXPECT_EQ(names.lookUp(copy).kept, first);

    // A buffer that held one name and now holds others (a key list split in place) answers each by its
    // text, also a longer name that merely starts with the one before and a shorter one.
    char buffer[32] = "width";
    const xmlChar* width = names.lookUp(buffer).kept;
    EXPECT_STREQ(reinterpret_cast<const char*>(width), "width");
    for (const char* other : {"height", "widthMore", "wid", "width"}) {
        std::strcpy(buffer, other);
        const xmlChar* answer = names.lookUp(buffer).kept;
        EXPECT_EQ(answer, dictionaryCopy(dictionary.get(), other)) << other;
        EXPECT_STREQ(reinterpret_cast<const char*>(answer), other);
    }
    EXPECT_EQ(names.lookUp(buffer).kept, width);

    // A lasting name is known by its address; a name given as passing is read again even at an address
    // that was given as lasting before.
    const xmlChar* lasting = names.lookUp(kLiteral, NameLife::kLasting).kept;
    EXPECT_EQ(lasting, first);
    EXPECT_EQ(names.lookUp(kLiteral, NameLife::kLasting).kept, first);
    std::strcpy(buffer, "top");
    EXPECT_STREQ(reinterpret_cast<const char*>(names.lookUp(buffer, NameLife::kLasting).kept), "top");
    std::strcpy(buffer, "bottom");
    EXPECT_STREQ(reinterpret_cast<const char*>(names.lookUp(buffer).kept), "bottom");

    // One number a name, whatever address it comes from, and each number gives its name back.
    EXPECT_EQ(names.lookUp(copy).number, names.lookUp(kLiteral).number);
    EXPECT_NE(names.lookUp("height").number, names.lookUp("width").number);
    for (const char* name : {"XRule_leftIndent", "width", "height", "widthMore", "wid"})
        EXPECT_STREQ(reinterpret_cast<const char*>(names.nameOf(names.lookUp(name).number)), name);
}

}  // namespace
