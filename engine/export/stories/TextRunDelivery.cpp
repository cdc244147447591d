// Cutting a story into runs and handing each to the exporter: the export engine's measureRun and
// deliverText (see CExportEngine.h).
//
// A run never spans a change of character or paragraph record (a section record change takes effect
// with the next run), ends at the latest right after a paragraph end, a cell mark or a column, page or
// section break, and holds at most kMaxRunUnits units: a longer stretch is delivered in pieces, never
// cut between the two halves of a surrogate pair (a field-text run's later pieces go as its result's
// plain text: FieldRunPieces.h). Every run goes as UTF-16: a writer of 8-bit text converts it into its
// file's code page itself. A record of a sheet's empty places goes as the runs of tabs it stands for
// (model/story/EmptyPlaces.h), a record of a repeated text as the runs of the first showing it names
// (model/story/RepeatedText.h); every other anchor as AnchorDelivery.cpp decides.
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

#include "engine/translators/CTranslator.h"
#include "engine/translators/TranslatorRequest.h"
#include "engine/export/CExportEngine.h"
#include "engine/export/stories/DeliveredStory.h"
#include "engine/import/RequestFailure.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPoll.h"
#include "foundation/StopPollCounter.h"
#include "foundation/text/LowUnitWords.h"
#include "foundation/text/TextBoundary.h"
#include "foundation/CFail.h"
#include "model/records/PictureOwnership.h"
#include "model/storage/StoredTextWindow.h"
#include "model/story/EmptyPlaces.h"
#include "model/story/RepeatedText.h"
#include "model/story/StoryKinds.h"
#include "model/params/XParamBlock.h"

