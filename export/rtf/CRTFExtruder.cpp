#include "export/rtf/CRTFExtruder.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <optional>
#include <string_view>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/translators/TranslatorRequest.h"
#include "model/story/BookmarkRuns.h"
#include "export/rtf/CRTFFile.h"
#include "export/rtf/text/RTFCharacterProperties.h"
#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/LowUnitWords.h"
#include "model/params/XParamBlock.h"
#include "model/story/EscapedUnit.h"
#include "model/story/StoryKinds.h"

namespace {

// The special character that carries a comment's author and date.
constexpr std::int32_t kCommentInformation = 84;

constexpr char16_t kLeftToRightEmbedding = 0x202A;
constexpr char16_t kRightToLeftEmbedding = 0x202B;
constexpr char16_t kPopDirectionalFormatting = 0x202C;
constexpr char16_t kLeftToRightOverride = 0x202D;
constexpr char16_t kRightToLeftOverride = 0x202E;

bool isOnly(const CRTFBuffer& run, char16_t code) {
    return run.count() == 1 && run.text()[0] == code;
}

bool endsTableRow(const CRTFBuffer& run) {
    return isOnly(run, storycode::kCellEnd) && run.rule().lastCellOfRow == 1;
}

bool holdsCommentInformation(const CRTFBuffer& run) {
    return run.count() == 1 && run.text()[0] == storycode::kSpecialCharacter &&
           (run.form().txtData & 0xFFFF) == kCommentInformation;
}

bool endsParagraphOrMore(char16_t unit) {
    return unit == storycode::kPageBreak || unit == storycode::kSectionBreak || unit == storycode::kParagraphEnd ||
           unit == storycode::kCellEnd;
}

// The form a unit takes in right-to-left text: the Hebrew presentation forms of shin and vav become
// their plain letters. Brackets stay as typed: RTF keeps text in logical order, and its readers mirror
// brackets themselves when they lay right-to-left text out.
char16_t plainHebrewLetter(char16_t unit) {
    switch (unit) {
        case 0xFB2A:
        case 0xFB2B: return 0x05E9;
        case 0xFB35:
        case 0xFB4B: return 0x05D5;
        default: return unit;
    }
}

// The unit an end run holds when it names no bookmark: the end of the bookmark started last.
constexpr char16_t kUnnamedBookmarkEnd = 29;

// A bookmark's name, from its mark run: at most kBookmarkNameUnits - 1 units, ended at a NUL unit.
std::u16string bookmarkNameOf(const CRTFBuffer& run) {
    std::u16string_view name(run.text(), static_cast<std::size_t>(run.count()));
    name = name.substr(0, std::min<std::size_t>(name.size(), CRTFExtruder::kBookmarkNameUnits - 1));
    name = name.substr(0, std::min(name.size(), name.find(u'\0')));
    return raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return std::u16string(name); });
}

void writeNamedBookmark(CRTFFile& emitter, const std::u16string& name, std::int32_t kind) {
    emitter.writeBookmark(name.data(), static_cast<std::int32_t>(name.size()), static_cast<std::int16_t>(kind));
}

}  // namespace

CRTFExtruder::CRTFExtruder(CRTFFile* emitter, std::int16_t storySelector) : emitter(emitter), selector(storySelector) {}

CRTFExtruder::~CRTFExtruder() = default;

void CRTFExtruder::takeRun(const XParamBlock& block, bool borrowPicture) {
    form = &block.form;
    borrowing = borrowPicture && block.form.picData != nullptr;
    takeParagraph(block.rule);
    // A story replayed whole, or streaming as such a story, never takes a run after a section break replayed.
    if (sectionPending == 1 && !streams) {
        if (page == nullptr) raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { page = std::make_unique<XPage>(); });
        copyXPage(page.get(), &block.page);
    }
    if (block.textBuffer != nullptr && block.textLength > 0) cutText(block.textBuffer, block.textLength);
    form = nullptr;
    borrowing = false;
}

