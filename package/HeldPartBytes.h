#pragma once
// The bytes of a large part read whole for a look at its root, held for the next read of the same part in
// the same file's conversion. Each importer looks at a package's main part before one of them converts it,
// and a main part too large for a look at its head alone (CRelationshipsTable::rootStartFromHead) was
// inflated and checked against its checksum whole by every look and again by the conversion: a part of tens
// of megabytes three times, which made such a document's cost grow faster than its text once it passed that
// size.
//
// While a HeldPartScope lives on the thread (the batch opens one per file, around its conversion), a look
// hands the part's bytes over instead of freeing them, under an identity that tells the part from any other
// (its package, name, stated sizes and checksum), and the next read of that identity takes them instead of
// reading the part again; a look that takes them hands them back. One part is held at a time, and what no
// read took is freed when the scope ends: the bytes are the file's alone, counted in its budget as they
// were when read. Outside a scope nothing is held, and every read reads.
#include <cstdint>
#include <string>

class HeldPartScope {
public:
    HeldPartScope() noexcept;
    ~HeldPartScope();
    HeldPartScope(const HeldPartScope&) = delete;
    HeldPartScope& operator=(const HeldPartScope&) = delete;

private:
    HeldPartScope* outer;
    friend bool holdPartBytes(std::string identity, void* bytes, std::int32_t size);
    friend bool takeHeldPartBytes(const std::string& identity, void** bytes, std::int32_t* size);
    friend bool anyPartBytesHeld();
    std::string identity;
    void* bytes = nullptr;  // a block of the memory layer (foundation/memory/Memory.h), or null
    std::int32_t size = 0;
    void release() noexcept;
};

// Gives the bytes (a block of the memory layer) to the scope in force, which frees any it held before:
// false, with the bytes still the caller's, when no scope is in force.
bool holdPartBytes(std::string identity, void* bytes, std::int32_t size);
// Whether the scope in force holds any bytes: a read asks before it works out a part's identity.
bool anyPartBytesHeld();
// The bytes held under that identity, taken from the scope: false, with nothing given, for none.
bool takeHeldPartBytes(const std::string& identity, void** bytes, std::int32_t* size);