namespace {

// The marks lie below the cell end, so most units are told by one comparison.
bool endsStretch(char16_t unit) {
    if (unit > storycode::kCellEnd) return false;
    return unit == storycode::kColumnBreak || unit == storycode::kPageBreak || unit == storycode::kSectionBreak ||
           unit == storycode::kParagraphEnd || unit == storycode::kCellEnd;
}

// The units from start up to and including the first unit that ends a stretch, looked for within reach
// units; reach when none comes first. Read from the window a piece at a time: an anchor's run may reach
// far, and a window holds about a million units.
std::int32_t measureStretchInWindow(CExportEngine& engine, StoredTextWindow& text, std::int32_t start,
                                    std::int32_t reach) {
    constexpr std::int32_t kUnitsMeasuredAtOnce = 1 << 16;
    std::int32_t measured = 0;
    while (measured < reach) {
        const std::u16string_view units = text.units(start + measured, std::min(reach - measured, kUnitsMeasuredAtOnce));
        if (units.empty()) break;
        const auto size = static_cast<std::int32_t>(units.size());
        const std::int32_t count = engine.measureRun(units.data(), size, 0);
        measured += count;
        if (count < size || endsStretch(units[static_cast<std::size_t>(count - 1)])) break;
    }
    return measured;
}

// The longest piece of text[0 .. length) that a run may hold.
std::int32_t pieceLength(const char16_t* text, std::int32_t length) {
    const std::u16string_view run(text, static_cast<std::size_t>(length));
    return static_cast<std::int32_t>(utf16CutPoint(run, kMaxRunUnits));
}

void copyRun(XForm* out, const XForm* run) { copyXForm(out, run); }
void copyRun(XRule* out, const XRule* run) { copyXRule(out, run); }
void copyRun(XPage* out, const XPage* run) { copyXPage(out, run); }

// The run in force at start into the block's record, as the cursor's copying look-up gives it, but
// copied only when the record does not hold that run's copy already (DeliveredStory.h): a paragraph
// record is some 11 KB, and a sheet delivers a run per row under one record.
template <typename Record>
std::int32_t takeRunAt(StoryRunWalk<Record>& walk, HeldRun& held, std::int32_t start, Record* out,
                       std::uint64_t generation) {
    const Record* run = nullptr;
    std::int32_t entry = -1;
    const std::int32_t distance = walk.findAt(start, &run, &entry);
    if (run != nullptr && (entry != held.entry || generation != held.generation)) {
        copyRun(out, run);
        held = {entry, generation};
    }
    return distance;
}

// Releases the picture an anchor put into the run's record, however the delivery ends.
struct RunPictureRelease {
    XForm& form;
    ~RunPictureRelease() { disposePicture(form.picData); }
};

// The tabs the anchor run at start stands for when it is a record of empty places; 0 for a damaged one.
std::optional<std::int32_t> emptyPlacesAt(StoredTextWindow& text, std::int32_t start, const XForm& form) {
    const std::u16string_view unit = text.units(start, 1);
    return emptyPlacesOf(form, unit.data(), static_cast<std::int32_t>(unit.size()));
}

// Puts back a record's own code and count once its tabs are sent, however the sending ends: the block's
// record stands for the stored run, and is copied again only when another run comes in force.
struct RecordRestore {
    explicit RecordRestore(XForm& form) : form(form), type(form.txtType), data(form.txtData) {}
    ~RecordRestore() {
        form.txtType = type;
        form.txtData = data;
    }
    RecordRestore(const RecordRestore&) = delete;
    RecordRestore& operator=(const RecordRestore&) = delete;
    XForm& form;
    std::int32_t type;
    std::int32_t data;
};

// Sends the tabs of a record of empty places (model/story/EmptyPlaces.h) as the plain runs of tabs the
// story held before it kept them as a record: every writer receives the tabs it received then, in pieces
// of at most a run's length, and never the record. Stop is asked by the tabs sent, over every record of
// the thread: each row of a sheet may hold one, which the story counts as one unit.
template <typename Send>
void sendEmptyPlaces(XParamBlock* block, std::int32_t tabs, Send send) {
    thread_local StopPollCounter tabStopPolls(1 << 16);
    const RecordRestore restore(block->form);
    block->form.txtType = 0;
    block->form.txtData = 0;
    for (std::int32_t left = tabs; left > 0;) {
        const std::int32_t piece = std::min(left, kMaxRunUnits);
        tabStopPolls.stepBy(static_cast<std::uint32_t>(piece), __LINE__, unit::kExportEngine);
        std::fill_n(block->textBuffer, piece, storycode::kTab);
        block->textLength = piece;
        send();
        left -= piece;
    }
    block->textLength = 0;
}

// The range the anchor run at start names when it is a record of a repeated text; an empty one for a
// damaged record.
std::optional<RepeatedRange> repeatedTextAt(StoredTextWindow& text, std::int32_t start, const XForm& form) {
    const std::u16string_view unit = text.units(start, 1);
    return repeatedTextOf(form, unit.data(), static_cast<std::int32_t>(unit.size()), start, text.length());
}

// What a replay needs of the engine: to send the block's run, to decide an anchor into the block, and what
// follows each run the delivery sends.
struct ReplaySends {
    std::function<void()> send;
    std::function<void()> anchor;
    std::function<void()> afterRun;
};

// Stop is asked by the units replayed, over every replay of the thread: a record is one unit of the story
// and may stand for a megabyte.
StopPollCounter& replayStopPolls() {
    thread_local StopPollCounter polls(1 << 16);
    return polls;
}

// Sends the plain units [from, to) of the showing under the block's record, in the pieces the delivery
// sends a stretch of text in: each ends with its stretch at the latest and holds at most a run's length,
// never cut inside a pair.
void replayText(CExportEngine& engine, ReplayedShowing& showing, std::int32_t from, std::int32_t to,
                XParamBlock* block, const ReplaySends& sends) {
    for (std::int32_t position = from; position < to;) {
        const std::int32_t reach = std::min(to - position, kMaxRunUnits + 1);
        const std::int32_t stretch = std::max(1, measureStretchInWindow(engine, showing.window(), position, reach));
        const std::u16string_view run = showing.units(position, stretch);
        if (run.empty()) return;
        const std::int32_t cut = pieceLength(run.data(), static_cast<std::int32_t>(run.size()));
        replayStopPolls().stepBy(static_cast<std::uint32_t>(cut), __LINE__, unit::kExportEngine);
        block->textLength = cut;
        std::memcpy(block->textBuffer, run.data(), static_cast<std::size_t>(cut) * sizeof(char16_t));
        sends.send();
        sends.afterRun();
        position += cut;
    }
}

// Sends the anchors of the anchor run [from, to) of the showing as the delivery sends an anchor run: one
// anchor a stretch, a record of empty places as its tabs.
void replayAnchors(CExportEngine& engine, ReplayedShowing& showing, std::int32_t from, std::int32_t to,
                   XParamBlock* block, const ReplaySends& sends) {
    for (std::int32_t position = from; position < to;) {
        const std::int32_t cut = std::max(1, measureStretchInWindow(engine, showing.window(), position, to - position));
        replayStopPolls().stepBy(static_cast<std::uint32_t>(cut), __LINE__, unit::kExportEngine);
        const RunPictureRelease release{block->form};
        if (const std::optional<std::int32_t> tabs = emptyPlacesAt(showing.window(), position, block->form)) {
            sendEmptyPlaces(block, *tabs, sends.send);
        } else {
            block->textLength = 0;
            sends.anchor();
            if (block->textLength > 0) sends.send();
        }
        sends.afterRun();
        position += cut;
    }
}

// Replays the first showing a record names (model/story/RepeatedText.h): each of its runs goes to the
// writer under its own record, as the showing went, so that every writer receives the runs it would have
// received had the story held the text again. The block's character record is the showing's afterwards.
void replayShowing(CExportEngine& engine, ReplayedShowing& showing, XParamBlock* block, const ReplaySends& sends) {
    showing.forEachRun([&](const XForm& run, std::int32_t from, std::int32_t to) {
        copyXForm(&block->form, &run);
        block->form.picData = nullptr;
        if (run.txtType == 0) replayText(engine, showing, from, to, block, sends);
        else replayAnchors(engine, showing, from, to, block, sends);
    });
    block->textLength = 0;
}

// A record of a repeated text: the first showing it names, replayed, or nothing for a damaged one. The
// block's character record then holds the showing's last run, no copy of a run of the story: the next run
// is copied afresh.
void deliverRepeatedText(CExportEngine& engine, DeliveredStory& loaded, const RepeatedRange& range, CStory* story,
                         XParamBlock* block, const ReplaySends& sends) {
    block->textLength = 0;
    if (range.standsForNothing() || story == nullptr || !loaded.showing.take(*story, range)) return;
    loaded.heldForm = HeldRun{};
    replayShowing(engine, loaded.showing, block, sends);
}

// Puts back the run kind a piece of a field-text run was sent without: the block's record stands for
// the stored run, and is copied again only when another run comes in force.
struct FieldKindRestore {
    FieldKindRestore(XForm& form, std::int32_t kind) : form(form), kind(kind) {}
    ~FieldKindRestore() { form.txtData = kind; }
    FieldKindRestore(const FieldKindRestore&) = delete;
    FieldKindRestore& operator=(const FieldKindRestore&) = delete;
    XForm& form;
    std::int32_t kind;
};
}  // namespace

