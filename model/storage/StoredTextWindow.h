#pragma once
// A stored element's text read as UTF-16 a window at a time, for a reader that walks it from start to end:
// the export plays a story's text this way instead of loading it whole beside the storage that holds it
// already (a sheet of 300 cells of 1 MB each held its 300 MB of text twice while it was written).
//
// Opening counts the units in one decoding pass that keeps only the first window of them, so the length
// and the last units are known before anything is asked. A request then names a stretch of units by its
// position; the stretch comes back whole and in one piece, decoded from the stored text parts (the text
// nodes, CStream.h's nextTextPart, or the pieces of an image's text) as far as it reaches. Units behind
// the stretch asked for are dropped when room is needed, so the window stays about kWindowUnits long, or
// the length of the longest stretch asked for when that is more.
//
//     StoredTextWindow text;
//     text.open(element);                                  // counts: text.length()
//     for (std::int32_t at = 0; at < text.length(); at += step)
//         std::u16string_view units = text.units(at, step);
//
// The units are those CStream's readValues gives for the element, every one of them, whatever the stored
// text holds: the decoding is cut only where the stored text may be cut without changing a unit
// (isStoredTextCut), so a surrogate pair or a broken UTF-8 sequence is decoded as the whole text decodes
// it. Asking for a position behind the window is allowed but slow: the decoding starts over from the
// start of the text. Stop is asked once every megabyte of stored text decoded (CFail -9999); a lack of
// memory raises CFail 12, both in the storage's unit. The element and its document must outlive the window
// and stay as they are while it is read.
#include <libxml/tree.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/StopPollCounter.h"

class CStream;

class StoredTextWindow {
public:
    // The units a window holds at least before it drops units behind the stretch asked for.
    static constexpr std::int32_t kWindowUnits = 1 << 20;

    explicit StoredTextWindow(std::int32_t windowUnits = kWindowUnits);
    ~StoredTextWindow();
    StoredTextWindow(const StoredTextWindow&) = delete;
    StoredTextWindow& operator=(const StoredTextWindow&) = delete;

    // Starts reading the element's text (null: a text without units) and counts its units. A text longer
    // than a 32-bit position reaches raises CFail 12.
    void open(const xmlNode* element);
    // The same for the element a stream stands for, an image's (ElementImage.h) as well as the library's.
    void open(const CStream& element);

    std::int32_t length() const { return totalUnits; }
    // The text's last units, at most two (fewer in a shorter text).
    std::u16string_view lastUnits() const {
        return {lastTwo + (2 - lastCount), static_cast<std::size_t>(lastCount)};
    }
    // The units [position, position + count), cut at the end of the text (empty outside it), in one
    // piece; valid until the next request or open. A stretch the window holds already is answered here:
    // the export asks for a few units at a time, tens of thousands of times a document.
    std::u16string_view units(std::int32_t position, std::int32_t count) {
        if (count > 0 && position >= windowStart && position < totalUnits) {
            const std::int32_t end = position + std::min(count, totalUnits - position);
            if (end <= windowStart + heldUnits)
                return {buffer + (position - windowStart), static_cast<std::size_t>(end - position)};
        }
        return decodedUnits(position, count);
    }

private:
    // units for a stretch that needs decoding first (or lies outside the text).
    std::u16string_view decodedUnits(std::int32_t position, std::int32_t count);
    // Where the decoding stands in the stored text: the part read next with the bytes of it taken already,
    // and the bytes taken but not decoded yet (pending), which begin where a character begins. The last
    // takenFromPart bytes of pending came from the part read next.
    struct ReadPoint {
        std::size_t part = 0;  // in parts; parts.size() past the last
        std::string_view partText;
        std::size_t offset = 0;
        std::string pending;
        std::size_t takenFromPart = 0;
    };

    // Counts the units of the parts gathered.
    void openParts();
    void countUnits();
    std::string_view textOfPart(std::size_t part) const { return part < parts.size() ? parts[part] : std::string_view(); }
    // Sets the decoding back to the start of the text, or to the end of the first window when the
    // position lies beyond it.
    void restartDecoding(std::int32_t position);
    // Decodes the next stored bytes into the buffer after the units held, which grow by them when kept;
    // answers the units decoded, -1 at the end of the text.
    std::int64_t decodeNext(bool keep);
    std::string_view nextStoredBytes();
    std::string_view bytesWithinPart();
    std::string_view bytesGathered();
    void gatherStoredBytes(std::size_t atLeast);
    void moveToNextPart();
    void dropDecodedPending();
    void dropUnitsBefore(std::int32_t position);
    void reserveUnits(std::size_t count);
    void noteLastUnits(const char16_t* decoded, std::size_t count);

    // The stored text's parts in order: the element's text nodes (CStream.h's nextTextPart), or an
    // image's pieces of text.
    std::vector<std::string_view> parts;
    std::int32_t windowUnits;
    std::int32_t totalUnits = 0;
    char16_t lastTwo[2] = {};
    std::int32_t lastCount = 0;

    ReadPoint reading;
    // Where the decoding stood after the units the opening kept: a restart beyond them goes on from there.
    ReadPoint afterFirstWindow;
    std::int32_t firstWindowUnits = 0;
    // The bytes at the front of pending that the last decoding took; dropped before the next one.
    std::size_t pendingDecoded = 0;

    char16_t* buffer = nullptr;  // the window's units, in a block of the memory layer
    std::size_t bufferUnits = 0;
    std::int32_t windowStart = 0;  // the position of buffer[0]
    std::int32_t heldUnits = 0;    // the units the buffer holds from windowStart
    StopPollCounter stopPolls{1 << 20};
};
