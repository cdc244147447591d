#pragma once
// The failure of a part that is there but cannot be had whole (PartState::damaged), told with the reason
// that fits what went wrong: the words the read found it with and kept with the part
// (CRelationshipsTable::failureFoundIn: its stated sizes, its packing method, what the XML read refused),
// which a part's state alone does not say. Nothing is looked up in the package again.
#include <cstdint>
#include <string>

#include "foundation/FailureKind.h"

class CRelationshipsTable;

// The one failure for a damaged part that carries content: raises the read's own code, of the kind the
// read found (damaged unless it kept another; tooLarge for a size refused), with a reason that names the
// part ("it is damaged: the part 'xl/sharedStrings.xml' of its package ..."): the words the read kept
// for this code (XML that does not parse; XML the read refused, told with the entity or the nesting; data
// cut short; a size refused before reading, told with the size the package or the folder states and the
// limit, PartSizeLimits.h; a packing method not unpacked), else the words the code names alone (an
// encrypted or empty part, headers that disagree, data that cannot be unpacked whole), or the package
// told damaged when its directory could not be walked.
// The package is the one the part was read from.
[[noreturn]] void raiseDamagedPart(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                                   std::int32_t line, const char* unit);

// Raises CFail 12 of kind outOfMemory when the code is a lack of memory rather than a fault found in the
// part: 12 is also XML that does not parse, which the read keeps with the part (failureFoundIn). A caller
// that tells damage in a way of its own asks this first, so that memory is never told as damage.
void raiseIfLackOfMemory(const CRelationshipsTable& package, std::int16_t code, const std::string& part,
                         std::int32_t line, const char* unit);

// The kind and the reason raiseDamagedPart gives, for a caller that refuses the file in a way of its own.
FailureKind damagedPartKind(const CRelationshipsTable& package, std::int16_t code, const std::string& part);
std::u16string damagedPartReason(const CRelationshipsTable& package, std::int16_t code, const std::string& part);