void CRTFExtruder::keepBorrowedPictures() {
    // The runs that borrow are the last ones cut: the scan stops once it has met them all.
    for (auto run = runs.rbegin(); run != runs.rend() && borrowedPictures > 0; ++run) {
        if (!(*run)->borrowsPicture()) continue;
        (*run)->ownPicture(raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return keptFormRecord((*run)->form()); }));
        --borrowedPictures;
    }
    borrowedPictures = 0;
}

const XPage& CRTFExtruder::sectionPage() const {
    static const XPage none{};
    return page != nullptr ? *page : none;
}

void CRTFExtruder::takeParagraph(const XRule& rule) {
    // The runs of one paragraph carry the same record: it is kept once and shared by their buffered runs,
    // and by the stories after this one that keep the same record.
    // Records that differ only in their padding are kept twice, which costs memory, never output.
    if (paragraph != nullptr && sameBytesInUse(*paragraph, rule)) return;
    const std::shared_ptr<const XRule>& kept = emitter->keptParagraph;
    // The kept record is most often this extruder's own, just found to differ.
    if (kept != nullptr && kept != paragraph && sameBytesInUse(*kept, rule)) {
        paragraph = kept;
        return;
    }
    // Held by this extruder and the emitter alone (and the made records, when it is one of them), no
    // buffered run shares the record any more (the main story's runs are released after each replay): it
    // takes the new record in place of a new one.
    if (paragraph != nullptr && paragraph == kept) {
        const auto& made = emitter->madeParagraphs;
        const bool amongMade = std::find(made.begin(), made.end(), paragraph) != made.end();
        if (paragraph.use_count() == (amongMade ? 3 : 2)) {
            copyXRule(const_cast<XRule*>(paragraph.get()), &rule);
            return;
        }
    }
    paragraph = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return madeParagraph(rule); });
    emitter->keptParagraph = paragraph;
}

std::shared_ptr<const XRule> CRTFExtruder::madeParagraph(const XRule& rule) {
    // Only the bytes in use are filled: the records are compared by them alone.
    for (const std::shared_ptr<XRule>& spare : emitter->madeParagraphs) {
        if (spare == nullptr || spare.use_count() != 1) continue;
        copyXRule(spare.get(), &rule);
        return spare;
    }
    std::shared_ptr<XRule> made = std::make_shared_for_overwrite<XRule>();
    copyXRule(made.get(), &rule);
    emitter->madeParagraphs[emitter->nextMadeParagraph] = made;
    emitter->nextMadeParagraph = (emitter->nextMadeParagraph + 1) % emitter->madeParagraphs.size();
    return made;
}

bool CRTFExtruder::isNumberChar(char16_t unit) {
    return unit == u'%' || unit == u'+' || unit == u'-' || unit == u'/' || (unit >= u'0' && unit <= u'9');
}

std::int16_t CRTFExtruder::numberDirection(char16_t unit, char16_t next, std::int16_t previous,
                                           std::int16_t rightToLeft) {
    if (unit == storycode::kParagraphEnd || rightToLeft == 0) return 0;
    if (isNumberChar(unit)) return 1;
    // A separator belongs to the number run when a digit follows it.
    if (previous != 0 && (unit == u',' || unit == u'.' || unit == u':')) return isNumberChar(next) ? 1 : 0;
    return 0;
}

bool CRTFExtruder::takeEmbeddingControl(char16_t unit) {
    switch (unit) {
        case kLeftToRightEmbedding:
        case kLeftToRightOverride:
            directions.push(rtlEmbedding);
            rtlEmbedding = 0;
            return true;
        case kRightToLeftEmbedding:
        case kRightToLeftOverride:
            directions.push(rtlEmbedding);
            rtlEmbedding = 1;
            return true;
        case kPopDirectionalFormatting: rtlEmbedding = directions.pop(); return true;
        default: return false;
    }
}

