#pragma once
// Where an open file's next byte goes, kept by the object that reads and writes it, so that a read or
// write where the file already is asks the system for no seek: a writer that writes its output in order
// costs one system call a write, and one writing into a pipe, which cannot seek at all, works.
//
// The position is right while only its object moves the file: every read, write and seek goes through it.
// A stream (a pipe, a terminal, a file opened for appending) counts its bytes from its opening, so its
// position is also all that has gone through it, and its end is where it is.
#include <cstdint>

class FilePosition {
public:
    // A file just opened, at `where`; a stream when it cannot seek.
    void start(std::int64_t where, bool seekable) {
        position = where;
        canSeek = seekable;
    }
    void moveTo(std::int64_t where) { position = where; }
    void advance(std::int32_t bytes) { position += bytes; }

    bool seekable() const { return canSeek; }
    std::int64_t where() const { return position; }
    // Whether a read or write at offset from origin (the callers' kFromStart, kFromCurrent, kFromEnd)
    // goes where the file is already. The end of a file that can seek is the system's to tell.
    bool isHere(std::int16_t origin, std::int32_t offset) const;

private:
    std::int64_t position = 0;
    bool canSeek = true;
};
