// Names made from a pattern and an index read as the formatter writes them, whichever way they are made:
// the padded index of nearly every pattern, a pattern that uses the index twice or holds "%%", negative
// indexes and names cut at the room the object holds.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>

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

}  // namespace
