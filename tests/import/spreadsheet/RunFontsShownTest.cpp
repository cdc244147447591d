// Which outputs keep the fonts of a workbook's rich-text runs: only a writer that shows them, and any
// output the importer is not told of; the storage shown as intermediate XML keeps them whatever the output.
#include "import/spreadsheet/RunFontsShown.h"

#include <gtest/gtest.h>

#include <string>

TEST(RunFontsShownTest, OnlyTheWritersOfTextAloneLeaveRunFontsOut) {
    const struct {
        const char* output;
        bool storageShown;
        bool shown;
    } cases[] = {
        {"CSV", false, false},     {"Text", false, false},    {"Unicode", false, false},
        {"csv", false, false},     {"UNICODE", false, false},  // the preferences' names, in any letter case
        {"RTF", false, true},      {nullptr, false, true},     {"", false, true},
        {"CSV2", false, true},     {"Tex", false, true},       // a name only like one is another writer's
        {"CSV", true, true},       {"Text", true, true},       {"RTF", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.output != nullptr ? c.output : "(none)") +
                     (c.storageShown ? ", storage shown" : ""));
        EXPECT_EQ(runFontsShown(c.output, c.storageShown), c.shown);
    }
}