void CRTFExtruder::cutText(const char16_t* units, std::int32_t count) {
    const std::int16_t language = selectLanguageByHint(*form);
    // A field-text run is written whole as one field: its numbers are never cut out as runs of their own.
    const std::int16_t rightToLeft =
        isRightToLeftLanguage(language) && form->txtData != storycode::kFieldStart ? 1 : 0;
    if (rightToLeft == 0) {
        cutLeftToRightText(units, count);
        return;
    }
    bool startsRun = true;
    for (std::int32_t i = 0; i < count; ++i) {
        char16_t unit = units[i];
        const char16_t next = i + 1 < count ? units[i + 1] : 0;
        if (unit == storycode::kTableStart || unit == storycode::kTableEnd) continue;
        if (rightToLeft == 1) {
            if (takeEmbeddingControl(unit)) continue;
        } else {
            rtlEmbedding = 0;
        }
        const std::int16_t unitDirection =
            rtlEmbedding == 1 ? numberDirection(unit, next, lastDirection, rightToLeft) : std::int16_t{0};
        const bool forced = endsParagraphOrMore(unit);
        if (rightToLeft == 1) unit = plainHebrewLetter(unit);
        if (forced || startsRun || unitDirection != lastDirection || runs.empty()) {
            startBuffer(unitDirection);
            lastDirection = unitDirection;
            startsRun = false;
        }
        appendUnit(unit);
    }
}

void CRTFExtruder::cutLeftToRightText(const char16_t* units, std::int32_t count) {
    // The table marks are dropped; every other unit ends any embedding, and a unit that ends a paragraph
    // (or more) starts a buffered run of its own, as does the run's first unit.
    const auto dropped = [](char16_t unit) { return unit == storycode::kTableStart || unit == storycode::kTableEnd; };
    // Every unit past the table marks is text that neither: most units are told by that one test.
    static_assert(storycode::kTableStart < storycode::kTableEnd && storycode::kPageBreak < storycode::kTableEnd &&
                  storycode::kSectionBreak < storycode::kTableEnd && storycode::kParagraphEnd < storycode::kTableEnd &&
                  storycode::kCellEnd < storycode::kTableEnd);
    const auto goesOn = [dropped](char16_t unit) {
        return unit > storycode::kTableEnd || (!dropped(unit) && !endsParagraphOrMore(unit));
    };
    bool startsRun = true;
    std::int32_t i = 0;
    while (i < count) {
        if (dropped(units[i])) {
            ++i;
            continue;
        }
        rtlEmbedding = 0;
        if (endsParagraphOrMore(units[i]) || startsRun || lastDirection != 0 || runs.empty()) {
            startBuffer(0);
            lastDirection = 0;
            startsRun = false;
        }
        // Most units are letters: they are looked at four at a time (LowUnitWords.h).
        const char16_t* const stop = lowunits::findBelow(units + i + 1, units + count, storycode::kTableEnd + 1,
                                                         [goesOn](char16_t unit) { return !goesOn(unit); });
        const auto end = static_cast<std::int32_t>(stop - units);
        appendUnits(units + i, end - i);
        i = end;
    }
}

