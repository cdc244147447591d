#pragma once
// What reading a part of a package found: the part, no such part, or a part that is there but cannot be
// had whole. A damaged part (data that does not inflate, ends before its stated size, does not match
// its checksum, is refused for its size, is empty, does not parse as XML, or holds XML the read refuses)
// is never a missing one: the importer decides what each means for the file (PartProblems.h).
#include <cstdint>
#include <string>

class CRelationshipsTable;

enum class PartState : std::int8_t { read, missing, damaged };

// The state behind a code that CRelationshipsTable::readPart, parsePart or parsePartRoot, or
// CUnzipper::extractMember, answered: 0 read; the zip reader's "no such member" (-100), or an unpacked
// package's "no such file" or "no such folder" (2, 3), missing; any other code, damaged. A lookup never
// answers "missing" for a part it could not reach past a damaged directory entry: that is damage too.
PartState partStateOf(std::int16_t code);

// True for the damaged state that belongs to the whole package rather than to the part: its directory
// could not be walked up to the part (CUnzipper::kDamagedDirectory). Such a part is never left out with a
// warning, since what the directory hides past the damage is unknown.
bool isDamagedPackage(std::int16_t code);

// The one failure for a damaged part that carries content: raises the read's own code with a reason
// that names the part ("it is damaged: the part 'xl/sharedStrings.xml' of its package ..."), the
// wording chosen by what the code says went wrong (XML that does not parse; XML the read refused, told
// with the entity or the nesting; data that cannot be unpacked whole; or a size refused before reading,
// told with the size the package or the folder states and the limit, PartSizeLimits.h), or that tells
// the package damaged when its directory could not be walked.
// The package is the one the part was read from.
[[noreturn]] void raiseDamagedPart(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                                   std::int32_t line, const char* unit);

// The reason raiseDamagedPart gives, for a caller that refuses the file in a way of its own.
std::u16string damagedPartReason(const CRelationshipsTable& package, std::int16_t code, const std::string& part);
