// The runs of a story: change marking, writing and reading single run records, pictures, the row count
// and the progress of loading.
#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstring>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/memory/Memory.h"
#include "model/CPicture.h"
#include "model/records/RecordFields.h"
#include "model/records/RecordKeys.h"
#include "model/records/RecordTables.h"
#include "model/records/character/XFormReader.h"
#include "model/records/character/XFormWriter.h"
#include "model/records/paragraph/XRuleReader.h"
#include "model/records/paragraph/XRuleWriter.h"
#include "model/records/section/XPageReader.h"
#include "model/records/section/XPageWriter.h"
#include "model/storage/IndexedName.h"
#include "model/story/CStory.h"
#include "model/story/StoryKeys.h"
#include "model/story/StoryRunWalk.h"
#include "model/story/StoredPictures.h"
#include "resources/UIStringIds.h"

namespace {

// The three head fields that every run record begins with, and all that a run array's sentinel holds.
constexpr std::size_t kRunHeadBytes = offsetof(XForm, position) + sizeof(std::int32_t);
static_assert(offsetof(XRule, position) == offsetof(XForm, position) &&
              offsetof(XPage, position) == offsetof(XForm, position) && offsetof(XForm, changeBits) == 0 &&
              offsetof(XRule, changeBits) == 0 && offsetof(XPage, changeBits) == 0,
              "run records share their head");

// How each kind of run is kept: its list's count attribute, its element names (the prefix that the
// pattern begins with), its copy, reader and writer.
template <typename Record>
struct RunKind;

template <>
struct RunKind<XForm> {
    static constexpr const char* countKey = "Formz";
    static constexpr const char* prefix = "Form";
    static constexpr const char* pattern = "Form%03d";
    static void init(XForm* form) { initXForm(form); }
    static XForm* copy(XForm* dst, const XForm* src) { return copyXForm(dst, src); }
    static std::int16_t read(CStream* element, XForm* form, RecentRowSetReads*) { return readXForm(element, form); }
    static std::int16_t write(CStream* element, const XForm* form, XParamBlock* host, const XForm* baseline) {
        return writeXForm(element, form, host, baseline);
    }
    // A record copied from its predecessor must not share its picture: pictures live in elements of
    // their own.
    static void forget(XForm* form) { form->picData = nullptr; }
};

template <>
struct RunKind<XRule> {
    static constexpr const char* countKey = "Rulez";
    static constexpr const char* prefix = "Rule";
    static constexpr const char* pattern = "Rule%03d";
    static void init(XRule* rule) { initXRule(rule); }
    static XRule* copy(XRule* dst, const XRule* src) { return copyXRule(dst, src); }
    static std::int16_t read(CStream* element, XRule* rule, RecentRowSetReads* reads) {
        return readXRule(element, rule, reads);
    }
    static std::int16_t write(CStream* element, const XRule* rule, XParamBlock* host, const XRule* baseline) {
        return writeXRule(element, rule, host, baseline);
    }
    static void forget(XRule*) {}
};

template <>
struct RunKind<XPage> {
    static constexpr const char* countKey = "Pagez";
    static constexpr const char* prefix = "Page";
    static constexpr const char* pattern = "Page%03d";
    static void init(XPage* page) { initXPage(page, 0); }
    static XPage* copy(XPage* dst, const XPage* src) { return copyXPage(dst, src); }
    static std::int16_t read(CStream* element, XPage* page, RecentRowSetReads*) { return readXPage(element, page); }
    static std::int16_t write(CStream* element, const XPage* page, XParamBlock* host, const XPage* baseline) {
        return writeXPage(element, page, host, baseline);
    }
    static void forget(XPage*) {}
};

// What the reader puts in place before it reads a list's first run element: a fresh record, as its
// init function makes it (readRunElement). That element is written as its differences from it, so a
// story's first runs, which carry every change bit, cost the storage only the fields they set apart
// from the defaults: a document's thousands of notes and comments each start three run lists. A first
// run stored whole, as older storages hold it, reads the same.
template <typename Record>
const Record* firstRunBaseline() {
    static const Record fresh = [] {
        Record record;
        RunKind<Record>::init(&record);
        return record;
    }();
    return &fresh;
}

template <typename Record>
IndexedName runElementName(std::int32_t index) {
    return IndexedName(RunKind<Record>::pattern, index);
}

}  // namespace

