#pragma once
// Where each part's entry stands in a package's directory, taken in one walk of it on the first lookup, so
// that every lookup after it costs the same however many parts the package holds (a document that embeds
// thousands of others reads thousands of parts). Every lookup of a member goes through it.
//
// Entries are keyed by the part they hold, as the packaging rules name parts: a stored name's %-escapes
// decoded ("word/my%20document.xml" holds "word/my document.xml") and ASCII case ignored. The whole
// stored name is read, whatever its length (up to the 65,535 bytes an entry's name field holds).
//
// Two entries that hold one part (one name stored twice, or twice in another case or escaping) are a
// package that no packaging library writes: the first of them in the directory is read, as a reader that
// walks the package from its start meets it first and as the zip library's own search finds it, and the
// part is listed among the shared ones for a warning.
//
// A walk that meets a damaged entry stops there: a part not found before it may stand behind the damage,
// so it is told damaged, never missing. A walk that Stop ends (foundation/StopPoll.h) raises CFail
// kStopQuietly and leaves no index: the next lookup walks again.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "package/ZipCentralDirectory.h"

class ZipByteSource;

class ZipMemberIndex {
public:
    enum class Lookup { found, missing, damaged };
    struct Located {
        Lookup answer = Lookup::missing;
        std::uint64_t headerOffset = 0;  // where the entry's header stands in the file, for found
    };

    // The entry of the part (a part name, its escapes decoded: PartName.h). missing: the whole directory
    // was walked and holds no such part. damaged: the directory could not be walked up to the part. Out of
    // memory raises CFail 12; Stop heard during the walk, CFail kStopQuietly.
    Located locate(std::string_view partName);

    // The parts that more than one entry holds, each once, as the copy read names it, in directory order;
    // those before a damaged entry only.
    const std::vector<std::string>& sharedParts();

    // Whether some part's name starts with one of the prefixes (compared as part names are); false when
    // the directory cannot be walked to its end.
    bool holdsPartUnder(std::initializer_list<std::string_view> prefixes);

    // The package's directory the index is made of, on its first lookup; both must outlive the index.
    void setDirectory(ZipByteSource& source, const ZipDirectoryPlace& place);

private:
    void build();
    void walk();
    void add(const std::string& storedName, std::uint64_t headerOffset);

    struct Entry {
        std::uint64_t headerOffset;
        std::string part;     // as the first entry names it
        bool shared = false;  // another entry holds the part too
    };

    ZipByteSource* source = nullptr;
    ZipDirectoryPlace place;
    bool built = false;
    bool whole = false;
    std::unordered_map<std::string, Entry> entries;  // by comparable part name: the first entry
    std::vector<std::string> shared;
};