// The buffered runs of one character formatting share one record, across stories too (a document's
// thousands of notes mostly hold one); a record with a picture is kept for its own story's runs alone.
std::shared_ptr<const XForm> CRTFExtruder::sharedForm() {
    const bool plain = form->picData == nullptr;
    if (plain) {
        // Records of two runs nearly always differ in where their runs start: that is compared first.
        const auto holdsForm = [this](const std::shared_ptr<const XForm>& kept) {
            return kept != nullptr && kept->position == form->position &&
                   std::memcmp(kept.get(), form, sizeof *form) == 0;
        };
        const std::size_t slots = emitter->keptForms.size();
        for (std::size_t i = 0; i < slots; ++i) {
            const std::size_t slot = (emitter->lastKeptForm + i) % slots;
            if (!holdsForm(emitter->keptForms[slot])) continue;
            emitter->lastKeptForm = slot;
            return emitter->keptForms[slot];
        }
    }
    if (plain) {
        // The slot about to be taken holds a record no buffered run shares any more (the main story's runs
        // are released after each replay): it takes the new record's fields in place of a new record.
        std::shared_ptr<const XForm>& slot = emitter->keptForms[emitter->nextKeptForm];
        if (slot != nullptr && slot.use_count() == 1 && slot->picData == nullptr) {
            static_assert(std::is_trivially_copyable_v<XForm>);
            // Byte for byte, padding too, as the records are compared.
            std::memcpy(const_cast<XForm*>(slot.get()), form, sizeof *form);
            emitter->lastKeptForm = emitter->nextKeptForm;
            emitter->nextKeptForm = (emitter->nextKeptForm + 1) % emitter->keptForms.size();
            return slot;
        }
    }
    if (borrowing) return raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return borrowingFormRecord(*form); });
    std::shared_ptr<const XForm> record = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { return keptFormRecord(*form); });
    if (plain) {
        emitter->keptForms[emitter->nextKeptForm] = record;
        emitter->lastKeptForm = emitter->nextKeptForm;
        emitter->nextKeptForm = (emitter->nextKeptForm + 1) % emitter->keptForms.size();
    }
    return record;
}

void CRTFExtruder::startBuffer(std::int16_t direction) {
    if (!spareRuns.empty()) {
        std::unique_ptr<CRTFBuffer>& spare = spareRuns.back();
        spare->reuse(direction, sharedForm(), paragraph);
        raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { runs.push_back(std::move(spare)); });
        spareRuns.pop_back();
    } else {
        auto* run = new (std::nothrow) CRTFBuffer(direction, sharedForm(), paragraph);
        throwIfNull(run, __LINE__, unit::kRtfExport);
        std::unique_ptr<CRTFBuffer> owned(run);
        raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { runs.push_back(std::move(owned)); });
    }
    if (borrowing) {
        runs.back()->markPictureBorrowed();
        ++borrowedPictures;
    }
}

void CRTFExtruder::appendUnit(char16_t unit) {
    if (runs.back()->isFull()) {
        startBuffer(runs.back()->direction());
        runs.back()->markContinuation();
    }
    runs.back()->append(unit);
}

void CRTFExtruder::appendUnits(const char16_t* units, std::int32_t count) {
    while (count > 0) {
        if (runs.back()->isFull()) {
            startBuffer(runs.back()->direction());
            runs.back()->markContinuation();
        }
        const std::int16_t taken = static_cast<std::int16_t>(std::min<std::int32_t>(count, runs.back()->room()));
        runs.back()->append(units, taken);
        units += taken;
        count -= taken;
    }
}

void CRTFExtruder::packForms() {
    // Consecutive runs of one record share one packed copy, as they shared the record.
    const XForm* lastRecord = nullptr;
    std::shared_ptr<const PackedRecord> lastPacked;
    for (const std::unique_ptr<CRTFBuffer>& run : runs) {
        if (run->holdsFormPacked() || run->picture() != nullptr) continue;
        const XForm* record = run->keptForm().get();
        if (record != lastRecord) {
            lastPacked = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
                return std::make_shared<const PackedRecord>(record, sizeof *record);
            });
            lastRecord = record;
        }
        run->holdFormPacked(lastPacked);
    }
}

void CRTFExtruder::unpackForms() {
    const PackedRecord* lastPacked = nullptr;
    std::shared_ptr<const XForm> lastRecord;
    for (const std::unique_ptr<CRTFBuffer>& run : runs) {
        if (!run->holdsFormPacked()) continue;
        if (run->packedForm().get() != lastPacked) {
            lastPacked = run->packedForm().get();
            lastRecord = raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
                auto record = std::make_shared<XForm>();
                if (!lastPacked->unpack(record.get(), sizeof(XForm))) throwFail(result::kNullObject, __LINE__, unit::kRtfExport);
                return std::shared_ptr<const XForm>(std::move(record));
            });
        }
        run->holdFormUnpacked(lastRecord);
    }
}

