#pragma once
// What was found wrong in a damaged AppleWorks file, told in words the person converting it can act on.
// The failure stays CFail -120 (unit "BL_AppleWorks(imp)"); its reason says which of three things was
// found, and in which part of the file:
//
//   cut short          the file ends before what it holds is read, and the end marker that closes every
//                      file is not at its end: a copy that was interrupted (fetch it again);
//   length past end    a length or offset inside a file that is whole to its end marker reaches past its
//                      end: the file was damaged inside (a backup may still hold it whole);
//   not there          a structure the file must hold is missing or too short: a record shorter than its
//                      kind, the end marker not where the last section ends.
//
// A whole AppleWorks file always ends with its end marker, so the file's last bytes tell a cut from damage
// inside.
#include <cstdint>

class CFail;

namespace appleworks {

// The parts of the file in reading order, named in the reasons.
enum class FilePart : std::uint8_t {
    header,
    documentRecord,
    documentSettings,  // the document-wide blocks, the globals, the colours and the document header
    zone,
    closingSections,  // the per-zone extras and the tagged sections after the zones
    endMarker,
};

struct FilePlace {
    FilePart part = FilePart::header;
    std::int32_t zone = 0;  // the 1-based zone number, for FilePart::zone
};

// Whether the file's last 16 bytes are the end marker (the last word is not compared: AppleWorks 6 writes
// other values there).
bool endsWithEndMarker(const std::uint8_t* bytes, std::int32_t size);

// The file (size bytes) cannot satisfy a read in the part being read. lengthAt is the byte at which the
// file gives the length or offset that reached past its end (claimed: its value), or -1 when the part
// itself, of a fixed size, runs past the end. line is the source line of the read.
[[noreturn]] void raiseReadPastEnd(std::int32_t line, const std::uint8_t* bytes, std::int32_t size,
                                   const FilePlace& place, std::int64_t lengthAt, std::int64_t claimed);

// The end marker is not where the sections end (position): the file is cut short there, or damaged.
[[noreturn]] void raiseMissingEndMarker(std::int32_t line, const std::uint8_t* bytes, std::int32_t size,
                                        std::int32_t position);

// The file ended before the size it had when it was opened: something changed it meanwhile.
[[noreturn]] void raiseShrunkWhileRead(std::int32_t line);

// A failure raised while the file was read, with what was found: one that already says why passes on as
// it is; a bare -120 (a record too short for its kind, a reference to a block that is not there, a tag that
// does not belong) gets the reason that a record near position, in the part being read, is not whole.
// Other failures (lack of memory, the file layer's codes) pass on unchanged.
[[noreturn]] void raiseWithDamage(const CFail& failure, const FilePlace& place, std::int32_t position);

// A bare -120 raised after the file was read, while its stories are walked: the text or its formats name
// data that the file does not hold. Other failures pass on unchanged.
[[noreturn]] void raiseWithDamagedContent(const CFail& failure);

}  // namespace appleworks
