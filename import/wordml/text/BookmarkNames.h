#pragma once
// The names of the bookmarks whose starts the walk has met, by their id. A bookmark's end carries only
// the id (w:bookmarkEnd w:id, or aml:id of a Word 2003 end annotation), but the end run is stored with
// the name, so a writer closes the very bookmark it ends even where several start or end at one place
// or overlap.
#include <string>
#include <unordered_map>

class BookmarkNames {
public:
    void noteStart(const char* id, const char* name);
    // The name of the bookmark of that id; null for an id whose start the walk has not met.
    const std::string* nameOf(const char* id) const;

private:
    std::unordered_map<std::string, std::string> names;
};
