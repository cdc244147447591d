#include "model/story/CStory.h"

#include <cstring>
#include <new>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "model/story/StoryKeys.h"

namespace {

// Gives a part to the caller's place, or leaves it to be freed when the caller did not ask for it.
template <typename Part>
void handOut(Part*& part, Part** place) {
    if (place == nullptr) return;
    *place = part;
    part = nullptr;
}

}  // namespace

CStory::CStory(XParamBlock* host, CStream* parentStream, const void* ownerValue, std::int16_t kind, std::int32_t mark,
               std::int16_t create, const char* attributeName, const void* attributeValue, std::int16_t attributeType) {
    // A virtual call from a constructor reaches this class's own open(), never an override: say so.
    CStory::open(host, parentStream, ownerValue, 0, kind, mark, create, attributeName, attributeValue, attributeType);
}

CStory::CStory() {
    CStory::open(nullptr, nullptr, nullptr, 0, storykind::kNull, 0, 1, nullptr, nullptr, 0);
}

CStory::~CStory() {
    // A writer that failed already reports its own failure; a scratch story has no one to report to.
    failureCode([&] { writeRunCounts(); });
    disposeStreams();
}

void CStory::disposeStreams() {
    // The children first: an unattached story element frees its children with it.
    pendingListing.unlist();
    for (std::optional<CStream>* place : {&textPlace, &formPlace, &rulePlace, &pagePlace, &storyPlace}) place->reset();
    textStream = formStream = ruleStream = pageStream = storyStream = nullptr;
}

void CStory::open(XParamBlock* hostBlock, CStream* parent, const void* owner, std::int32_t /*reserved*/,
                  std::int16_t kind, std::int32_t mark, std::int16_t create, const char* attributeName,
                  const void* attributeValue, std::int16_t attributeType) {
    failureCode([&] { writeRunCounts(); });  // the story opened before this one ends here
    disposeStreams();
    host = hostBlock;
    parentStream = parent;
    ownerValue = owner;
    storyMark = mark;
    reporter.restart();
    unitCount = 0;
    pictureCount = 0;
    storedPictures.clear();
    readBack.forget();
    formAllChanged = 1;
    ruleAllChanged = 1;
    pageAllChanged = 1;
    formRuns = {};
    ruleRuns = {};
    pageRuns = {};
    rowCount = StoryRowCount();
    if (create != 1) rowCount.forget();  // the text already there is not counted

    char name[kStoryElementNameBytes];
    storyElementName(name, kind, mark);
    try {
        if (attributeName == nullptr) {
            storyStream = &storyPlace.emplace(parentStream, name, create);
        } else {
            storyStream = &storyPlace.emplace(parentStream, name, attributeName, attributeValue, attributeType);
        }
        // A new story is kept in binary form until the library is to see it (ElementImage.h): its text and
        // its run lists are written into the image, and the export reads each run back without a text made
        // or parsed for any of its values, and no run is an element of the library's while the conversion
        // runs.
        if (create == 1) storyStream->keepAsImage();
        // The header goes in before the children, into the room a new image keeps for its first keys;
        // attributes and children are apart in the element whichever comes first.
        if (create == 1 && host != nullptr) {
            storyStream->writeAttribute(storykey::kType.name, storykey::kType.letter, host->storyType, NameLife::kLasting);
            storyStream->writeAttribute(storykey::kMark.name, storykey::kMark.letter, host->storyMark, NameLife::kLasting);
            storyStream->writeAttribute(storykey::kName.name, storykey::kName.letter, host->storyName, NameLife::kLasting);
        }
        textStream = &textPlace.emplace(storyStream, "TEXT", create);
        formStream = &formPlace.emplace(storyStream, "FORM", create);
        ruleStream = &rulePlace.emplace(storyStream, "RULE", create);
        pageStream = &pagePlace.emplace(storyStream, "PAGE", create);
        if (create == 1) {
            // A story element that could not be kept so (one with content already) keeps its run lists so.
            formStream->keepAsImage();
            ruleStream->keepAsImage();
            pageStream->keepAsImage();
        }
        pendingListing.listUnder(storyStream->document());
    } catch (const CFail&) {
        disposeStreams();
        rethrowFailure();
    } catch (const std::bad_alloc&) {
        // A stream's look-up tables or attributes lack memory: the same failure as a stream that cannot be
        // made. A story that cannot be opened whole keeps none of its streams.
        disposeStreams();
        throwFail(result::kOutOfMemory, __LINE__, unit::kStory);
    }
}

std::int16_t CStory::removeFromStorage() {
    if (storyStream == nullptr) return result::kSuccess;
    // The text kept goes where the text stored went: a root that stays keeps it.
    failureCode([&] { storePendingText(); });
    storyStream->remove();
    // The children went with the story element (unless it is a root that stays): their streams must not
    // reach the freed elements.
    if (storyStream->getNode() == nullptr) {
        textStream->setNode(nullptr);
        formStream->setNode(nullptr);
        ruleStream->setNode(nullptr);
        pageStream->setNode(nullptr);
        // Their runs went too: no count is left to store. A root that stays keeps its runs and counts.
        formRuns = {};
        ruleRuns = {};
        pageRuns = {};
    }
    return result::kSuccess;
}

