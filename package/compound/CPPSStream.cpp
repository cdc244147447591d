/*
 * Finds one named stream in a compound file and copies its bytes into the unnamed temporary file,
 * which the base class has already made and opened before this constructor's body runs.
 */
#include "package/compound/CPPSStream.h"

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"

CPPSStream::CPPSStream(CPPSFile* compoundFile, std::int32_t start, const char* name, std::int16_t recursive) {
    raisingOutOfMemory(__LINE__, unit::kPPS, [&] { fill(compoundFile, start, name, recursive); });
}

CPPSStream::~CPPSStream() = default;

void CPPSStream::fill(CPPSFile* compoundFile, std::int32_t start, const char* name, std::int16_t recursive) {
    throwIfNullObject(compoundFile, __LINE__, unit::kPPS);
    const PPSDirEntry* entry = compoundFile->findEntry(start, name, recursive);
    // A stream that is not found raises here, so copyStream never gets a null entry.
    throwIfNull(entry, __LINE__, unit::kPPS);
    compoundFile->copyStream(entry, this, 0);
}
