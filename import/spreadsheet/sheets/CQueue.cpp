#include "import/spreadsheet/sheets/CQueue.h"

#include <algorithm>

#include "import/spreadsheet/styles/CStyle.h"
#include "model/story/StoryKinds.h"

const CFont& CQueue::getFont() const {
    if (runFont) return *runFont;
    return style->font;
}

CQueue& CQueuesArray::append(const CStyle* style, CellType type) {
    if (count == slots.size()) return appendGrowing(style, type);
    // The ring wraps with a subtraction: a division for every cell would cost more than the rest.
    std::size_t last = head + count;
    if (last >= slots.size()) last -= slots.size();
    CQueue& entry = slots[last];
    ++count;
    entry.style = style;
    entry.type = type;
    entry.separator = 0;
    entry.text.clear();
    entry.runFont.reset();
    entry.escapedUnit = 0;
    entry.emptyPlaces = 0;
    entry.repeatedStart = 0;
    entry.repeatedLength = 0;
    entry.startsShowing = false;
    return entry;
}

CQueue& CQueuesArray::appendEmptyPlaces(const CStyle* style, std::int32_t tabs) {
    CQueue& entry = append(style, kCellString);
    entry.text.assign(1, storycode::kEmptyPlaces);
    entry.emptyPlaces = tabs;
    return entry;
}

CQueue& CQueuesArray::appendRepeatedText(const CStyle* style, std::int32_t start, std::int32_t length) {
    CQueue& entry = append(style, kCellString);
    entry.text.assign(1, storycode::kRepeatedText);
    entry.repeatedStart = start;
    entry.repeatedLength = length;
    return entry;
}

// Apart from append, which runs for every cell: the ring grows a few times a sheet.
CQueue& CQueuesArray::appendGrowing(const CStyle* style, CellType type) {
    // The entries are put in order from the first slot on, and the new one goes after them.
    std::rotate(slots.begin(), slots.begin() + static_cast<std::ptrdiff_t>(head), slots.end());
    head = 0;
    slots.emplace_back(style, type);
    ++count;
    return slots.back();
}

void CQueuesArray::removeAll() {
    head = 0;
    count = 0;
}
