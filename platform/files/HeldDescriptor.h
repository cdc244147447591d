#pragma once
// A file this process holds open already, named by the path through its table of open files
// ("/proc/self/fd/<n>"): standard output, a pipe a parent handed over, an unnamed file (UnnamedFile.h).
// Opening that path anew would make another file: a file redirected for appending would be written from
// its start, a pipe would be refused as no plain file, and each open of an unnamed file's path would start
// again at its beginning. So such a path is opened by duplicating the descriptor it names: the same open
// file, at the same place, as it was handed to the process.
//
// What the duplicate is decides how it is written. A plain file is written where the caller asks. Anything
// else (a pipe, a FIFO, a terminal, a socket) and a file opened for appending take bytes only after the
// last ones: they are streams, and a write elsewhere cannot be done.
#include <cstdint>
#include <string_view>

#include "platform/files/FileSystem.h"

namespace platform {

// How an open file takes its bytes.
struct OpenedFile {
    // True for a plain file that goes where it is told; false for a stream.
    bool seekable = true;
    // Where the next byte goes: the shared position of a plain file; 0 for a stream, whose bytes are
    // counted from the opening on.
    std::int64_t position = 0;
};

// The descriptor a path names through this process's table of open files: "/proc/self/fd/<n>",
// "/proc/<this process's number>/fd/<n>" or "/dev/fd/<n>"; -1 for any other path (another process's
// table included). Whether n is open is not asked.
int heldDescriptorNamedBy(std::string_view path);

// A new descriptor (closed on exec) of the open file `descriptor` is, for writing (and reading, where the
// descriptor allows it) or else for reading; the original stays the caller's. A descriptor that is not
// open answers 2, as a missing file; one open only for reading when writing is asked (or only for writing
// when it is to be read), 5; a folder, 5.
std::int16_t openHeldDescriptor(int descriptor, bool forWriting, FileHandle& handle, OpenedFile& opened);

}  // namespace platform
