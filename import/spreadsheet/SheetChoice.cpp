#include "import/spreadsheet/SheetChoice.h"

#include <algorithm>
#include <limits>

#include "foundation/text/TextCompare.h"

namespace {

constexpr std::string_view kSheetNamePrefix = "name:";
// A failure names this many of the workbook's sheets and counts the rest: enough to find the one meant
// in any workbook a person keeps, short enough to read on one line of a message.
constexpr std::size_t kSheetsNamedInFailure = 36;
// A name longer than this is cut in the list (a workbook may hold any length; a program shows 31 units).
constexpr std::size_t kListedNameBytes = 64;

bool isDigitsAlone(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The digits' value, held at the largest value past it: no workbook has that many sheets either way.
std::uint64_t sheetNumberOf(std::string_view digits) {
    constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    for (const char digit : digits) {
        const auto add = static_cast<std::uint64_t>(digit - '0');
        if (value > (kMost - add) / 10) return kMost;
        value = value * 10 + add;
    }
    return value;
}

// The name as the list shows it: cut at a character's start past kListedNameBytes, a nameless sheet as ''.
std::string listedSheetName(const std::string& name) {
    if (name.empty()) return "''";
    if (name.size() <= kListedNameBytes) return name;
    std::size_t end = kListedNameBytes;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end) + "...";
}

// "(its 3 sheets: Summary, Data, Notes)", the first kSheetsNamedInFailure named and the rest counted.
std::string listOfSheets(const std::vector<std::string>& names) {
    if (names.empty()) return "(it lists no sheets)";
    std::string list = "(its " + std::to_string(names.size()) + (names.size() == 1 ? " sheet: " : " sheets: ");
    const std::size_t named = std::min(names.size(), kSheetsNamedInFailure);
    for (std::size_t index = 0; index < named; ++index) {
        if (index > 0) list += ", ";
        list += listedSheetName(names[index]);
    }
    if (named < names.size()) list += " and " + std::to_string(names.size() - named) + " more";
    return list + ")";
}

// The places of the sheets whose names equal the text once both are case-folded (as spreadsheet programs
// match sheet names), in the workbook's order.
std::vector<std::size_t> sheetsNamedIgnoringCase(const std::string& text, const std::vector<std::string>& names) {
    std::vector<std::size_t> places;
    for (std::size_t index = 0; index < names.size(); ++index) {
        if (compareText(names[index].c_str(), text.c_str(), 0) == 0) places.push_back(index);
    }
    return places;
}

// "'Data', 'DATA'": the names at the places, each as the list shows it.
std::string namesAt(const std::vector<std::string>& names, const std::vector<std::size_t>& places) {
    std::string shown;
    for (const std::size_t place : places) {
        if (!shown.empty()) shown += ", ";
        shown += "'" + listedSheetName(names[place]) + "'";
    }
    return shown;
}

}  // namespace

// Digits alone are a number. Any other text is a name, but a name made only of digits would read as a
// number, so a name may be given after "name:" ("name:2023" is the sheet named "2023"). The prefix is
// taken off once: "name:name:x" is the sheet named "name:x", and a sheet whose name begins with "name:"
// is chosen that way.
SheetChoice parseSheetChoice(std::string_view given) {
    SheetChoice choice;
    if (isDigitsAlone(given)) {
        choice.byNumber = true;
        choice.number = sheetNumberOf(given);
    } else if (given.starts_with(kSheetNamePrefix)) {
        given.remove_prefix(kSheetNamePrefix.size());
    }
    choice.text = std::string(given);
    return choice;
}

SheetMatch matchSheetChoice(const SheetChoice& choice, const std::vector<std::string>& names) {
    SheetMatch match;
    if (choice.byNumber) {
        if (choice.number >= 1 && choice.number <= names.size()) {
            match.index = static_cast<std::size_t>(choice.number - 1);
            return match;
        }
        match.failure = "the workbook has no sheet " + choice.text + " " + listOfSheets(names);
        // The person may have meant the sheet of that name, which digits alone never choose.
        if (std::find(names.begin(), names.end(), choice.text) != names.end())
            match.failure += "; to choose the sheet named '" + choice.text + "', give --sheet name:" + choice.text;
        return match;
    }
    const auto found = std::find(names.begin(), names.end(), choice.text);
    if (found != names.end()) {
        match.index = static_cast<std::size_t>(found - names.begin());
        return match;
    }
    const std::vector<std::size_t> folded = sheetsNamedIgnoringCase(choice.text, names);
    if (folded.size() == 1) {
        match.index = folded.front();
        return match;
    }
    if (folded.size() > 1) {
        match.failure = "the workbook has no sheet '" + choice.text + "' as it is written, and " +
                        std::to_string(folded.size()) + " sheets of that name in other letter case: " +
                        namesAt(names, folded) + "; give the name of one of them as the workbook writes it";
        return match;
    }
    match.failure = "the workbook has no sheet '" + choice.text + "' " + listOfSheets(names);
    return match;
}