void CRTFExtruder::replay(bool release) {
    unpackForms();
    // A story replayed whole starts with a paragraph of its own each time. The main story is replayed
    // run by run: its paragraph goes on from one replay to the next and states its properties once.
    const bool wholeStory = selector != kMainStorySelector;
    if (wholeStory) paragraphPending = 1;
    const std::size_t count = runs.size();
    // The closing paragraph belongs to stories replayed whole, never to a main-story run.
    std::size_t announcedEnd = 0;
    for (std::size_t i = 0; i < count; ++i) {
        announceRow(i, announcedEnd);
        const std::size_t last = lastPieceOfFieldRun(i);
        replayRun(i, last, wholeStory && last + 1 == count);
        i = last;
    }
    if (release) releaseRuns();
}

void CRTFExtruder::announceRow(std::size_t index, std::size_t& announcedEnd) {
    // The first cell run after the last row end starts a row.
    if (index < announcedEnd || runs[index]->rule().cellOfRow != 1) return;
    std::size_t end = index;
    while (end < runs.size() && !endsTableRow(*runs[end])) ++end;
    // A row whose end is not buffered states its definition at its end, when that comes.
    if (end < runs.size()) emitter->beginTableRow(runs[end]->rule().rows);
    announcedEnd = end + 1;
}

// A streaming story writes what a replay of the whole story would, in the same order: a row is
// announced only once its end mark is buffered, and only the story's end tells its last run.
void CRTFExtruder::replayStream(bool storyEnded) {
    if (awaitsCommentInformation(storyEnded)) return;
    std::size_t next = 0;
    while (next < runs.size()) {
        const std::size_t last = lastPieceOfFieldRun(next);
        const bool lastBuffered = last + 1 == runs.size();
        if (!storyEnded && lastBuffered) break;
        if (rowWaits(next, storyEnded)) break;
        replayRun(next, last, storyEnded && lastBuffered);
        next = last + 1;
    }
    // The written runs are kept for the next cut when there is room to keep them; the indexes kept count
    // from the first run still held.
    const auto written = runs.begin() + static_cast<std::ptrdiff_t>(next);
    for (auto run = runs.begin(); run != written; ++run) {
        if ((*run)->borrowsPicture()) --borrowedPictures;
        (*run)->release();
    }
    try {
        spareRuns.insert(spareRuns.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(written));
    } catch (const std::bad_alloc&) {
        // Without room to keep them they are disposed with the erase below.
    }
    runs.erase(runs.begin(), written);
    rowEnd = rowEnd > next ? rowEnd - next : 0;
    rowSearched = rowSearched > next ? rowSearched - next : 0;
    form = nullptr;
}

bool CRTFExtruder::rowWaits(std::size_t index, bool storyEnded) {
    if (index < rowEnd || runs[index]->rule().cellOfRow != 1) return false;
    // Each buffered run is looked at once for the end mark, however many runs the row waits for.
    std::size_t end = std::max(index, rowSearched);
    while (end < runs.size() && !endsTableRow(*runs[end])) ++end;
    rowSearched = end;
    if (end == runs.size() && !storyEnded) return true;
    // A row whose end never came states its definition at its end, if any: no row after it is announced,
    // as in a replay of the whole story.
    if (end < runs.size()) emitter->beginTableRow(runs[end]->rule().rows);
    rowEnd = end + 1;
    return false;
}

std::size_t CRTFExtruder::lastPieceOfFieldRun(std::size_t first) const {
    std::size_t last = first;
    if (runs[first]->form().txtData != storycode::kFieldStart) return last;
    while (last + 1 < runs.size() && runs[last + 1]->continuesPrevious()) ++last;
    return last;
}

