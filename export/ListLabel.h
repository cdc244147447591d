#pragma once
// A paragraph's list number or bullet as a reader sees it in front of the paragraph's text, then what
// the level puts after it (a tab, a blank or nothing). The text writers write it at the first run of
// each paragraph.
//
// A label belongs to a paragraph's first run only: a table row's end mark, which carries the record of
// the row's last paragraph, is no paragraph and is never labelled.
//
// The number is counted here, definition by definition: every list number of one definition shares its
// counts (ListInstances.h). A paragraph at a level counts on from the definition's last paragraph at that
// level (from the level's start value at first), and starts the deeper levels over; a list number with a
// start override numbers that level afresh at its first paragraph. The level text's "%1" to "%9" stand for the counts of levels 1 to 9 in their levels' number
// formats (ListNumberText.h). A level skipped on the way down to a deeper one counts as used once,
// at its start, as Word counts it. A number
// text the document brings ready-made (Word 2003's) takes the place of the level's. Either text drawn
// from the Symbol font becomes the characters the font shows (SymbolFontText.h), and a bullet drawn
// from another symbol font the character it shows ("▪", "◦" …): its code in the font means nothing in
// text.
#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "export/ListInstances.h"

struct XLevel;
struct XParamBlock;
struct XRule;

class ListLabel {
public:
    // A story starts at a paragraph's start; its lists count from their start. The block's list arrays
    // must stay as they are until the next reset.
    void reset();
    // The label for the run with this paragraph record, or "" when the run does not start a paragraph
    // or the paragraph has no list number. lastUnit: the run's last unit, which tells whether the next
    // run starts a paragraph.
    std::u16string labelBefore(const XRule& rule, const XParamBlock& block, std::int32_t lastUnit);

private:
    struct Counts {
        std::array<std::int32_t, 9> value{};
        std::array<bool, 9> started{};
    };
    Counts& count(ListInstance& instance, std::int32_t level);
    static std::u16string numberText(const ListInstance& instance, std::int32_t level, const Counts& counts);
    static std::u16string readyMadeText(const XLevel& level, bool bullet);

    bool due = true;
    ListInstances instances;
    std::unordered_map<std::int32_t, Counts> definitions;  // by definition id
};