namespace storyruns {

// A run element as its list holds it: the library's element, or an image within the list's image
// (ElementImage.h), with the store that holds it. Neither: the list has no such element.
struct RunElement {
    xmlNode* node = nullptr;
    ImageElement* image = nullptr;
    CStream::ImagePlace place;  // where the image lies

    bool present() const { return node != nullptr || image != nullptr; }
};

}  // namespace storyruns

namespace {

using storyruns::RunElement;

// The run element of that name: the list's first child of the name, as a look-up by name finds it.
RunElement findRunElementByName(CStream* list, const char* name) {
    if (list == nullptr) return {};
    if (const ImageElement* image = list->getImage()) {
        const CStream::ImagePlace place = list->getImagePlace();
        return RunElement{nullptr, place.store->findChild(image, name), place};
    }
    if (list->getNode() == nullptr) return {};
    return RunElement{CStream::findChild(list->getNode()->children, name, nullptr, nullptr, 0), nullptr, {}};
}

// Whether a number kept apart from a name (ImageElement) is one that runElementIndex takes: at least three
// digits, no leading zero past three, below the limit.
std::int32_t runImageIndex(const ImageElement& element, std::uint32_t prefix, std::int32_t limit) {
    if (element.name != prefix || element.digits < 3) return -1;
    std::uint64_t smallestOfDigits = 1;
    for (int i = 1; i < element.digits; ++i) smallestOfDigits *= 10;
    if (element.digits > 3 && element.number < smallestOfDigits) return -1;
    if (element.number >= static_cast<std::uint32_t>(limit)) return -1;
    return static_cast<std::int32_t>(element.number);
}

// The number of a run element from its name, exactly as "Form%03d" makes it ("Form007" is 7,
// "Form1000" is 1000); -1 for any other name and for numbers not below the limit.
std::int32_t runElementIndex(const xmlChar* elementName, const char* prefix, std::int32_t limit) {
    const auto* name = reinterpret_cast<const char*>(elementName);
    const std::size_t prefixLength = std::strlen(prefix);
    if (std::strncmp(name, prefix, prefixLength) != 0) return -1;
    const char* digits = name + prefixLength;
    const std::size_t length = std::strlen(digits);
    if (length < 3 || (length > 3 && digits[0] == '0')) return -1;
    std::int64_t value = 0;
    for (const char* at = digits; *at != '\0'; ++at) {
        if (*at < '0' || *at > '9') return -1;
        value = value * 10 + (*at - '0');
        if (value >= limit) return -1;
    }
    return static_cast<std::int32_t>(value);
}

}  // namespace

// Named rather than file-local: StoryRunWalk<Record>::State, a member of a class that other files see,
// holds these.
namespace storyruns {

// A block of the memory layer owned for one scope: freed on every way out unless released.
template <typename Item>
class OwnedBlock {
public:
    explicit OwnedBlock(std::int64_t items) {
        const std::int64_t bytes = items * static_cast<std::int64_t>(sizeof(Item));
        if (items < 0 || bytes > INT32_MAX) throwFail(result::kOutOfMemory, __LINE__, unit::kStory);
        block = static_cast<Item*>(allocMemory(static_cast<std::int32_t>(bytes)));
        throwIfNull(block, __LINE__, unit::kStory);
    }
    ~OwnedBlock() { freeMemory(block); }
    OwnedBlock(const OwnedBlock&) = delete;
    OwnedBlock& operator=(const OwnedBlock&) = delete;

    Item* get() const { return block; }
    Item* release() {
        Item* owned = block;
        block = nullptr;
        return owned;
    }

private:
    Item* block = nullptr;
};

// A run element of a list and the number its name gives it.
struct NumberedRun {
    std::int32_t number;
    std::int32_t order;  // in the document, so the first element of a number stays first
    RunElement element;
};

// The run elements present in a list, by number: the first element of each name, as a look-up by name
// would find it, numbered below the list's count. Found in one walk over the children and sorted only
// when out of order, so loading costs what the elements present cost however they are named or
// ordered, and the count a list claims never decides how much is allocated.
class PresentRuns {
public:
    PresentRuns(CStream* list, const char* prefix, std::int32_t claimedCount) : runs(countElementChildren(*list)) {
        if (list->getImage() != nullptr) {
            collectImageRuns(*list, prefix, claimedCount);
        } else {
            collectLibraryRuns(*list, prefix, claimedCount);
        }
        NumberedRun* first = runs.get();
        // A stored story numbers its runs in order, and then there is nothing to sort or drop.
        const auto notAfter = [](const NumberedRun& a, const NumberedRun& b) { return a.number >= b.number; };
        if (std::adjacent_find(first, first + count, notAfter) == first + count) return;
        std::sort(first, first + count, [](const NumberedRun& a, const NumberedRun& b) {
            return a.number != b.number ? a.number < b.number : a.order < b.order;
        });
        count = static_cast<std::int32_t>(
            std::unique(first, first + count, [](const NumberedRun& a, const NumberedRun& b) { return a.number == b.number; }) -
            first);
    }

