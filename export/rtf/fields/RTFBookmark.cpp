// The start or end of a bookmark, named by the text of its mark run.
#include <string>

#include "model/story/BookmarkRuns.h"
#include "export/rtf/CRTFFile.h"
#include "export/rtf/head/RTFNameText.h"

void CRTFFile::writeBookmark(const char16_t* name, std::int32_t count, std::int16_t kind) {
    // A mark run of one control unit (the end of an older storage) carries no name; one letter is a name.
    if (name == nullptr || count < 1 || (count == 1 && name[0] < u' ')) return;
    if (kind != kBookmarkStartRun && kind != kBookmarkEndRun) return;
    const std::string escaped = rtfEscapedName(std::u16string_view(name, static_cast<std::size_t>(count)));
    // Put in three pieces: the name needs no formatting, and reading it as a format cost more than the rest.
    writeWord(kind == kBookmarkStartRun ? "{\\*\\bkmkstart " : "{\\*\\bkmkend ");
    writeWord(escaped);
    writeWord("}");
}
