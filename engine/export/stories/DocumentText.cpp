// The stored text of a whole document, handed to the exporter before anything is written (see
// StoryOnDemand.h): a writer that writes one code page for the whole file chooses it by this text. A
// story counts when its kind reaches the exporter's output (StoryReach.h), as the walk that writes it
// decides: a story left out cannot sway the code page.
//
// The text is read where the storage holds it, story element by story element, without opening the
// stories: their runs are not wanted. It is the text as stored: a letter typed in the Symbol font counts
// as the letter, not as what the font draws.
#include <cstring>

#include "engine/export/CExportEngine.h"
#include "foundation/text/TextBoundary.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
#include "model/storage/StoredTextWindow.h"
#include "model/story/StoryKinds.h"

namespace {

constexpr const char* kSheetPrefix = "SHEET_";

// The storage kind of a story element, by its name; storykind::kNull for any other element.
std::int16_t storyKindOf(const xmlNode* element) {
    const auto* name = reinterpret_cast<const char*>(element->name);
    for (std::int16_t kind = storykind::kHeader; kind < storykind::kCount; ++kind) {
        const char* kindName = storyKindNames[kind];
        if (std::strncmp(name, kindName, std::strlen(kindName)) == 0) return kind;
    }
    return storykind::kNull;
}

// Hands take the text of one story element, when it has any, a piece at a time as a window reads it
// (StoredTextWindow.h), so that a story's text is never held whole beside the storage. A piece never ends
// between the halves of a pair: the halves apart would count as no character.
void readStoryText(xmlNode* story, const std::function<void(std::u16string_view)>& take) {
    constexpr std::int32_t kPieceUnits = 1 << 16;
    xmlNode* textElement = CStream::findChild(story->children, "TEXT", nullptr, nullptr, 0);
    if (textElement == nullptr) return;
    StoredTextWindow text;
    text.open(textElement);
    for (std::int32_t at = 0; at < text.length();) {
        const std::u16string_view units = text.units(at, kPieceUnits + 1);
        if (units.empty()) return;
        const std::u16string_view piece = units.substr(0, utf16CutPoint(units, kPieceUnits));
        take(piece);
        at += static_cast<std::int32_t>(piece.size());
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
            const std::int16_t kind = storyKindOf(child);
            if (kind != storykind::kNull && reachOf(exportkind::of(kind)) != StoryReach::none)
                readStoryText(child, take);
        }
    }
}