void CStory::readHeader(std::int32_t* storyType, std::int32_t* storyMarkOut, char (*storyName)[kStoryNameBytes]) {
    if (storyType != nullptr) storyStream->readAttribute(storykey::kType.name, storykey::kType.letter, storyType);
    if (storyMarkOut != nullptr) storyStream->readAttribute(storykey::kMark.name, storykey::kMark.letter, storyMarkOut);
    if (storyName != nullptr) {
        storyStream->readAttribute(storykey::kName.name, storykey::kName.letter,
                                   StorageTarget::textBuffer(*storyName, kStoryNameBytes));
    }
}

void CStory::loadAll(char16_t** text, std::int32_t* textLength, XForm** forms, std::int32_t* formCount, XRule** rules,
                     std::int32_t* ruleCount, XPage** pages, std::int32_t* pageCount, std::int32_t* storyType,
                     std::int32_t* storyMarkOut, char (*storyName)[kStoryNameBytes], ProgressSink* sink,
                     std::int32_t reportBase) {
    load(text, textLength, forms, formCount, rules, ruleCount, pages, pageCount, storyType, storyMarkOut, storyName,
         sink, reportBase, true);
}

void CStory::loadText(char16_t** text, std::int32_t* textLength, std::int32_t* storyType, std::int32_t* storyMarkOut,
                      char (*storyName)[kStoryNameBytes], ProgressSink* sink, std::int32_t reportBase) {
    load(text, textLength, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, storyType, storyMarkOut, storyName,
         sink, reportBase, false);
}

void CStory::openText(StoredTextWindow& text, std::int32_t* storyType, std::int32_t* storyMarkOut,
                      char (*storyName)[kStoryNameBytes], ProgressSink* sink, std::int32_t reportBase) {
    // The header goes into copies that are handed out once the text is counted, as load hands it out.
    std::int32_t type = storyType != nullptr ? *storyType : 0;
    std::int32_t mark = storyMarkOut != nullptr ? *storyMarkOut : 0;
    char name[kStoryNameBytes] = {};
    if (storyName != nullptr) std::memcpy(name, *storyName, sizeof name);
    load(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, storyType != nullptr ? &type : nullptr,
         storyMarkOut != nullptr ? &mark : nullptr, storyName != nullptr ? &name : nullptr, sink, reportBase, false);
    text.open(*textStream);
    if (storyType != nullptr) *storyType = type;
    if (storyMarkOut != nullptr) *storyMarkOut = mark;
    if (storyName != nullptr) std::memcpy(*storyName, name, sizeof name);
}

void CStory::load(char16_t** text, std::int32_t* textLength, XForm** forms, std::int32_t* formCount, XRule** rules,
                  std::int32_t* ruleCount, XPage** pages, std::int32_t* pageCount, std::int32_t* storyType,
                  std::int32_t* storyMarkOut, char (*storyName)[kStoryNameBytes], ProgressSink* sink,
                  std::int32_t reportBase, bool withRuns) {
    reporter.setNextCounter(static_cast<std::int32_t>(static_cast<std::uint32_t>(reportBase) + 1u));
    progress(sink);
    throwIfNull(storyStream != nullptr && storyStream->isElement() ? storyStream : nullptr, __LINE__, unit::kStory);

    // The header goes into copies of the caller's places, so that an absent attribute keeps the value.
    std::int32_t type = storyType != nullptr ? *storyType : 0;
    std::int32_t mark = storyMarkOut != nullptr ? *storyMarkOut : 0;
    char name[kStoryNameBytes] = {};
    if (storyName != nullptr) std::memcpy(name, *storyName, sizeof name);
    readHeader(storyType != nullptr ? &type : nullptr, storyMarkOut != nullptr ? &mark : nullptr,
               storyName != nullptr ? &name : nullptr);

    if (withRuns) writeRunCounts();
    storePendingText();

    // Nothing is handed out before everything was read: a failure half-way (a missing run count, a Stop)
    // frees what was read with `parts` and leaves the caller's places untouched.
    LoadedStoryParts parts;
    if (text != nullptr) textStream->readValues(&parts.text, &parts.textLength, nullptr);
    if (withRuns) {
        parts.forms = loadFormRuns(sink, &parts.formCount);
        parts.rules = loadRuleRuns(sink, &parts.ruleCount);
        parts.pages = loadPageRuns(sink, &parts.pageCount);
    }

    if (storyType != nullptr) *storyType = type;
    if (storyMarkOut != nullptr) *storyMarkOut = mark;
    if (storyName != nullptr) std::memcpy(*storyName, name, sizeof name);
    if (parts.text != nullptr) {
        if (textLength != nullptr) *textLength = parts.textLength;
        handOut(parts.text, text);
    }
    if (formCount != nullptr) *formCount = parts.formCount;
    if (ruleCount != nullptr) *ruleCount = parts.ruleCount;
    if (pageCount != nullptr) *pageCount = parts.pageCount;
    handOut(parts.forms, forms);
    handOut(parts.pages, pages);
    if (rules != nullptr) {
        handOut(parts.rules, rules);
        parts.ruleCount = 0;
    }
}

void CStory::traceRuns(const XForm*, std::int32_t, const XRule*, std::int32_t, const XPage*, std::int32_t) {}