    std::int32_t size() const { return count; }
    const NumberedRun& operator[](std::int32_t i) const { return runs.get()[i]; }

private:
    // The main story of a long document has millions of runs, walked twice here: Stop is asked every
    // 4096 children, each a name compared (some ten million a second).
    static constexpr std::uint32_t kChildrenBetweenStopPolls = 4096;

    static std::int64_t countElementChildren(const CStream& list) {
        StopPollCounter stopPolls(kChildrenBetweenStopPolls);
        std::int64_t elements = 0;
        if (const ImageElement* image = list.getImage()) {
            for (const ImageElement* child = image->firstChild; child != nullptr; child = child->next) {
                stopPolls.step(__LINE__, unit::kStory);
                ++elements;
            }
        } else {
            for (const xmlNode* child = list.getNode()->children; child != nullptr; child = child->next) {
                stopPolls.step(__LINE__, unit::kStory);
                if (child->type == XML_ELEMENT_NODE) ++elements;
            }
        }
        return std::max<std::int64_t>(elements, 1);  // the memory layer gives at least a small block
    }

    void collectLibraryRuns(CStream& list, const char* prefix, std::int32_t claimedCount) {
        StopPollCounter stopPolls(kChildrenBetweenStopPolls);
        for (xmlNode* child = list.getNode()->children; child != nullptr; child = child->next) {
            stopPolls.step(__LINE__, unit::kStory);
            if (child->type != XML_ELEMENT_NODE) continue;
            const std::int32_t number = runElementIndex(child->name, prefix, claimedCount);
            if (number >= 0) {
                runs.get()[count] = NumberedRun{number, count, RunElement{child, nullptr, {}}};
                ++count;
            }
        }
    }

    // The same over an image's children, whose numbers are kept apart from their names.
    void collectImageRuns(CStream& list, const char* prefix, std::int32_t claimedCount) {
        const CStream::ImagePlace place = list.getImagePlace();
        const std::optional<std::uint32_t> start = place.store->findName(prefix);
        if (!start) return;
        StopPollCounter stopPolls(kChildrenBetweenStopPolls);
        for (ImageElement* child = list.getImage()->firstChild; child != nullptr; child = child->next) {
            stopPolls.step(__LINE__, unit::kStory);
            const std::int32_t number = runImageIndex(*child, *start, claimedCount);
            if (number >= 0) {
                runs.get()[count] = NumberedRun{number, count, RunElement{nullptr, child, place}};
                ++count;
            }
        }
    }

    OwnedBlock<NumberedRun> runs;
    std::int32_t count = 0;
};

}  // namespace storyruns

