/*
 * Maps bookmark ids to names; a repeated id takes the later name, and a null id or name is
 * ignored.
 */
#include "import/wordml/text/BookmarkNames.h"

void BookmarkNames::noteStart(const char* id, const char* name) {
    if (id == nullptr || name == nullptr) return;
    names.insert_or_assign(id, name);
}

const std::string* BookmarkNames::nameOf(const char* id) const {
    if (id == nullptr) return nullptr;
    const auto found = names.find(id);
    return found != names.end() ? &found->second : nullptr;
}
