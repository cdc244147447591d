#pragma once
// One story on its way to the RTF emitter. The exporter hands the extruder every text run of its story;
// the extruder cuts each run into buffered runs (CRTFBuffer) of at most 256 units with one character
// record, one paragraph record and one direction each, and on request replays them into the emitter,
// choosing for each buffered run the emitter's operations: the story's group, section, paragraph and
// character properties, bookmarks, fields, control codes or text.
//
// Cut points: the first unit of every text run; each of the units 7, 8, 13 and 16 (page, section,
// paragraph and cell ends; a buffered run of exactly one unit is replayed as a control code); every
// change of direction; and 256 units. A field-text run (instruction, '{', result) is never cut by
// direction, and its pieces of 256 units are replayed together as one field. Units 26 and 27 (start and end of a table) are dropped.
//
// Right-to-left text (a run whose language is Arabic 1025 or Hebrew 1037): the embedding controls
// U+202A..U+202E are dropped and steer a direction state (saved on a CRTFStack); inside a right-to-left
// embedding, number runs (digits, '%', '+', '-', '/', and ',', '.', ':' followed by a digit) become
// buffered runs of direction 1, written in reverse order. Brackets stay as typed (logical order).
//
// The main story is replayed and emptied after every run. A story that streams (a table, text box,
// note, comment, header or footer delivered in place at its reference) is replayed as it is taken too,
// writing what a replay of the whole story would: it holds back only the row being taken, until the
// row's end mark comes and announces it, its last buffered run (with the other pieces of its field run),
// until the story's end tells whether that run closes the story, and a comment's runs before the one
// naming its author and date. A story that came before the main story reached it (from an engine that
// does not hold side stories for their references) is held whole instead: a header or footer keeps its
// buffered runs and may be replayed several times; a comment or note is replayed once, then its group
// is closed (closeStoryGroup) and the extruder is disposed.
//
// A field a story never ends (a damaged document) is closed where the story ends, or the table cell it
// began in: its groups never hold what comes after the story or the cell.
//
// Paragraph properties are written once per paragraph, before its first buffered run (and again after a
// table placed inside it, whose rows state their own); a paragraph that starts inside a field's
// instruction states them after the instruction.
//
// A table row is announced to the emitter before the paragraph of its first cell, with the definition
// its row-end mark carries (beginTableRow), so readers meet the row's cells after their definition. A
// table placed in a story stands outside any run group: its rows state their own formatting.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "export/rtf/CRTFBuffer.h"
#include "export/rtf/fields/RTFFieldState.h"
#include "export/rtf/text/CRTFStack.h"
#include "foundation/CBase.h"
#include "model/records/character/XForm.h"
#include "model/records/paragraph/XRule.h"
#include "model/records/section/XPage.h"

class CRTFFile;
struct XParamBlock;

class CRTFExtruder : public CBase {
public:
    static constexpr std::int16_t kMainStorySelector = 11;
    static constexpr int kBookmarkNameUnits = 272;

    // storySelector: the story's begin request (2 to 11, 11 the main story).
    CRTFExtruder(CRTFFile* emitter, std::int16_t storySelector);
    ~CRTFExtruder() override;
    CRTFExtruder(const CRTFExtruder&) = delete;
    CRTFExtruder& operator=(const CRTFExtruder&) = delete;

    // Takes the block's run (its records, text and length in UTF-16 units) and cuts it. With
    // borrowPicture the buffered runs point at the block's picture: keepBorrowedPictures must follow
    // before the request is over, for the runs not replayed by then.
    void takeRun(const XParamBlock& block, bool borrowPicture = false);
    // Gives each buffered run that still borrows its request's picture a copy of its own.
    void keepBorrowedPictures();
    // Writes every buffered run; with release they are disposed afterwards.
    void replay(bool release);
    // Makes the story stream: from now on replayTaken writes what it may after each run taken, and
    // replayRest writes the rest at the story's end, each buffered run once.
    void stream() { streams = true; }
    bool streaming() const { return streams; }
    void replayTaken() { replayStream(false); }
    void replayRest() { replayStream(true); }
    // The main story, replayed run by run, learns of its end from the exporter: the fields it never
    // ended are closed there.
    void closeOpenFields();

    // What one replay of a story leaves for the next replay of the same story: its open fields, a section
    // break it ended with, the bookmarks it left open. A story written again from a fresh delivery takes
    // it up, and writes what a second replay of the first delivery would.
    struct Carried {
        RTFFieldState fields{};
        std::int16_t sectionPending = 0;
        std::int16_t sectionKind = 0;
        std::vector<std::u16string> openBookmarks;
    };
    Carried carried() const { return Carried{fields, sectionPending, sectionKind, openBookmarks}; }
    void takeUp(const Carried& state);
    // Closes the note or comment group that the first replay opened, if any.
    void closeStoryGroup();
    // Holds the character records of the runs buffered so far packed (CRTFBuffer.h), for a story that
    // waits to be replayed; replay unpacks them first.
    void packForms();

