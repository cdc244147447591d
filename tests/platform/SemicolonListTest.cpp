#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/SemicolonList.h"

namespace {

TEST(SemicolonList, ItemsLoseTheirBlanksAndEmptyItemsGo) {
    using Items = std::vector<std::string>;
    const struct {
        const char* list;
        Items expected;
    } cases[] = {
        {"", {}},
        {";", {}},
        {" ;\t; ", {}},
        {"one", {"one"}},
        {"one;two;", {"one", "two"}},
        {"one;two", {"one", "two"}},
        {";;one;;two;;", {"one", "two"}},
        {" one ;\ttwo\t; three", {"one", "two", "three"}},
        {"with blank;inside", {"with blank", "inside"}},
        {"one;two;\r", {"one", "two"}},
        {"a\\;b;c", {"a\\", "b", "c"}},
        {"a\\sb;c\\\\", {"a\\sb", "c\\\\"}},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::semicolonListItems(c.list), c.expected) << '"' << c.list << '"';
}

}  // namespace
