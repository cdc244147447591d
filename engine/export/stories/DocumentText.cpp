// The stored text of a whole document, handed to the exporter before anything is written (see
// StoryOnDemand.h): a writer that writes one code page for the whole file chooses it by this text. A
// story counts when its kind reaches the exporter's output (StoryReach.h), as the walk that writes it
// decides: a story left out cannot sway the code page.
//
// The text is read where the storage holds it, story element by story element, without opening the
// stories: their runs are not wanted, but for a sheet's records of repeated text (model/story/
// RepeatedText.h), each of which the output shows as the text it names again: that text counts once
// more for each record, so the code page is chosen by the text as written. It is the text as stored: a
// letter typed in the Symbol font counts as the letter, not as what the font draws.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "engine/export/CExportEngine.h"
#include "foundation/text/UnitWords.h"
#include "foundation/text/TextBoundary.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/StoredTextWindow.h"
#include "model/story/CStory.h"
#include "model/story/RepeatedText.h"
#include "model/story/StoryKinds.h"
#include "model/story/StoryRunWalk.h"

namespace {

constexpr const char* kSheetPrefix = "SHEET_";

// The storage kind of a story element, by its name; storykind::kNull for any other element.
StoryKind storyKindOf(const xmlNode* element) {
    const auto* name = reinterpret_cast<const char*>(element->name);
    for (std::int16_t kind = storykind::kHeader; kind < storykind::kCount; ++kind) {
        const char* kindName = storyKindNames[kind];
        if (std::strncmp(name, kindName, std::strlen(kindName)) == 0) return static_cast<StoryKind>(kind);
    }
    return StoryKind::none;
}

constexpr std::int32_t kPieceUnits = 1 << 16;

// Whether the text holds the unit; looked for four units a word, as a long document's whole text is.
bool holdsUnit(std::u16string_view text, char16_t unit) {
    const char16_t* at = text.data();
    const char16_t* const end = at + text.size();
    if constexpr (unitwords::wordsReadable) {
        for (; end - at >= static_cast<std::ptrdiff_t>(unitwords::kWordUnits); at += unitwords::kWordUnits) {
            if (unitwords::equal(unitwords::load(at), unit) != 0) return true;
        }
    }
    for (; at < end; ++at) {
        if (*at == unit) return true;
    }
    return false;
}

// Hands take the units [from, to) of the text, a piece at a time as a window reads it (StoredTextWindow.h),
// so that a story's text is never held whole beside the storage. A piece never ends between the halves of
// a pair: the halves apart would count as no character.
void readTextRange(StoredTextWindow& text, std::int32_t from, std::int32_t to,
                   const std::function<void(std::u16string_view)>& take) {
    for (std::int32_t at = from; at < to;) {
        const std::u16string_view units = text.units(at, std::min(kPieceUnits + 1, to - at));
        if (units.empty()) return;
        const std::u16string_view piece =
            units.size() <= static_cast<std::size_t>(kPieceUnits) ? units : units.substr(0, utf16CutPoint(units, kPieceUnits));
        take(piece);
        at += static_cast<std::int32_t>(piece.size());
    }
}

// Hands take the text of one story element, when it has any; answers whether it holds the code of a
// record of repeated text.
bool readStoryText(xmlNode* story, const std::function<void(std::u16string_view)>& take) {
    // A story kept as an image (ElementImage.h) is read from the image.
    CStream storyStream(nullptr, nullptr, 0);
    storyStream.setNode(story);
    if (!storyStream.hasChild("TEXT")) return false;
    CStream textElement(&storyStream, "TEXT", 0);
    StoredTextWindow text;
    text.open(textElement);
    bool repeats = false;
    readTextRange(text, 0, text.length(), [&](std::u16string_view piece) {
        repeats = repeats || holdsUnit(piece, storycode::kRepeatedText);
        take(piece);
    });
    return repeats;
}

// The ranges the records of repeated text of a sheet's main story name, each with how many records name
// it; a record that stands for nothing (a damaged storage) names none.
std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> repeatedRanges(CStory& story, StoredTextWindow& text) {
    std::map<std::pair<std::int32_t, std::int32_t>, std::int32_t> ranges;
    StoryRunWalk<XForm> forms;
    forms.open(story, nullptr);
    for (std::int32_t position = 0; position < text.length();) {
        const XForm* run = nullptr;
        std::int32_t entry = -1;
        const std::int32_t distance = forms.findAt(position, &run, &entry);
        if (run == nullptr || distance <= 0) break;
        if ((static_cast<std::uint32_t>(run->txtType) >> 16) == storycode::kRepeatedText) {
            const std::u16string_view unit = text.units(position, 1);
            const std::optional<RepeatedRange> range = repeatedTextOf(
                *run, unit.data(), static_cast<std::int32_t>(unit.size()), position, text.length());
            if (range && !range->standsForNothing()) ++ranges[{range->start, range->length}];
        }
        if (distance >= text.length() - position) break;
        position += distance;
    }
    return ranges;
}

// Hands take the text each record of repeated text of the sheet's main story names, once for each record.
void readRepeatedText(CStream* root, xmlNode* sheet, const std::function<void(std::u16string_view)>& take) {
    CStream sheetStream(root, reinterpret_cast<const char*>(sheet->name), 0);
    CStory story(nullptr, &sheetStream, nullptr, storykind::kMain, -1, 0);
    StoredTextWindow text;
    std::int32_t type = 0;
    std::int32_t mark = 0;
    char name[kStoryNameBytes] = {};
    story.openText(text, &type, &mark, &name, nullptr, 0);
    for (const auto& [range, records] : repeatedRanges(story, text)) {
        for (std::int32_t record = 0; record < records; ++record)
            readTextRange(text, range.first, range.first + range.second, take);
    }
}

}  // namespace

void CExportEngine::readDocumentText(const std::function<void(std::u16string_view)>& take) {
    if (storage == nullptr || storage->rootStream() == nullptr || storage->rootStream()->getNode() == nullptr) return;
    // Every sheet's text counts, in whatever order the sheets lie: the count does not depend on it.
    for (xmlNode* sheet = storage->rootStream()->getNode()->children; sheet != nullptr; sheet = sheet->next) {
        if (sheet->type != XML_ELEMENT_NODE || std::strncmp(reinterpret_cast<const char*>(sheet->name), kSheetPrefix,
                                                             std::strlen(kSheetPrefix)) != 0)
            continue;
        for (xmlNode* child = sheet->children; child != nullptr; child = child->next) {
            if (child->type != XML_ELEMENT_NODE) continue;
            const StoryKind kind = storyKindOf(child);
            if (kind == StoryKind::none || reachOf(kind) == StoryReach::none) continue;
            // Only a sheet's main story holds records of repeated text.
            if (readStoryText(child, take) && kind == StoryKind::main) readRepeatedText(storage->rootStream(), sheet, take);
        }
    }
}
