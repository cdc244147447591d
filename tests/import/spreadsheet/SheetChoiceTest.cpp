// The sheet a conversion is asked for, read from what the person gave and matched against a workbook's
// sheets in their order: the place or name it answers, or the reason that lists the sheets.
#include "import/spreadsheet/SheetChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the choice finds among the names: "#n" for the n-th sheet counted from 1, else the failure.
std::string found(const std::string& given, const std::vector<std::string>& names) {
    const SheetMatch match = matchSheetChoice(parseSheetChoice(given), names);
    if (match.index) return "#" + std::to_string(*match.index + 1);
    return match.failure;
}

}  // namespace

TEST(SheetChoiceTest, DigitsChooseAPlaceAndAnythingElseAName) {
    const std::vector<std::string> sheets = {"Summary", "Data", "2023", "name:x", "", "3"};
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"1", "#1"},
        {"2", "#2"},
        {"6", "#6"},
        {"002", "#2"},  // leading zeros are still digits alone
        {"3", "#3"},  // the third sheet, though the sixth is named "3"
        {"Data", "#2"},
        {"name:2023", "#3"},
        {"name:Data", "#2"},  // the prefix may stand before any name
        {"name:name:x", "#4"},  // taken off once
        {"name:3", "#6"},
        {"name:", "#5"},  // the nameless sheet
        {"data", "#2"},  // as a person types it: letter case does not matter
        {"name:DATA", "#2"},
        {" Data", "the workbook has no sheet ' Data' (its 6 sheets: Summary, Data, 2023, name:x, '', 3)"},
        {"x", "the workbook has no sheet 'x' (its 6 sheets: Summary, Data, 2023, name:x, '', 3)"},
        {"0", "the workbook has no sheet 0 (its 6 sheets: Summary, Data, 2023, name:x, '', 3)"},
        {"+2", "the workbook has no sheet '+2' (its 6 sheets: Summary, Data, 2023, name:x, '', 3)"},
        {"2023",
         "the workbook has no sheet 2023 (its 6 sheets: Summary, Data, 2023, name:x, '', 3); to choose the sheet "
         "named '2023', give --sheet name:2023"},
        {"99999999999999999999999999",
         "the workbook has no sheet 99999999999999999999999999 (its 6 sheets: Summary, Data, 2023, name:x, '', 3)"},
        {"18446744073709551617",  // 2^64 + 1: never wraps round to sheet 1
         "the workbook has no sheet 18446744073709551617 (its 6 sheets: Summary, Data, 2023, name:x, '', 3)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(found(c.given, sheets), c.expected);
    }
}

// The failure names the sheets in the workbook's order, a short workbook's all of them, a long one's first
// few dozen with the rest counted; a long name is cut at a character's start.
TEST(SheetChoiceTest, TheFailureListsTheWorkbooksSheetsInOrder) {
    EXPECT_EQ(found("2", {"Only"}), "the workbook has no sheet 2 (its 1 sheet: Only)");
    EXPECT_EQ(found("1", {}), "the workbook has no sheet 1 (it lists no sheets)");
    EXPECT_EQ(found("Only", {}), "the workbook has no sheet 'Only' (it lists no sheets)");

    std::vector<std::string> many;
    for (int i = 300; i >= 1; --i) many.push_back("S" + std::to_string(i));
    const std::string failure = found("301", many);
    EXPECT_TRUE(failure.starts_with("the workbook has no sheet 301 (its 300 sheets: S300, S299, S298, ")) << failure;
    EXPECT_TRUE(failure.ends_with(", S265 and 264 more)")) << failure;

    // 63 ASCII bytes, then a two-byte character across the 64th byte.
    const std::string longName = std::string(63, 'a') + "\xC3\xA9" + "tail";
    EXPECT_EQ(found("Other", {longName}),
              "the workbook has no sheet 'Other' (its 1 sheet: " + std::string(63, 'a') + "...)");
}

// A name is matched as spreadsheet programs match it, ignoring letter case in every script, but a sheet named
// exactly as given comes first; a name that several sheets share once folded, none of them exactly, chooses
// none of them, and the failure names each.
TEST(SheetChoiceTest, NamesMatchIgnoringLetterCaseExactFirst) {
    const std::vector<std::string> sheets = {"Visible", "\xD0\x9B\xD0\xB8\xD1\x81\xD1\x82",  // "Лист"
                                             "\xCE\xA3\xCE\x95\xCE\xBB\xCE\xAF\xCE\xB4\xCE\xB1",  // "ΣΕλίδα"
                                             "Data", "DATA", "total", "Total"};
    const struct {
        const char* given;
        const char* expected;
    } cases[] = {
        {"visible", "#1"},
        {"VISIBLE", "#1"},
        {"\xD0\xBB\xD0\x98\xD0\xA1\xD0\xA2", "#2"},  // "лИСТ"
        {"\xCF\x83\xCE\xB5\xCE\x9B\xCE\x8A\xCE\x94\xCE\x91", "#3"},  // "σεΛΊΔΑ"
        {"Data", "#4"},   // exact, though "DATA" folds the same
        {"DATA", "#5"},
        {"total", "#6"},
        {"Total", "#7"},
        {"data",
         "the workbook has no sheet 'data' as it is written, and 2 sheets of that name in other letter case: 'Data', "
         "'DATA'; give the name of one of them as the workbook writes it"},
        {"TOTAL",
         "the workbook has no sheet 'TOTAL' as it is written, and 2 sheets of that name in other letter case: 'total', "
         "'Total'; give the name of one of them as the workbook writes it"},
        {"Visibl", "the workbook has no sheet 'Visibl' (its 7 sheets: Visible, \xD0\x9B\xD0\xB8\xD1\x81\xD1\x82, "
                   "\xCE\xA3\xCE\x95\xCE\xBB\xCE\xAF\xCE\xB4\xCE\xB1, Data, DATA, total, Total)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        EXPECT_EQ(found(c.given, sheets), c.expected);
    }
}
