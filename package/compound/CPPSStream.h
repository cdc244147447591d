#pragma once
// One stream of a compound file, copied into a temporary file that reads like any other file. The
// temporary file has no name (UnnamedStreamFile.h): it is gone with the object, and with the process
// however it ends.
#include <cstdint>

#include "package/compound/CPPSFile.h"
#include "package/compound/UnnamedStreamFile.h"

class CPPSStream : public UnnamedStreamFile {
public:
    // Finds the stream as CPPSFile::findEntry does and copies it. Raises CFail (unit "BPPS") 12 when
    // there is no entry of that name, or the code of a failed create, open, read or write. The position
    // is left at the end; read at explicit offsets.
    CPPSStream(CPPSFile* compoundFile, std::int32_t start, const char* name, std::int16_t recursive);
    ~CPPSStream() override;
    CPPSStream(const CPPSStream&) = delete;
    CPPSStream& operator=(const CPPSStream&) = delete;

private:
    void fill(CPPSFile* compoundFile, std::int32_t start, const char* name, std::int16_t recursive);
};