void CRTFExtruder::replayRun(std::size_t first, std::size_t last, bool lastOfWholeStory) {
    CRTFBuffer& run = *runs[first];
    form = &run.form();
    const XRule& rule = run.rule();
    if (selector != kMainStorySelector && storyGroupOpen == 0) {
        if (const CRTFBuffer* information = commentInformation()) emitter->writeCommentIdentity(information->form());
        storyGroupOpen = emitter->openNoteGroup(selector);
    }
    if (sectionPending == 1) {
        emitter->writeSectionProps(sectionPage(), sectionKind);
        sectionPending = 0;
        sectionKind = 0;
    }
    // A field never ended within its cell ends with it: its groups would otherwise hold the cell mark
    // and every cell after it.
    if (isOnly(run, storycode::kCellEnd)) emitter->closeOpenFields(fields);
    // Inside a field's instruction every word is the instruction's: the paragraph that starts there
    // states its properties once the instruction is over. A field of several paragraphs that ends in the
    // next one's first run (a table of contents before a heading) closes its groups first: stated inside
    // them, the paragraph's style and list number ended with the field, before the paragraph did.
    if (paragraphPending == 1 && !insideFieldInstruction() && !endsOpenField(run)) {
        emitter->writeParagraphProps(rule, 0);
        paragraphPending = 0;
    }
    // A table's rows are written outside any run group: a group around them would hold the rows'
    // paragraphs and the text after the table.
    const bool table = isOnly(run, storycode::kTable);
    if (!table) emitter->beginCharacterRun(*form, 0);
    writeRunContent(first, last);
    if (!table) emitter->endCharacterRun(fields);
    // The fields a story never ended end with it, inside its own group.
    if (lastOfWholeStory) emitter->closeOpenFields(fields);
    // A story that ends inside a paragraph gets its paragraph end; notes end without one.
    if (lastOfWholeStory && paragraphPending != 1 && selector != exportkind::kFootnote &&
        selector != exportkind::kEndnote) {
        emitter->writeControlCode(storycode::kParagraphEnd, *form, rule, fields);
        paragraphPending = 1;
    }
    if (paragraphPending == 1) emitter->endParagraph();
    if (sectionPending == 1) emitter->endSection();
}

const CRTFBuffer* CRTFExtruder::commentInformation() const {
    if (selector != exportkind::kComment) return nullptr;
    for (const auto& run : runs) {
        if (holdsCommentInformation(*run)) return run.get();
    }
    return nullptr;
}

bool CRTFExtruder::awaitsCommentInformation(bool storyEnded) {
    if (selector != exportkind::kComment || storyGroupOpen != 0 || storyEnded) return false;
    // Nothing is written before the information comes, so the runs looked at stay where they were.
    for (; informationSearched < runs.size(); ++informationSearched)
        if (holdsCommentInformation(*runs[informationSearched])) return false;
    return true;
}

void CRTFExtruder::writeRunContent(std::size_t first, std::size_t last) {
    CRTFBuffer& run = *runs[first];
    // A character the story keeps as an escaped unit is text, whatever its record's txtData holds (the
    // character itself, which may have the value of a run kind).
    if (const std::optional<char16_t> escaped = escapedUnitOf(run.form(), run.text(), run.count())) {
        if (*escaped != 0) emitter->writeText(&*escaped, 1, run.form().txtCode);
        return;
    }
    const std::int32_t kind = run.form().txtData;
    if (kind == kBookmarkStartRun) {
        writeBookmarkStart(run);
        return;
    }
    if (kind == kBookmarkEndRun) {
        writeBookmarkEnd(run);
        return;
    }
    if (run.count() == 1) {
        const char16_t code = run.text()[0];
        if (endsParagraphOrMore(code)) paragraphPending = 1;
        if (code == storycode::kSectionBreak) {
            sectionPending = 1;
            sectionKind = static_cast<std::int16_t>(kind & 0xFFFF);
        }
        if (emitter->writeControlCode(code, *form, run.rule(), fields) == 1) writeBuffer(run);
        // A table ends with its last row: the text after it states its paragraph again.
        if (code == storycode::kTable) paragraphPending = 1;
        return;
    }
    if (kind == storycode::kFieldStart) {
        writeFieldRun(first, last);
        return;
    }
    writeBuffer(run);
}

