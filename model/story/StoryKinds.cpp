#include "model/story/StoryKinds.h"

#include "foundation/CFail.h"
#include "foundation/SourceUnits.h"
#include "foundation/text/TextFormat.h"
#include "model/storage/ElementImage.h"

const char* const storyKindNames[storykind::kCount] = {
    "nullStory",     "headerStory",   "footerStory",   "fieldStory",   "commentStory", "bookMarkStory",
    "footnoteStory", "endnoteStory",  "graphicStory",  "tableStory",   "mainStory",
};

char* storyElementName(char (&name)[kStoryElementNameBytes], std::int16_t kind, std::int32_t mark) {
    if (kind < 0 || kind >= storykind::kCount) throwFail(result::kNullObject, __LINE__, unit::kStory);
    if (mark == -1) return formatString(name, "%s", storyKindNames[kind]);
    // Every story opened makes its name, once on import and once on export: a mark of its own is written
    // without the formatter, which cost a tenth of opening a note.
    if (mark >= 0) {
        writeNumberedName(name, sizeof name, storyKindNames[kind], static_cast<std::uint32_t>(mark), 4);
        return name;
    }
    return formatString(name, "%s%04d", storyKindNames[kind], mark);
}
