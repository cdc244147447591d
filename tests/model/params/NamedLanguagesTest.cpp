#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "model/params/NamedLanguages.h"

namespace {

XHead emptyHead() {
    XHead head;
    initXHead(&head);
    return head;
}

// A language is kept only when no language of its code page is there: English and French share
// Windows-1252, Russian and Ukrainian Windows-1251. The list reads back in the order noted.
TEST(NamedLanguages, KeepsTheFirstLanguageOfEachCodePage) {
    XHead head = emptyHead();
    for (const std::int16_t language : {1033, 1049, 1036, 2052, 1058, 1049, 1041})
        noteNamedLanguage(head, language);
    EXPECT_STREQ(head.namedLanguages, "1033 1049 2052 1041");
    EXPECT_EQ(namedLanguages(head), (std::vector<std::int16_t>{1033, 1049, 2052, 1041}));
    EXPECT_TRUE(namedLanguages(emptyHead()).empty());
}

// The list comes from a stored file: what is no 16-bit id is passed over, and a full list takes no more
// without running past its field.
TEST(NamedLanguages, ReadsOnlyLanguageIdsAndNeverOverrunsTheField) {
    const struct {
        const char* stored;
        std::vector<std::int16_t> read;
    } cases[] = {
        {"1049  x 99999 -1 2052z 1032", {1049, -1, 1032}},
        {" ", {}},
    };
    for (const auto& c : cases) {
        XHead head = emptyHead();
        std::strncpy(head.namedLanguages, c.stored, sizeof head.namedLanguages - 1);
        EXPECT_EQ(namedLanguages(head), c.read) << c.stored;
    }

    XHead full = emptyHead();
    std::memset(full.namedLanguages, '7', sizeof full.namedLanguages - 1);
    noteNamedLanguage(full, 1049);
    EXPECT_EQ(std::strlen(full.namedLanguages), sizeof full.namedLanguages - 1);
    EXPECT_EQ(full.namedLanguages[sizeof full.namedLanguages - 1], '\0');
}

}  // namespace
