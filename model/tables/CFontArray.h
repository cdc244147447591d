#pragma once
// The fonts of a document: a light array of pointers to heap XFont records, 1-based. A font is known by
// its `fontUniqueID`, a random id from 1 to 32767 that no other font of the table has, and looked up by
// its name `fontPCName` without regard to case; `numberFonts` gives each font its `fontRTFNumber`, rising
// along the table. The table owns the records (blocks of the memory layer) and frees them when it is
// destroyed. Names and ids are indexed (CIndexedArray.h).
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/memory/CIndexedArray.h"
#include "foundation/text/TextCompare.h"
#include "model/tables/XFont.h"

constexpr std::int16_t kMaxFontId = 32767;

class CFontArray : public CIndexedArray {
public:
    CFontArray();
    ~CFontArray() override;

    // The id of a stored font of the same name (case ignored), adding nothing. Otherwise appends a heap
    // copy of the record under a fresh random id and answers that id; the given record keeps its id.
    // Lacking memory raises CFail 12, and a table in which every id from 1 to 32767 is taken raises
    // CFail 22 with a reason saying that the document uses more fonts than a table holds, both in unit
    // "BCommon".
    virtual std::int16_t add(const XFont& font);
    // The id of the first font whose name equals the given one without regard to case; 0 when none.
    virtual std::int16_t findByName(const char* name) const;
    // The first font with this id; null when none.
    virtual XFont* findById(std::int16_t id) const;
    // Gives every font a fontRTFNumber one past the previous font's, or the larger number it holds
    // (places left free by an importer stay free), and answers the number of fonts. A table whose numbers
    // would pass 32767 is numbered by 0-based place instead.
    virtual std::int32_t numberFonts();

    // The font at the index; null outside 1 to the count.
    XFont* get(std::int32_t index) const;

protected:
    void indexItem(void* item, std::int32_t index) const override;
    void clearIndexes() const override;

private:
    std::int16_t drawFreeId() const;
    std::int32_t numberByPlace();

    // The first font of each name, ignoring case, and of each id: what a walk in order would find.
    mutable std::map<std::string, XFont*, CaseFoldedTextLess> fontsByName;
    mutable std::unordered_map<std::int16_t, XFont*> fontsById;
    // The ids 1 to 32767 that some font holds, for the search of a free one in a nearly full table; empty
    // until a font holds one. A table is made for every story the export plays on its own (a note), and
    // most never take a font: a set of every id, made and cleared with each, cost more than the story's
    // other tables together.
    mutable std::vector<bool> takenIds;
    bool isTaken(std::int32_t id) const { return !takenIds.empty() && takenIds[static_cast<std::size_t>(id)]; }
};