namespace {

// The bytes of the baseline a first run starts from: the whole record, but for a paragraph run its bytes
// in use, as every later run is copied from the one before: its row cells past the count (most of its
// 11 KB) are never read.
template <typename Record>
std::size_t startingBytes(const Record&) {
    return sizeof(Record);
}
std::size_t startingBytes(const XRule& rule) {
    return bytesInUse(rule);
}

// Reads one run element on top of the record; a missing element or a reader failure leaves the record
// with what it held and what the reader had already set. A paragraph run's row set may be copied from
// one of the same content read before (RecentRowSetReads.h); null reads it.
template <typename Record>
void readRunElement(Record* record, CStream& element, const RunElement& run, bool first,
                    RecentRowSetReads* rowSetReads = nullptr) {
    // A list without a first element reads as zeros: a record that was never stored holds nothing.
    if (first && !run.present()) std::memset(static_cast<void*>(record), 0, sizeof(Record));
    if (first && run.present()) {
        const Record* baseline = firstRunBaseline<Record>();
        std::memcpy(static_cast<void*>(record), baseline, startingBytes(*baseline));
    }
    RunKind<Record>::forget(record);
    if (!run.present()) return;
    if (run.image != nullptr) element.setImage(run.place, run.image);
    else element.setNode(run.node);
    failureCode([&] { RunKind<Record>::read(&element, record, rowSetReads); });
    element.setNode(nullptr);
}

// What the first `count` runs own: the level texts of paragraph runs; the other kinds own nothing.
void releaseRuns(XForm*, std::int32_t) {}
void releaseRuns(XPage*, std::int32_t) {}
void releaseRuns(XRule* rules, std::int32_t count) {
    freeRunLevelTexts(rules, count);
}

void endWithSentinel(void* runs, std::size_t recordBytes, std::int32_t count) {
    auto* head = static_cast<unsigned char*>(runs) + static_cast<std::size_t>(count) * recordBytes;
    const std::int32_t uniqueBits = 0;
    const std::int32_t position = INT_MAX;
    std::memset(head, 0, sizeof XForm::changeBits);
    std::memcpy(head + offsetof(XForm, uniqueBits), &uniqueBits, sizeof uniqueBits);
    std::memcpy(head + offsetof(XForm, position), &position, sizeof position);
}

// A run array being loaded: on every way out before it is handed over, it releases what the records
// read so far own and frees the array.
template <typename Record>
class LoadingRuns {
public:
    explicit LoadingRuns(std::int32_t records) {
        constexpr std::int64_t kMostRecords = (INT32_MAX - static_cast<std::int64_t>(kRunHeadBytes)) / sizeof(Record);
        if (records > kMostRecords) throwFail(result::kOutOfMemory, __LINE__, unit::kStory);
        const auto bytes = static_cast<std::int32_t>(records * static_cast<std::int64_t>(sizeof(Record)) + kRunHeadBytes);
        runs = static_cast<Record*>(allocMemory(bytes));
        throwIfNull(runs, __LINE__, unit::kStory);
    }
    ~LoadingRuns() {
        if (runs == nullptr) return;
        releaseRuns(runs, read);
        freeMemory(runs);
    }
    LoadingRuns(const LoadingRuns&) = delete;
    LoadingRuns& operator=(const LoadingRuns&) = delete;

