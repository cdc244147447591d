#pragma once
// Where each member's entry stands in a package's directory, taken in one walk of it on the first lookup:
// the zip library finds a member by walking the directory from its first entry, so a package of thousands
// of parts (a document that embeds thousands of others) would walk it once for every part it reads. The
// index answers as that walk does: the first member of a name, a name compared as the library compares it
// (an entry's first 256 bytes). A walk that meets a damaged entry stops there; a name not found before it
// is for the library's own walk, which meets the damage and says so.
#include <minizip/unzip.h>

#include <string>
#include <unordered_map>

class ZipMemberIndex {
public:
    enum class Lookup { found, missing, unknown };

    // found: the member is made the archive's current one. missing: the whole directory was walked and
    // holds no such member. unknown: the index cannot tell (a damaged entry, a name the library refuses).
    Lookup locate(unzFile archive, const char* memberName);

private:
    void build(unzFile archive);

    bool built = false;
    bool whole = false;
    std::unordered_map<std::string, unz64_file_pos> positions;
};
