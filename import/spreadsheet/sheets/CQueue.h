#pragma once
// The cells waiting to be handed to the import engine, first in, first out. The cell reader queues one
// entry per cell (one per run of a rich-text cell); each text request takes one entry, turns its value
// into the text the cell shows and ends it with its separator: a tab between cells, a paragraph end
// after the last column of a row. A stretch of empty places of a row is one entry, a record of their tabs
// (model/story/EmptyPlaces.h), and so is a later showing of a long text (model/story/RepeatedText.h). The
// queue never holds more than the runs of one cell.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "import/spreadsheet/styles/CFont.h"

class CStyle;

enum CellType : std::int16_t {
    kCellBoolean = 0,
    kCellNumber = 1,
    kCellError = 2,
    kCellSharedString = 3,
    kCellString = 4,  // a formula's text; also every empty cell
    kCellInlineString = 5,
};

struct CQueue {
    CQueue(const CStyle* style, CellType type) : style(style), type(type) {}

    // The run's font: its own (a rich-text run's "rPr" over the cell's font), else the cell's.
    const CFont& getFont() const;

    const CStyle* style;  // the cell's format, kept by the style sheet
    CellType type;
    char16_t separator = 0;  // 0, 9 (tab) or 13 (paragraph end)
    std::u16string text;
    std::unique_ptr<CFont> runFont;
    // An entry of escaped units (EscapedUnit.h): its text is the code, once for each, and this the
    // character they stand for; 0 for every other entry.
    char16_t escapedUnit = 0;
    // An entry of a run of empty places (model/story/EmptyPlaces.h): its text is the record's one code,
    // and this the tabs it stands for; 0 for every other entry.
    std::int32_t emptyPlaces = 0;
    // An entry of a repeated text (model/story/RepeatedText.h): its text is the record's one code, and
    // these the story range of the first showing it stands for; a length of 0 for every other entry.
    std::int32_t repeatedStart = 0;
    std::int32_t repeatedLength = 0;
    // The first entry of a showing the sheet may show again (ShownTextRepeats.h): where its text lands in
    // the story is noted as it is handed over.
    bool startsShowing = false;

    // The entry's record carries what it stands for: its run goes alone, never joined with the cells
    // around it, whose runs would carry it too.
    bool goesAlone() const { return escapedUnit != 0 || emptyPlaces != 0 || repeatedLength != 0; }
};

// A sheet passes hundreds of thousands of cells through a queue that holds one or two: its entries are
// slots of a ring that keep their text's storage, so a cell costs no allocation once the ring has grown.
class CQueuesArray {
public:
    // A new last entry of the style and type, with no text, separator or run font.
    CQueue& append(const CStyle* style, CellType type);
    // A new last entry for the tabs of `tabs` empty places of one row, under the style of the first.
    CQueue& appendEmptyPlaces(const CStyle* style, std::int32_t tabs);
    // A new last entry for a later showing of the story's units [start, start + length), under the style.
    CQueue& appendRepeatedText(const CStyle* style, std::int32_t start, std::int32_t length);
    // The first entry, left in the queue; null when the queue is empty.
    const CQueue* front() const { return count == 0 ? nullptr : &slots[head]; }
    CQueue* front() { return count == 0 ? nullptr : &slots[head]; }
    // Forgets the first entry; nothing when the queue is empty.
    void dropFirst() {
        if (count == 0) return;
        if (++head == slots.size()) head = 0;
        --count;
    }
    bool isEmpty() const { return count == 0; }
    std::size_t size() const { return count; }
    // The entry `index` places after the first; index is below size().
    CQueue& at(std::size_t index) {
        std::size_t slot = head + index;
        if (slot >= slots.size()) slot -= slots.size();
        return slots[slot];
    }
    void removeAll();

private:
    // The ring is full: it grows by one slot.
    [[gnu::noinline]] CQueue& appendGrowing(const CStyle* style, CellType type);

    std::vector<CQueue> slots;
    std::size_t head = 0;   // the slot of the first entry
    std::size_t count = 0;  // entries held, from head on, wrapping at the end of slots
};