    Record& operator[](std::int32_t i) { return runs[i]; }
    // Record i is complete.
    void completed(std::int32_t i) { read = i + 1; }
    // Ends the array with its sentinel and hands it over.
    Record* finish() {
        endWithSentinel(runs, sizeof(Record), read);
        Record* whole = runs;
        runs = nullptr;
        return whole;
    }

private:
    Record* runs = nullptr;
    std::int32_t read = 0;  // records complete so far
};

// Loads one run list into a new array of the run elements present plus the sentinel's head; the count
// handed back includes the sentinel. The list's count is a claim: it must be at least 1, and elements
// numbered at or beyond it are not runs, but the array is as long as the elements actually there. Run 0
// always exists (all zeros when its element is missing); each later element present is read once, on
// top of a copy of the run before it.
template <typename Record>
Record* loadRuns(CStory& story, CStream* list, ProgressSink* sink, bool reportEach, std::int32_t* countOut) {
    throwIfNull(list != nullptr && list->isElement() ? list : nullptr, __LINE__, unit::kStory);
    std::int32_t claimed = 0;
    list->readAttribute(RunKind<Record>::countKey, 'l', &claimed);
    if (claimed <= 0) throwFail(result::kNullObject, __LINE__, unit::kStory);

    const storyruns::PresentRuns present(list, RunKind<Record>::prefix, claimed);
    const bool firstPresent = present.size() > 0 && present[0].number == 0;
    const std::int32_t records = firstPresent ? present.size() : present.size() + 1;
    LoadingRuns<Record> runs(records);
    CStream element(nullptr, nullptr, 0);
    RecentRowSetReads rowSetReads;
    for (std::int32_t i = 0; i < records; ++i) {
        const RunElement run = firstPresent ? present[i].element : (i == 0 ? RunElement{} : present[i - 1].element);
        if (i > 0) RunKind<Record>::copy(&runs[i], &runs[i - 1]);
        readRunElement(&runs[i], element, run, i == 0, &rowSetReads);
        runs.completed(i);
        if (reportEach) story.progress(sink);
    }
    *countOut = records + 1;
    return runs.finish();
}

// Appends the record to its list as the next run element, at the given text position: the list's
// count grows first (read from the list at the first run, errors of that read ignored), then the element
// is made and the writer stores the record. Answers whether the record was stored whole. The count is
// only kept here: CStory::writeRunCounts stores it, and it claims the element even when the record
// failed, as the element is there, whole or not.
template <typename Record>
bool appendRunElement(CStream* list, Record* record, std::int32_t position, XParamBlock* host,
                      CStory::RunListCount& count) {
    const std::int16_t stored = failureCode([&] {
        throwIfNull(list != nullptr && list->isElement() ? list : nullptr, __LINE__, unit::kStory);
        if (count.runs < 0) {
            std::int32_t held = 0;
            failureCode([&] { list->readAttribute(RunKind<Record>::countKey, 'l', &held); });
            count.runs = held;
        }
        if (count.runs < 0 || count.runs == INT32_MAX) count.runs = 0;
        ++count.runs;
        count.unstored = true;
        // Named as runElementName names it ("Form007"). Within a list kept as an image (CStory::open), the
        // element is one of the image's children; a list of the library's keeps it as an image of its own.
        CStream element(list, NumberedChild{RunKind<Record>::prefix, static_cast<std::uint32_t>(count.runs - 1), 3});
        element.keepAsImage();
        record->position = position;
        const Record* baseline = count.runs == 1 ? firstRunBaseline<Record>() : nullptr;
        throwIfError(RunKind<Record>::write(&element, record, host, baseline), __LINE__, unit::kStory);
    });
    return stored == result::kSuccess;
}

// Stores the list's count when it differs from what the list holds.
template <typename Record>
void storeRunCount(CStream* list, CStory::RunListCount& count) {
    if (!count.unstored || list == nullptr || !list->isElement()) return;
    list->writeAttribute(RunKind<Record>::countKey, 'l', count.runs, NameLife::kLasting);
    count.unstored = false;
}

// The bytes of a record that a comparison or a copy needs: all of them, but of a paragraph record only
// those up to its last cell in use (the row set's 65 cells are most of its 11 KB, and a row uses a few).
template <typename Record>
std::size_t usedBytes(const Record&) {
    return sizeof(Record);
}
template <>
std::size_t usedBytes(const XRule& rule) {
    return bytesInUse(rule);
}

// The story's copy of the last run written: the record byte for byte, at position 0.
template <typename Record>
void keepAsCurrent(Record& current, const Record* record) {
    std::memcpy(static_cast<void*>(&current), record, usedBytes(*record));
    current.position = 0;
}

template <typename Record>
std::int16_t markChanges(const RecordTable& table, Record* record, const Record& current, std::int16_t allChanged) {
    if (allChanged == 1) {
        std::memset(record->changeBits, 0xFF, sizeof record->changeBits);
        return 1;
    }
    const bool newUnique = record->uniqueBits != current.uniqueBits;
    // Most runs repeat the paragraph and section records of the run before: when every byte past the
    // head is the same, no field can differ (the head's fields carry no change bit), and one comparison
    // spares the look at each field.
    const auto* bytes = reinterpret_cast<const unsigned char*>(record);
    const auto* currentBytes = reinterpret_cast<const unsigned char*>(&current);
    const std::size_t size = usedBytes(*record);
    if (size == usedBytes(current) &&
        std::memcmp(bytes + kRunHeadBytes, currentBytes + kRunHeadBytes, size - kRunHeadBytes) == 0)
        return newUnique ? 1 : 0;
    const bool changed = markFieldChanges(table, record, &current);
    return (newUnique || changed) ? 1 : 0;
}

}  // namespace

std::int16_t CStory::markFormChanges(XForm* form) {
    return markChanges(kXFormTable, form, currentForm, formAllChanged);
}

std::int16_t CStory::markRuleChanges(XRule* rule) {
    return markChanges(kXRuleTable, rule, currentRule, ruleAllChanged);
}

std::int16_t CStory::markPageChanges(XPage* page) {
    return markChanges(kXPageTable, page, currentPage, pageAllChanged);
}

// A run that could not be stored whole leaves the next run of its kind to be stored with every field,
// so the records read back never carry a difference against a run the storage lacks.
void CStory::writeForm(XForm* form) {
    const bool stored = appendRunElement(formStream, form, unitCount, host, formRuns);
    keepAsCurrent(currentForm, form);
    formAllChanged = stored ? 0 : 1;
}

