/*
 * Stores a block's authors under the document element: their count, then one numbered child each
 * with name and any initials.
 */
#include "engine/import/AuthorTableWriter.h"

#include "model/records/RecordWriting.h"
#include "model/storage/IndexedName.h"
#include "model/tables/CAuthorArray.h"

void writeAuthorTable(const XParamBlock& block, CStream& documentElement) {
    // Without an author array the count is 0, and it is still written.
    const std::int32_t count = block.authors != nullptr ? block.authors->getCount() : 0;
    ChildElement authors(documentElement, "AUTHORS");
    authors->writeValues(nullptr, 0, "authorLength %l", count);
    for (std::int32_t index = 0; index < count; ++index) {
        ChildElement element(*authors, IndexedName("AUTHOR%03d", index).c_str());
        // Element names count from 0, array entries from 1: AUTHOR000 takes entry 1.
        const char* name = block.authors->pointerAt<const char>(index + 1);
        element->writeValues(nullptr, 0, "author_name %r", name);
        const char* initials = block.authors->initials(index + 1);
        if (initials != nullptr) element->writeValues(nullptr, 0, "author_initials %r", initials);
    }
}
