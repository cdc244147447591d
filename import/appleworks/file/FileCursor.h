#pragma once
// Reading an AppleWorks file front to back: a cursor over the file's bytes with big-endian reads. A read
// or skip that the bytes cannot satisfy (a short read, a length beyond the end of the file) fails the file
// with CFail -120 before anything is copied or allocated, so a claimed length never outgrows the file.
//
// The cursor knows which part of the file is being read (the readers say so as they go on), so that such a
// failure tells the person converting what was found: a file cut short, or a length inside a whole file
// that reaches past its end (FileDamage.h).
#include <cstdint>

#include "import/appleworks/file/FileDamage.h"

namespace appleworks {

class FileCursor {
public:
    FileCursor(const std::uint8_t* bytes, std::int32_t length) : data(bytes), size(length < 0 ? 0 : length) {}

    std::int32_t position() const { return at; }
    std::int32_t remaining() const { return size - at; }
    // The part of the file that the following reads belong to.
    void enter(FilePart part, std::int32_t zone = 0) { current = {part, zone}; }
    const FilePlace& place() const { return current; }

    // Moves to an absolute offset within the file (the end included).
    void seek(std::int64_t offset);
    // Moves forward by count bytes, or back by a negative count, staying within the file.
    void skip(std::int64_t count);
    std::uint8_t readU8();
    std::uint16_t readU16();
    std::uint32_t readU32();
    // The next count bytes, checked, and moves past them.
    const std::uint8_t* take(std::int64_t count);

    // The same moves by a length or an offset that the file gives at byte givenAt: one that reaches past
    // the end is told as such a value, not as a part of fixed size that does not fit.
    void seekGiven(std::int64_t offset, std::int32_t givenAt);
    void skipGiven(std::int64_t count, std::int32_t givenAt);
    const std::uint8_t* takeGiven(std::int64_t count, std::int32_t givenAt);
    // Fails as takeGiven does when count bytes do not remain, without moving.
    void requireGiven(std::int64_t count, std::int32_t givenAt) const;

private:
    // Fails the file unless offset lies within it: givenAt and claimed say what led there (givenAt -1: a
    // part of fixed size).
    void check(std::int64_t offset, std::int64_t givenAt, std::int64_t claimed) const;
    void moveTo(std::int64_t offset, std::int64_t givenAt, std::int64_t claimed);
    // The bytes at the position, after moving count bytes past them.
    const std::uint8_t* advance(std::int64_t count, std::int64_t givenAt);

    const std::uint8_t* data;
    std::int32_t size;
    std::int32_t at = 0;
    FilePlace current;
};

}  // namespace appleworks
