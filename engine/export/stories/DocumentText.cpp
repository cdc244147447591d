// The stored text of a whole document, counted for the exporter before anything is written (see
// StoryOnDemand.h): a writer that writes one code page for the whole file chooses it by this text. A
// story counts when its kind reaches the exporter's output (StoryReach.h), as the walk that writes it
// decides: a story left out cannot sway the code page.
//
// The text is read where the storage holds it, story element by story element, without opening the
// stories: their runs are not wanted, but for a sheet's records of repeated text (model/story/
// RepeatedText.h), each of which the output shows as the text it names again: that text counts once
// more for each record, so the code page is chosen by the text as written. It is the text as stored: a
// letter typed in the Symbol font counts as the letter, not as what the font draws. A story's text is
// counted in its stored form (CharacterCensus.h), not decoded first.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/export/CExportEngine.h"
#include "engine/export/CharacterCensus.h"
#include "foundation/text/TextBoundary.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/ElementImage.h"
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

// Counts the units [from, to) of the text, a piece at a time as a window reads it (StoredTextWindow.h),
// so that a story's text is never held whole beside the storage. A piece never ends between the halves
// of a pair: the halves apart would count as no character.
void countTextRange(StoredTextWindow& text, std::int32_t from, std::int32_t to, CharacterCensus& census) {
    for (std::int32_t at = from; at < to;) {
        const std::u16string_view units = text.units(at, std::min(kPieceUnits + 1, to - at));
        if (units.empty()) return;
        const std::u16string_view piece =
            units.size() <= static_cast<std::size_t>(kPieceUnits) ? units : units.substr(0, utf16CutPoint(units, kPieceUnits));
        census.addUnits(piece);
        at += static_cast<std::int32_t>(piece.size());
    }
}

// The parts a stored text element's text lies in, in order (StoredTextWindow::open reads the same).
std::vector<std::string_view> storedTextParts(const CStream& textElement) {
    std::vector<std::string_view> parts;
    if (const ImageElement* image = textElement.getImage()) {
        forEachImageText(*image, [&parts](std::string_view part) { parts.push_back(part); });
        return parts;
    }
    const xmlNode* element = textElement.getNode();
    for (const xmlNode* part = nextTextPart(element, nullptr); part != nullptr; part = nextTextPart(element, part))
        parts.emplace_back(reinterpret_cast<const char*>(part->content));
    return parts;
}

// Counts the text of one story element, when it has any, where the storage holds it; answers whether it
// holds the code of a record of repeated text.
bool countStoryText(xmlNode* story, CharacterCensus& census) {
    // A story kept as an image (ElementImage.h) is read from the image.
    CStream storyStream(nullptr, nullptr, 0);
    storyStream.setNode(story);
    if (!storyStream.hasChild("TEXT")) return false;
    CStream textElement(&storyStream, "TEXT", 0);
    const std::uint64_t repeatsBefore = census.count(storycode::kRepeatedText);
    if (!census.addStoredText(storedTextParts(textElement))) {
        StoredTextWindow text;
        text.open(textElement);
        countTextRange(text, 0, text.length(), census);
    }
    return census.count(storycode::kRepeatedText) != repeatsBefore;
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

// Counts the text each record of repeated text of the sheet's main story names, once for each record.
void countRepeatedText(CStream* root, xmlNode* sheet, CharacterCensus& census) {
    CStream sheetStream(root, reinterpret_cast<const char*>(sheet->name), 0);
    CStory story(nullptr, &sheetStream, nullptr, storykind::kMain, -1, 0);
    StoredTextWindow text;
    std::int32_t type = 0;
    std::int32_t mark = 0;
    char name[kStoryNameBytes] = {};
    story.openText(text, &type, &mark, &name, nullptr, 0);
    for (const auto& [range, records] : repeatedRanges(story, text)) {
        for (std::int32_t record = 0; record < records; ++record)
            countTextRange(text, range.first, range.first + range.second, census);
    }
}

}  // namespace

void CExportEngine::readDocumentText(CharacterCensus& census) {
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
            if (countStoryText(child, census) && kind == StoryKind::main)
                countRepeatedText(storage->rootStream(), sheet, census);
        }
    }
}
