#include "import/spreadsheet/sheets/ShownTextRepeats.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>

#include "import/spreadsheet/styles/CFont.h"
#include "model/story/RepeatedText.h"

void ShownTextRepeats::startSheet() {
    sharedStrings.clear();
    lastText = Showing();
    lastTextUnits.clear();
    lastTextUnits.shrink_to_fit();
    awaitingPlace = nullptr;
}

void ShownTextRepeats::takeCell(CQueuesArray& queue, std::optional<std::uint64_t> sharedIndex) {
    // A showing never handed over is never named: a cell that follows it is remembered afresh.
    awaitingPlace = nullptr;
    if (!recordable(queue)) return;
    std::vector<RunLook> runs = runsOf(queue);
    Showing* known = nullptr;
    if (sharedIndex) {
        known = &sharedStrings[*sharedIndex];
    } else {
        known = &lastText;
        if (known->start < 0 || !sameText(queue)) {
            keepText(queue);
            *known = Showing();
        }
    }
    if (known->start >= 0 && known->runs == runs) {
        replaceByRecord(queue, *known);
        return;
    }
    remember(queue, *known, std::move(runs));
}

void ShownTextRepeats::noteHandedOver(std::int64_t position) {
    if (awaitingPlace != nullptr) awaitingPlace->start = position;
    awaitingPlace = nullptr;
}

// Only the text of a string, long enough to matter and short enough for a story position, and holding no
// record of its own.
bool ShownTextRepeats::recordable(CQueuesArray& queue) {
    std::size_t units = 0;
    for (std::size_t index = 0; index < queue.size(); ++index) {
        const CQueue& entry = queue.at(index);
        if (entry.goesAlone()) return false;
        if (entry.type != kCellString && entry.type != kCellSharedString && entry.type != kCellInlineString)
            return false;
        units += entry.text.size();
    }
    return units >= static_cast<std::size_t>(kLeastRepeatedUnits) &&
           units <= static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());
}

// The entries' runs, those in fonts that look alike side by side taken as one: the story keeps them as one
// run all the same, and a long text comes in many entries of one font.
std::vector<ShownTextRepeats::RunLook> ShownTextRepeats::runsOf(CQueuesArray& queue) {
    std::vector<RunLook> runs;
    for (std::size_t index = 0; index < queue.size(); ++index) {
        const CQueue& entry = queue.at(index);
        const CFont& font = entry.getFont();
        const RunLook look{entry.text.size(), font.size, font.color, font.faceFlags()};
        if (!runs.empty()) {
            RunLook merged = runs.back();
            merged.units = look.units;
            if (merged == look) {
                runs.back().units += look.units;
                continue;
            }
        }
        runs.push_back(look);
    }
    return runs;
}

bool ShownTextRepeats::sameText(CQueuesArray& queue) const {
    std::size_t at = 0;
    for (std::size_t index = 0; index < queue.size(); ++index) {
        const std::u16string& text = queue.at(index).text;
        if (lastTextUnits.compare(at, text.size(), text) != 0) return false;
        at += text.size();
    }
    return at == lastTextUnits.size();
}

void ShownTextRepeats::keepText(CQueuesArray& queue) {
    lastTextUnits.clear();
    for (std::size_t index = 0; index < queue.size(); ++index) lastTextUnits += queue.at(index).text;
}

// The cell becomes the record, under its first entry's format (the record's own run reaches no writer),
// and its separator an entry of its own in its last entry's font, as the story held it after the text.
void ShownTextRepeats::replaceByRecord(CQueuesArray& queue, const Showing& first) {
    CQueue& last = queue.at(queue.size() - 1);
    const char16_t separator = last.separator;
    const CStyle* lastStyle = last.style;
    const CellType lastType = last.type;
    std::unique_ptr<CFont> lastFont = std::move(last.runFont);
    const CStyle* firstStyle = queue.at(0).style;
    std::unique_ptr<CFont> firstFont = std::move(queue.at(0).runFont);
    queue.removeAll();
    CQueue& record = queue.appendRepeatedText(firstStyle, static_cast<std::int32_t>(first.start),
                                              static_cast<std::int32_t>(first.length));
    record.runFont = std::move(firstFont);
    if (separator == 0) return;
    CQueue& after = queue.append(lastStyle, lastType);
    after.separator = separator;
    after.runFont = std::move(lastFont);
}

void ShownTextRepeats::remember(CQueuesArray& queue, Showing& showing, std::vector<RunLook> runs) {
    showing.start = -1;
    showing.length = 0;
    for (const RunLook& run : runs) showing.length += static_cast<std::int64_t>(run.units);
    showing.runs = std::move(runs);
    queue.at(0).startsShowing = true;
    awaitingPlace = &showing;
}
