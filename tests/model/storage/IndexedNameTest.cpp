// Names made from a pattern and an index read as the formatter writes them, whichever way they are made:
// the padded index of nearly every pattern, a pattern that uses the index twice or holds "%%", negative
// indexes and names cut at the room the object holds. A set of one field's key names tells each key's
// index from its name, and no index from any other name.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

#include "model/storage/IndexedKeyNames.h"
#include "model/storage/IndexedName.h"

namespace {

std::string formatted(const char* pattern, int index) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, index, index);
    return text;
}

TEST(IndexedNameTest, NamesReadAsTheFormatterWritesThem) {
    const char* const patterns[] = {
        "Form%03d",
        "%03d",
        "FFDDLIST%03d",
        "XColumn_columnWidth%02d %%d XColumn_columnSpace%02d %%d",
        "XListOvr_startOverride%03d %%d",
        "Picture%06d",
        "XTblGrid_columnRightPos%02d",
        "key%01d",
        "key%09d",
        "tab%03d ",
        "A_name_of_sixty_bytes_that_leaves_no_room_for_many_digits____%03d",
    };
    const int indexes[] = {0, 7, 64, 999, 1000, 123456, INT_MAX, -1, -1000, INT_MIN};
    for (const char* pattern : patterns) {
        for (int index : indexes) {
            EXPECT_EQ(IndexedName(pattern, index).c_str(), formatted(pattern, index)) << pattern << " " << index;
        }
    }
}

TEST(IndexedKeyNamesTest, EachKeyGivesItsIndexAndNoOtherNameGivesOne) {
    const IndexedKeyNames<65> columns("XTblGrid_columnRightPos%02d");
    for (int column = 0; column < 65; ++column) EXPECT_EQ(columns.indexOf(columns.name(column)), column) << column;
    const IndexedKeyNames<9> levels("XListOvr_startOverride%03d %%d");
    for (int level = 0; level < 9; ++level) EXPECT_EQ(levels.indexOf(levels.name(level)), level) << level;

    const char* const others[] = {
        "XTblGrid_columnRightPos",        // the shared start alone
        "XTblGrid_columnRightPos7",       // the number unpadded
        "XTblGrid_columnRightPos65",      // one past the last
        "XTblGrid_columnRightPos07x",     // more after the number
        "XTblGrid_columnRightPos99999999999999999999",  // a number past any int
        "XTblGrid_numOfColumns",
        "",
    };
    for (const char* name : others) EXPECT_EQ(columns.indexOf(name), -1) << name;
    EXPECT_EQ(columns.indexOf(nullptr), -1);
    EXPECT_EQ(levels.indexOf("XListOvr_startOverride003"), -1);
}

}  // namespace