void CStory::writeRule(XRule* rule) {
    const bool stored = appendRunElement(ruleStream, rule, unitCount, host, ruleRuns);
    keepAsCurrent(currentRule, rule);
    ruleAllChanged = stored ? 0 : 1;
    rowCount.paragraphRun(stored, rule->lastCellOfRow == 1);
}

void CStory::writePage(XPage* page) {
    const bool stored = appendRunElement(pageStream, page, unitCount, host, pageRuns);
    keepAsCurrent(currentPage, page);
    pageAllChanged = stored ? 0 : 1;
}

void CStory::writePicture(CPicture* picture, std::int32_t number) {
    if (number == -1) number = ++pictureCount;
    failureCode([&] {
        throwIfNull(picture, __LINE__, unit::kStory);
        throwIfNull(storyStream, __LINE__, unit::kStory);
        storedPictures.store(*storyStream, *picture, number);
    });
}

void CStory::writeRunCounts() {
    storePendingText();
    storeRunCount<XForm>(formStream, formRuns);
    storeRunCount<XRule>(ruleStream, ruleRuns);
    storeRunCount<XPage>(pageStream, pageRuns);
}

void CStory::writeRows(std::int32_t count) {
    throwIfNull(storyStream, __LINE__, unit::kStory);
    storyStream->writeAttribute(storykey::kRows.name, storykey::kRows.letter, count);
}

void CStory::readForm(XForm* form, std::int32_t index, std::int16_t first) {
    CStream element(nullptr, nullptr, 0);
    readRunElement(form, element, findRunElementByName(formStream, runElementName<XForm>(index).c_str()), first == 1);
}

void CStory::readRule(XRule* rule, std::int32_t index, std::int16_t first) {
    CStream element(nullptr, nullptr, 0);
    readRunElement(rule, element, findRunElementByName(ruleStream, runElementName<XRule>(index).c_str()), first == 1);
}

void CStory::readPage(XPage* page, std::int32_t index, std::int16_t first) {
    CStream element(nullptr, nullptr, 0);
    readRunElement(page, element, findRunElementByName(pageStream, runElementName<XPage>(index).c_str()), first == 1);
}

CPicture* CStory::readPicture(std::int32_t number) {
    return readStoredPicture(storyStream, number, &readBack);
}

void CStory::visitRepeatedPictures(const std::function<void(const CPicture&, std::int64_t drawings)>& visit) const {
    ::visitRepeatedPictures(storyStream, visit);
}

std::int32_t CStory::readRows() {
    std::int32_t rows = 0;
    const std::int16_t failure = failureCode([&] {
        throwIfNull(storyStream, __LINE__, unit::kStory);
        storyStream->readAttribute(storykey::kRows.name, storykey::kRows.letter, &rows);
    });
    return failure == result::kSuccess ? rows : 0;
}

XForm* CStory::loadFormRuns(ProgressSink* sink, std::int32_t* count) {
    return loadRuns<XForm>(*this, formStream, sink, true, count);
}

XRule* CStory::loadRuleRuns(ProgressSink* sink, std::int32_t* count) {
    return loadRuns<XRule>(*this, ruleStream, sink, true, count);
}

XPage* CStory::loadPageRuns(ProgressSink* sink, std::int32_t* count) {
    return loadRuns<XPage>(*this, pageStream, sink, false, count);
}

void CStory::progress(ProgressSink* sink) {
    reporter.step(sink, unit::kStory, [&](std::int32_t) { sink->setStatus(uistring::kPreparingToWrite, {}); });
}

namespace {

// A negative position lies before every run; its distance to a far run may not fit 32 bits and stops
// at INT_MAX (as the array look-ups answer).
std::int32_t runDistance(std::int32_t start, std::int32_t position) {
    const std::int64_t units = static_cast<std::int64_t>(start) - position;
    return units < INT_MAX ? static_cast<std::int32_t>(units) : INT_MAX;
}

// A paragraph run that read its own "LEVEL" holds a new level text; one that only copied the run
// before shares its text. The other kinds hold none.
void keepNewLevelText(std::vector<char16_t*>&, const XForm&, const XForm*) {}
void keepNewLevelText(std::vector<char16_t*>&, const XPage&, const XPage*) {}
void keepNewLevelText(std::vector<char16_t*>& kept, const XRule& read, const XRule* before) {
    char16_t* text = read.level.text;
    if (text != nullptr && (before == nullptr || text != before->level.text)) kept.push_back(text);
}

}  // namespace

