// The stored text of a whole document, handed to the exporter before anything is written (see
// StoryOnDemand.h): a writer that writes one code page for the whole file chooses it by this text. A
// story counts when its kind reaches the exporter's output (StoryReach.h), as the walk that writes it
// decides: a story left out cannot sway the code page.
//
// The text is read where the storage holds it, story element by story element, without opening the
// stories: their runs are not wanted, and each story's text is released before the next is read. It is
// the text as stored: a letter typed in the Symbol font counts as the letter, not as what the font draws.
#include <cstring>
#include <memory>

#include "engine/export/CExportEngine.h"
#include "foundation/memory/Memory.h"
#include "model/storage/CStorage.h"
#include "model/storage/CStream.h"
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

// Hands take the text of one story element, when it has any.
void readStoryText(xmlNode* story, const std::function<void(std::u16string_view)>& take) {
    xmlNode* textElement = CStream::findChild(story->children, "TEXT", nullptr, nullptr, 0);
    if (textElement == nullptr) return;
    CStream textStream(nullptr, "", 0);
    textStream.setNode(textElement);
    char16_t* text = nullptr;
    std::int32_t length = 0;
    textStream.readValues(&text, &length, nullptr);
    const std::unique_ptr<char16_t, void (*)(char16_t*)> owned(text, [](char16_t* units) { freeMemory(units); });
    if (text != nullptr && length > 0) take(std::u16string_view(text, static_cast<std::size_t>(length)));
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