    std::int16_t storySelector() const { return selector; }
    std::int32_t bufferedRunCount() const { return static_cast<std::int32_t>(runs.size()); }
    // The buffered run at a 0-based index.
    const CRTFBuffer& bufferedRun(std::int32_t index) const { return *runs[static_cast<std::size_t>(index)]; }

    static bool isNumberChar(char16_t unit);
    // The direction of a unit inside a right-to-left embedding: 1 inside a number run, else 0.
    static std::int16_t numberDirection(char16_t unit, char16_t next, std::int16_t previous, std::int16_t rightToLeft);

private:
    // Keeps the run's paragraph record for the buffered runs cut next, shared with those already cut
    // when it is the same.
    void takeParagraph(const XRule& rule);
    // A modifiable record holding the rule: one made before that nothing holds any more, or a new one.
    std::shared_ptr<const XRule> madeParagraph(const XRule& rule);
    void cutText(const char16_t* units, std::int32_t count);
    // cutText for a run whose language is written left to right: it has no embedding controls, number
    // runs or letters to make plain, so its units go into the buffered runs a stretch at a time.
    void cutLeftToRightText(const char16_t* units, std::int32_t count);
    // Drops and applies an embedding control of a right-to-left run; false for any other unit.
    bool takeEmbeddingControl(char16_t unit);
    void startBuffer(std::int16_t direction);
    void appendUnit(char16_t unit);
    // Units after the last, in as many buffered runs as they fill.
    void appendUnits(const char16_t* units, std::int32_t count);
    // Replays the buffered runs first..last, one run of text (last > first only for a field-text run
    // longer than one buffered run).
    void replayRun(std::size_t first, std::size_t last, bool lastOfWholeStory);
    // The buffered runs a streaming story may write now (all of them at its end), then released.
    void replayStream(bool storyEnded);
    // Whether the row that starts at the index must wait for its end mark before it is written: its end
    // is not buffered yet and the story goes on. Announces it when its end is buffered.
    bool rowWaits(std::size_t index, bool storyEnded);
    // The index of the last buffered run holding the run of text that starts at first.
    std::size_t lastPieceOfFieldRun(std::size_t first) const;
    // Before the buffered run at the index: the row it starts, when it starts one and its row's end mark
    // is buffered. announcedEnd is the index after the last row end looked for.
    void announceRow(std::size_t index, std::size_t& announcedEnd);
    // A comment story's run of annotation information (its author and date); null for other stories.
    const CRTFBuffer* commentInformation() const;
    // Of a comment that streams: whether its first run must wait for the run of its author and date,
    // which the annotation's group states before it opens (the story's end writes it without them).
    bool awaitsCommentInformation(bool storyEnded);
    void writeRunContent(std::size_t first, std::size_t last);
    void writeFieldRun(std::size_t first, std::size_t last);
    void writeBuffer(const CRTFBuffer& run);
    // Whether the run being replayed belongs to the instruction of a field (of any field still open).
    // The run is a lone field end while a field is open.
    bool endsOpenField(const CRTFBuffer& run) const;
    bool insideFieldInstruction() const;
    void releaseRuns();
    void unpackForms();
    std::shared_ptr<const XForm> sharedForm();
    // The section record of the run after a section break; a zeroed record before any was taken.
    const XPage& sectionPage() const;

    CRTFFile* emitter;
    std::int16_t selector;
    std::vector<std::unique_ptr<CRTFBuffer>> runs;
    // The main story's buffered runs released after a replay, reused by its next cut (CRTFBuffer::release).
    std::vector<std::unique_ptr<CRTFBuffer>> spareRuns;
    CRTFStack directions;
    // A document's notes and comments are all held until the main story reaches them, so what an
    // extruder holds is paid once per note: the large records below are pointed at or made only when the
    // story needs them.
    const XForm* form = nullptr;  // the record of the run being cut or replayed, while it is
    std::shared_ptr<const XRule> paragraph;  // the record of the runs being cut
    std::unique_ptr<XPage> page;  // made by the first run after a section break
    RTFFieldState fields{};
    std::int16_t paragraphPending = 1;  // the next run starts a paragraph
    bool borrowing = false;  // the run being cut lends its picture to its buffered runs
    std::size_t borrowedPictures = 0;  // buffered runs that borrow a picture, all among the last cut
    bool streams = false;
    // Of a streaming story: the buffered runs before this index belong to a row already announced (or to
    // a row whose end never came); those from rowSearched on were not looked at for the row's end mark.
    std::size_t rowEnd = 0;
    std::size_t rowSearched = 0;
    // Of a streaming comment: the buffered runs before this index were looked at for its information.
    std::size_t informationSearched = 0;
    std::int16_t storyGroupOpen = 0;
    std::int16_t sectionPending = 0;
    std::int16_t sectionKind = 0;
    std::int16_t rtlEmbedding = 0;
    std::int16_t lastDirection = 0;
    // The names of the bookmarks started and not yet ended, in the order started, each at most
    // kBookmarkNameUnits - 1 units: an end that names no bookmark (a storage of an older import) ends the
    // one started last.
    std::vector<std::u16string> openBookmarks;
    void writeBookmarkStart(const CRTFBuffer& run);
    void writeBookmarkEnd(const CRTFBuffer& run);
};
