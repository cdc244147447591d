#pragma once
// The long texts a sheet has shown, so that a later showing of one goes into the sheet's story as a record
// of the story range that holds it (model/story/RepeatedText.h) instead of as its text again: a shared
// string of a megabyte shown in 400 cells is then a megabyte of story, not 400.
//
// The cell walk hands over each string cell once its entries are queued (the queue then holds that cell's
// entries alone). A text is one the sheet showed before when it is the same shared string shown as it
// stands (by its index), or, for any other text (an inline string, a formula's text, a string through a
// format's text section), the same text as the last such long text: only that one's units are kept, so
// the memory this costs is one cell's text and a few numbers per long shared string shown. Either way the
// runs must be the same lengths in fonts that look the same, so that the runs the story holds for the
// first showing are those the later one would have had. A cell whose entries hold a record of their own
// (escaped units) or a value a format shows (a number) is neither recorded nor remembered.
//
// The first showing's place is learnt as it is handed over: the text request tells where the entry that
// starts it lands in the story (noteHandedOver), counting the units it handed over to the story, which the
// import engine stores each one as it is, in order, and nothing else until the story ends (ImportStory.cpp).
// A showing not handed over yet is never named.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "import/spreadsheet/sheets/CQueue.h"
#include "foundation/RGBColor.h"

class ShownTextRepeats {
public:
    // Forgets every showing: a new sheet's story begins.
    void startSheet();
    // The cell's entries are the queue's: when they show again a long text that the story holds, they
    // become a record of it and the cell's separator after it; otherwise a long text is remembered, its
    // first entry marked to have its place noted. sharedIndex names the shared string the cell shows as
    // it stands (none for any other text).
    void takeCell(CQueuesArray& queue, std::optional<std::uint64_t> sharedIndex);
    // The entry marked as starting a showing was handed over, its first unit at `position` of the story.
    void noteHandedOver(std::int64_t position);

private:
    // A run of the showing: its units and what its font puts into the run's record.
    struct RunLook {
        std::size_t units = 0;
        std::int16_t size = 0;
        RGBColor color{};
        std::uint32_t face = 0;
        bool operator==(const RunLook& other) const {
            return units == other.units && size == other.size && color.red == other.color.red &&
                   color.green == other.color.green && color.blue == other.color.blue && face == other.face;
        }
    };
    struct Showing {
        std::int64_t start = -1;  // where the story holds its first unit; -1 until handed over
        std::int64_t length = 0;
        std::vector<RunLook> runs;
    };

    static bool recordable(CQueuesArray& queue);
    static std::vector<RunLook> runsOf(CQueuesArray& queue);
    bool sameText(CQueuesArray& queue) const;
    void keepText(CQueuesArray& queue);
    static void replaceByRecord(CQueuesArray& queue, const Showing& first);
    void remember(CQueuesArray& queue, Showing& showing, std::vector<RunLook> runs);

    std::unordered_map<std::uint64_t, Showing> sharedStrings;
    Showing lastText;
    std::u16string lastTextUnits;
    Showing* awaitingPlace = nullptr;
};
