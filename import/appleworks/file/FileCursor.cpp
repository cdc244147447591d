/*
 * Reads big-endian values from bytes the cursor does not own. Seeks, skips and reads all end in
 * check, which compares a 64-bit target with the size before the position changes, so a failed
 * move leaves the cursor where it was. The calls ending in Given pass on the byte at which the
 * file states the length or offset; the others pass -1, which selects another message.
 */
#include "import/appleworks/file/FileCursor.h"

#include "import/appleworks/file/BlockTable.h"

namespace appleworks {

namespace {
constexpr std::int64_t kFixedSize = -1;
}  // namespace

void FileCursor::check(std::int64_t offset, std::int64_t givenAt, std::int64_t claimed) const {
    // The end itself is a legal offset: with size 10, offset 10 passes and 11 fails.
    if (offset < 0 || offset > size) raiseReadPastEnd(__LINE__, data, size, current, givenAt, claimed);
}

void FileCursor::moveTo(std::int64_t offset, std::int64_t givenAt, std::int64_t claimed) {
    check(offset, givenAt, claimed);
    // check has held offset to 0..size, so the narrowing loses nothing.
    at = static_cast<std::int32_t>(offset);
}

const std::uint8_t* FileCursor::advance(std::int64_t count, std::int64_t givenAt) {
    const std::uint8_t* start = data + at;
    // A negative count is no size: it fails like one past the end, never moving back.
    moveTo(count < 0 ? -1 : static_cast<std::int64_t>(at) + count, givenAt, count);
    return start;
}

void FileCursor::seek(std::int64_t offset) {
    moveTo(offset, kFixedSize, offset);
}

void FileCursor::skip(std::int64_t count) {
    moveTo(static_cast<std::int64_t>(at) + count, kFixedSize, count);
}

const std::uint8_t* FileCursor::take(std::int64_t count) {
    return advance(count, kFixedSize);
}

void FileCursor::seekGiven(std::int64_t offset, std::int32_t givenAt) {
    moveTo(offset, givenAt, offset);
}

void FileCursor::skipGiven(std::int64_t count, std::int32_t givenAt) {
    moveTo(static_cast<std::int64_t>(at) + count, givenAt, count);
}

const std::uint8_t* FileCursor::takeGiven(std::int64_t count, std::int32_t givenAt) {
    return advance(count, givenAt);
}

void FileCursor::requireGiven(std::int64_t count, std::int32_t givenAt) const {
    check(count < 0 ? -1 : static_cast<std::int64_t>(at) + count, givenAt, count);
}

std::uint8_t FileCursor::readU8() {
    return *take(1);
}

std::uint16_t FileCursor::readU16() {
    return loadBigEndian16(take(2));
}

std::uint32_t FileCursor::readU32() {
    return loadBigEndian32(take(4));
}

}  // namespace appleworks