// The entries of the array that loadRuns would make are numbered as there: entry 0 is run 0 (all zeros
// when its element is missing), entries 1 .. records-1 the later elements present, and entry `records`
// the sentinel at INT_MAX. `held` is entry next-1, `ahead` entry next while next < records.
template <typename Record>
struct StoryRunWalk<Record>::State {
    State(CStory& owner, CStream* list, ProgressSink* progressSink, std::int32_t claimed)
        : story(owner),
          sink(progressSink),
          present(list, RunKind<Record>::prefix, claimed),
          firstPresent(present.size() > 0 && present[0].number == 0),
          records(firstPresent ? present.size() : present.size() + 1),
          buffers(2) {}

    ~State() {
        for (char16_t* text : levelTexts) freeMemory(text);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    // Reads entry i on top of a copy of the entry before it (on top of zeros for entry 0).
    void readEntry(std::int32_t i, Record* into, const Record* before) {
        const RunElement run = firstPresent ? present[i].element : (i == 0 ? RunElement{} : present[i - 1].element);
        if (before != nullptr) RunKind<Record>::copy(into, before);
        readRunElement(into, element, run, before == nullptr, &rowSetReads);
        raisingOutOfMemory(__LINE__, unit::kStory, [&] { keepNewLevelText(levelTexts, *into, before); });
        story.progress(sink);
    }

    void restart() {
        held = buffers.get();
        ahead = buffers.get() + 1;
        next = 0;  // a failure while reading the first entries leaves the walk to start over
        readEntry(0, held, nullptr);
        if (records > 1) readEntry(1, ahead, held);
        next = 1;
    }

    void advance() {
        if (next < records) {
            std::swap(held, ahead);
            if (next + 1 < records) readEntry(next + 1, ahead, held);
        }
        ++next;
    }

    CStory& story;
    ProgressSink* sink;
    const storyruns::PresentRuns present;
    const bool firstPresent;
    const std::int32_t records;
    CStream element{nullptr, nullptr, 0};
    RecentRowSetReads rowSetReads;  // kept no longer than the walk: the storage outlives it
    storyruns::OwnedBlock<Record> buffers;
    Record* held = nullptr;
    Record* ahead = nullptr;
    std::int32_t next = 0;  // 0: nothing read yet
    std::int32_t asked = INT32_MIN;
    std::vector<char16_t*> levelTexts;
};

template <>
CStream* CStory::runList<XForm>() const {
    return formStream;
}
template <>
CStream* CStory::runList<XRule>() const {
    return ruleStream;
}
template <>
CStream* CStory::runList<XPage>() const {
    return pageStream;
}

template <typename Record>
StoryRunWalk<Record>::StoryRunWalk() = default;

template <typename Record>
StoryRunWalk<Record>::~StoryRunWalk() = default;

template <typename Record>
void StoryRunWalk<Record>::open(CStory& story, ProgressSink* sink) {
    story.writeRunCounts();
    CStream* list = story.runList<Record>();
    throwIfNull(list != nullptr && list->isElement() ? list : nullptr, __LINE__, unit::kStory);
    std::int32_t claimed = 0;
    list->readAttribute(RunKind<Record>::countKey, 'l', &claimed);
    if (claimed <= 0) throwFail(result::kNullObject, __LINE__, unit::kStory);
    state.reset(new (std::nothrow) State(story, list, sink, claimed));
    throwIfNull(state.get(), __LINE__, unit::kStory);
}

template <typename Record>
std::int32_t StoryRunWalk<Record>::findAt(std::int32_t position, const Record** run, std::int32_t* entry) {
    if (state == nullptr) return INT_MAX;
    State& walk = *state;
    if (walk.next == 0 || position < walk.asked) walk.restart();
    walk.asked = position;
    while (walk.next <= walk.records) {
        const std::int32_t start = walk.next < walk.records ? walk.ahead->position : INT_MAX;
        if (start > position) {
            *run = walk.held;
            *entry = walk.next - 1;
            return runDistance(start, position);
        }
        walk.advance();
    }
    return INT_MAX;
}

template class StoryRunWalk<XForm>;
template class StoryRunWalk<XRule>;
template class StoryRunWalk<XPage>;
