#pragma once
// What reading a part of a package found: the part, no such part, or a part that is there but cannot be
// had whole. A damaged part (data that does not inflate, ends before its stated size, does not match
// its checksum, is refused for its size, is empty, does not parse as XML, or holds XML the read refuses)
// is never a missing one: the importer decides what each means for the file (PartProblems.h).
#include <cstdint>
#include <string>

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

// The one failure for a part that the document refers to and the package does not hold: the package is
// damaged, as one whose part does not unpack. Raises code (the read's own answer; 22 where nothing was
// read) with the reason the text reasonText makes of the part's name ("the part 'word/header1.xml' of the
// document is missing: the document refers to it as a header"); the caller chooses the text that says
// what refers to the part (one of the strings named kMissing...Part in resources/UIStringIds.txt, each naming
// the part and saying what in the document refers to it, or a text of its own with one %s for the part).
[[noreturn]] void raiseMissingPart(std::int16_t code, std::uint16_t reasonText, const std::string& part,
                                   std::int32_t line, const char* unit);

// The same failure for a reference by an id that the relationships of the part holding it do not hold
// ("the relationship 'rId9' that the part 'word/document.xml' of the document refers to is missing").
[[noreturn]] void raiseMissingRelationship(const std::string& id, const std::string& holderPart, std::int32_t line,
                                           const char* unit);