std::int32_t CExportEngine::measureRun(const char16_t* text, std::int32_t limit, std::int32_t start) {
    // A stretch with no paragraph end may be hundreds of megabytes of text: Stop is asked as it is scanned,
    // every million units (a millisecond or so).
    constexpr std::int32_t kUnitsBetweenPolls = 1 << 20;
    for (std::int32_t from = start; from < limit;) {
        const std::int32_t to = from + std::min(limit - from, kUnitsBetweenPolls);
        // Text is letters for the most part: looked at four units at a time (LowUnitWords.h).
        const char16_t* const end = lowunits::findBelow(text + from, text + to, storycode::kCellEnd + 1, endsStretch);
        if (end != text + to) return static_cast<std::int32_t>(end - text) - start + 1;
        from = to;
        if (from < limit) raiseIfStopRequested(__LINE__, unit::kExportEngine);
    }
    return std::max(0, limit - start);
}

std::int32_t CExportEngine::deliverText(DeliveredStory& loaded, std::int32_t available, std::int32_t start,
                                        CStory* story, XParamBlock* block) {
    const std::int32_t formDistance = takeRunAt(loaded.forms, loaded.heldForm, start, &block->form, recordGeneration);
    const std::int32_t ruleDistance = takeRunAt(loaded.rules, loaded.heldRule, start, &block->rule, recordGeneration);
    takeRunAt(loaded.pages, loaded.heldPage, start, &block->page, recordGeneration);
    block->form.picData = nullptr;  // a loaded record never holds a picture; only an anchor sets one
    const RunPictureRelease release{block->form};
    // A run ends with its stretch at the latest. A plain run is looked at no further than the longest
    // piece it may be sent in and one unit more, which tells whether that piece would end inside a pair.
    std::int32_t reach = std::min({available, formDistance, ruleDistance});
    if (block->form.txtType == 0) reach = std::min(reach, kMaxRunUnits + 1);
    std::int32_t cut = std::max(1, measureStretchInWindow(*this, loaded.text, start, reach));
    if (block->textBuffer == nullptr) block->textBuffer = runBuffer();
    block->textEncoding = kUtf16TextEncoding;

    std::optional<FieldKindRestore> kindRestore;
    if (block->form.txtType == 0) {
        const std::u16string_view run = loaded.text.units(start, cut);
        // Only a text changed since it was counted comes short; a run of nothing would never end the story.
        if (run.empty()) throwFail(result::kNullObject, __LINE__, unit::kExportEngine);
        const std::int32_t room = cut;
        cut = pieceLength(run.data(), static_cast<std::int32_t>(run.size()));
        const FieldRunPieces::Handling piece = loaded.fieldPieces.take(
            block->form.txtData == storycode::kFieldStart, start, run.data(), cut, cut < room);
        if (piece.plainText) {
            kindRestore.emplace(block->form, block->form.txtData);
            block->form.txtData = 0;
        }
        block->textLength = cut - piece.skip;
        std::memcpy(block->textBuffer, run.data() + piece.skip,
                    static_cast<std::size_t>(block->textLength) * sizeof(char16_t));
    } else if (const std::optional<std::int32_t> tabs = emptyPlacesAt(loaded.text, start, block->form)) {
        sendEmptyPlaces(block, *tabs, [&] { sendRun(block); });
    } else if (const std::optional<RepeatedRange> range = repeatedTextAt(loaded.text, start, block->form)) {
        const ReplaySends sends{[&] { sendRun(block); }, [&] { decideAnchor(block, story); },
                                [&] { playTextBoxesInPlace(block); }};
        deliverRepeatedText(*this, loaded, *range, story, block, sends);
    } else {
        decideAnchor(block, story);
    }
    const std::u16string_view lastUnit = loaded.text.units(start + cut - 1, 1);
    loaded.stretchEnded = lastUnit.empty() || endsStretch(lastUnit[0]);
    if (block->textLength > 0) sendRun(block);
    playTextBoxesInPlace(block);
    return cut;
}

// The writer's reason goes with its failure: a scratch file of its own that the disk refused (the RTF
// body in the temporary-files folder) is told by that folder, and is no cause to try another destination.
void CExportEngine::sendRun(XParamBlock* block) {
    throwIfRequestFailed(exporterRegistry->send(request::kSelText, block), *block, __LINE__, unit::kExportEngine);
}