void CRTFExtruder::writeBookmarkStart(const CRTFBuffer& run) {
    // Written as stored, so a name longer than the ones kept still starts its bookmark whole.
    emitter->writeBookmark(run.text(), run.count(), static_cast<std::int16_t>(kBookmarkStartRun));
    std::u16string name = bookmarkNameOf(run);
    if (name.empty()) return;
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { openBookmarks.push_back(std::move(name)); });
}

// An end run names the bookmark it ends, so that bookmarks which start at one place, nest or overlap each
// end where they do; one that names none ends the bookmark started last.
void CRTFExtruder::writeBookmarkEnd(const CRTFBuffer& run) {
    if (isOnly(run, kUnnamedBookmarkEnd)) {
        if (openBookmarks.empty()) return;
        writeNamedBookmark(*emitter, openBookmarks.back(), kBookmarkEndRun);
        openBookmarks.pop_back();
        return;
    }
    const std::u16string name = bookmarkNameOf(run);
    if (name.empty()) return;
    writeNamedBookmark(*emitter, name, kBookmarkEndRun);
    const auto open = std::find(openBookmarks.rbegin(), openBookmarks.rend(), name);
    if (open != openBookmarks.rend()) openBookmarks.erase(std::next(open).base());
}

// A field-text run longer than one buffered run is written as one field from all its pieces: written a
// piece at a time, every piece after the first became a field of its own whose text was taken for an
// instruction, and the rest of the result vanished from what readers show.
void CRTFExtruder::writeFieldRun(std::size_t first, std::size_t last) {
    if (last == first) {
        emitter->writeFieldRun(*form, runs[first]->text(), runs[first]->count());
        return;
    }
    std::u16string text;
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] {
        for (std::size_t i = first; i <= last; ++i) text.append(runs[i]->text(), runs[i]->count());
    });
    emitter->writeFieldRun(*form, text.data(), static_cast<std::int32_t>(text.size()));
}

void CRTFExtruder::writeBuffer(const CRTFBuffer& run) {
    const std::int16_t n = run.count();
    if (run.direction() != 1) {
        emitter->writeText(run.text(), n, run.form().txtCode);
        return;
    }
    // A number run inside right-to-left text is written last unit first; the stored run stays as it is,
    // so every replay writes the same.
    char16_t reversed[CRTFBuffer::kCapacity];
    std::reverse_copy(run.text(), run.text() + n, reversed);
    emitter->writeText(reversed, n, run.form().txtCode);
}

bool CRTFExtruder::endsOpenField(const CRTFBuffer& run) const {
    return fields.fieldDepth > 0 && isOnly(run, storycode::kFieldEnd);
}

bool CRTFExtruder::insideFieldInstruction() const {
    return fields.fieldDepth > fields.resultDepth;
}

void CRTFExtruder::closeOpenFields() {
    emitter->closeOpenFields(fields);
}

void CRTFExtruder::takeUp(const Carried& state) {
    fields = state.fields;
    sectionPending = state.sectionPending;
    sectionKind = state.sectionKind;
    raisingOutOfMemory(__LINE__, unit::kRtfExport, [&] { openBookmarks = state.openBookmarks; });
}

void CRTFExtruder::closeStoryGroup() {
    if (storyGroupOpen != 1) return;
    storyGroupOpen = 0;
    emitter->closeNoteGroup();
}

void CRTFExtruder::releaseRuns() {
    form = nullptr;
    borrowedPictures = 0;
    // The main story's are kept for its next cut, when there is room to keep them; the other stories are
    // replayed whole, then disposed.
    if (selector != kMainStorySelector) {
        runs.clear();
        return;
    }
    try {
        spareRuns.reserve(spareRuns.size() + runs.size());
    } catch (const std::bad_alloc&) {
        runs.clear();
        return;
    }
    for (std::unique_ptr<CRTFBuffer>& run : runs) {
        run->release();
        spareRuns.push_back(std::move(run));
    }
    runs.clear();
}
