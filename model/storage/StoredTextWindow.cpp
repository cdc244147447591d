#include "model/storage/StoredTextWindow.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <utility>

#include "foundation/CFail.h"
#include "foundation/FailureCode.h"
#include "foundation/SourceUnits.h"
#include "foundation/memory/Memory.h"
#include "foundation/text/ByteWords.h"
#include "model/storage/CStream.h"
#include "model/storage/ElementImage.h"
#include "model/storage/StorageValues.h"
#include "model/storage/StoredTextDecoder.h"

namespace {

// The stored bytes decoded at a time (about as many units): small enough that the copies the decoding
// of text beyond ASCII makes stay small, large enough that a call costs nothing beside its work.
constexpr std::size_t kStoredBytesPerDecoding = 64 * 1024;

// The units past its answer that the decoding may write over while it decodes eight bytes at a time.
constexpr std::size_t kDecodingSlackUnits = bytewords::kWordBytes;

// The last place in data after `from` (at least 1) where the stored text may be cut; 0 when none.
std::size_t lastStoredTextCut(std::string_view data, std::size_t from) {
    for (std::size_t at = data.size(); at > std::max<std::size_t>(from, 1);) {
        --at;
        if (isStoredTextCut(data, at)) return at;
    }
    return 0;
}

}  // namespace

StoredTextWindow::StoredTextWindow(std::int32_t windowUnits) : windowUnits(std::max(windowUnits, 1)) {}

StoredTextWindow::~StoredTextWindow() {
    freeMemory(buffer);
}

void StoredTextWindow::open(const xmlNode* textElement) {
    raisingOutOfMemory(__LINE__, unit::kStorage, [&] {
        parts.clear();
        for (const xmlNode* part = nextTextPart(textElement, nullptr); part != nullptr; part = nextTextPart(textElement, part))
            parts.emplace_back(reinterpret_cast<const char*>(part->content));
    });
    openParts();
}

void StoredTextWindow::open(const CStream& textElement) {
    const ImageElement* image = textElement.getImage();
    if (image == nullptr) {
        open(textElement.getNode());
        return;
    }
    raisingOutOfMemory(__LINE__, unit::kStorage, [&] {
        parts.clear();
        forEachImageText(*image, [&](std::string_view part) { parts.push_back(part); });
    });
    openParts();
}

void StoredTextWindow::openParts() {
    totalUnits = 0;
    lastCount = 0;
    raisingOutOfMemory(__LINE__, unit::kStorage, [&] { countUnits(); });
}

// One pass over the whole text that keeps the first window's units and only counts the rest, in the
// buffer's room after them.
void StoredTextWindow::countUnits() {
    firstWindowUnits = 0;
    afterFirstWindow = ReadPoint();
    restartDecoding(0);
    std::int64_t counted = 0;
    bool windowFull = false;
    for (;;) {
        if (!windowFull && heldUnits >= windowUnits) {
            windowFull = true;
            dropDecodedPending();
            afterFirstWindow = reading;
            firstWindowUnits = heldUnits;
        }
        const auto decodedAt = static_cast<std::size_t>(heldUnits);
        const std::int64_t decoded = decodeNext(!windowFull);
        if (decoded < 0) break;
        noteLastUnits(buffer + decodedAt, static_cast<std::size_t>(decoded));
        counted += decoded;
        // Positions are 32-bit.
        if (counted > INT32_MAX) throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    totalUnits = static_cast<std::int32_t>(counted);
    if (windowFull) {
        reading = afterFirstWindow;
        pendingDecoded = 0;
    }
}

void StoredTextWindow::restartDecoding(std::int32_t position) {
    if (firstWindowUnits > 0 && position >= firstWindowUnits) {
        reading = afterFirstWindow;
        windowStart = firstWindowUnits;
    } else {
        reading = ReadPoint();
        reading.partText = textOfPart(reading.part);
        windowStart = 0;
    }
    heldUnits = 0;
    pendingDecoded = 0;
}

std::u16string_view StoredTextWindow::decodedUnits(std::int32_t position, std::int32_t count) {
    if (position < 0 || count <= 0 || position >= totalUnits) return {};
    std::int32_t end = position + std::min(count, totalUnits - position);
    raisingOutOfMemory(__LINE__, unit::kStorage, [&] {
        if (position < windowStart) restartDecoding(position);
        while (windowStart + heldUnits < end) {
            // Units behind the stretch asked for go once the window is full, and at once when the whole
            // window lies behind it.
            if (heldUnits >= windowUnits || position >= windowStart + heldUnits) dropUnitsBefore(position);
            if (decodeNext(true) < 0) break;
        }
    });
    // Only a text changed since it was counted ends early.
    end = std::min(end, windowStart + heldUnits);
    if (position >= end) return {};
    return {buffer + (position - windowStart), static_cast<std::size_t>(end - position)};
}

std::int64_t StoredTextWindow::decodeNext(bool keep) {
    const std::string_view stored = nextStoredBytes();
    if (stored.empty()) return -1;
    reserveUnits(static_cast<std::size_t>(heldUnits) + stored.size() + kDecodingSlackUnits);
    const std::size_t decoded = decodeStoredUnits(stored, buffer + heldUnits);
    if (keep) heldUnits += static_cast<std::int32_t>(decoded);
    stopPolls.stepBy(static_cast<std::uint32_t>(std::min<std::size_t>(stored.size(), UINT32_MAX)), __LINE__,
                     unit::kStorage);
    return static_cast<std::int64_t>(decoded);
}

// The next stored bytes to decode: they begin where a character begins and end where the text may be cut,
// or at its end; empty at the end. A long part is decoded where it lies; the ends of parts, where a
// character may go on in the next part, are gathered into pending first.
std::string_view StoredTextWindow::nextStoredBytes() {
    dropDecodedPending();
    if (reading.pending.empty()) {
        const std::string_view within = bytesWithinPart();
        if (!within.empty()) return within;
    }
    return bytesGathered();
}

std::string_view StoredTextWindow::bytesWithinPart() {
    const std::string_view rest = reading.partText.substr(std::min(reading.offset, reading.partText.size()));
    if (rest.size() <= kStoredBytesPerDecoding) return {};
    std::size_t cut = lastStoredTextCut(rest.substr(0, kStoredBytesPerDecoding + 1), 1);
    // No place to cut in the first bytes (a long stretch beyond ASCII): the first one after them.
    for (std::size_t at = kStoredBytesPerDecoding + 1; cut == 0 && at < rest.size(); ++at) {
        if (isStoredTextCut(rest, at)) cut = at;
    }
    if (cut == 0) return {};
    reading.offset += cut;
    return rest.substr(0, cut);
}

std::string_view StoredTextWindow::bytesGathered() {
    gatherStoredBytes(kStoredBytesPerDecoding);
    std::size_t searchedFrom = 1;
    for (;;) {
        std::string& pending = reading.pending;
        if (reading.part >= parts.size()) {
            // The text ends in pending: all of it is decoded.
            pendingDecoded = pending.size();
            return pending;
        }
        // The bytes that a place where '%' stood undecided ends are looked at again.
        const std::size_t cut = lastStoredTextCut(pending, searchedFrom);
        if (cut > 0) {
            const std::size_t waiting = pending.size() - cut;
            if (waiting <= reading.takenFromPart) {
                // The waiting bytes lie in the part read next: they are read from there, where a long
                // part is decoded without a copy.
                reading.offset -= waiting;
                reading.takenFromPart -= waiting;
                pending.resize(cut);
            }
            pendingDecoded = cut;
            return std::string_view(pending).substr(0, cut);
        }
        searchedFrom = pending.size() > 2 ? pending.size() - 2 : 1;
        gatherStoredBytes(pending.size() + kStoredBytesPerDecoding);
    }
}

// Takes bytes from the parts into pending until it holds atLeast of them or the text ends.
void StoredTextWindow::gatherStoredBytes(std::size_t atLeast) {
    while (reading.part < parts.size() && reading.pending.size() < atLeast) {
        const std::string_view rest = reading.partText.substr(std::min(reading.offset, reading.partText.size()));
        const std::size_t take = std::min(rest.size(), atLeast - reading.pending.size());
        reading.pending.append(rest.data(), take);
        reading.offset += take;
        reading.takenFromPart += take;
        if (reading.offset >= reading.partText.size()) moveToNextPart();
    }
}

void StoredTextWindow::moveToNextPart() {
    ++reading.part;
    reading.partText = textOfPart(reading.part);
    reading.offset = 0;
    reading.takenFromPart = 0;
}

void StoredTextWindow::dropDecodedPending() {
    if (pendingDecoded == 0) return;
    std::string& pending = reading.pending;
    pending.erase(0, pendingDecoded);
    reading.takenFromPart = std::min(reading.takenFromPart, pending.size());
    pendingDecoded = 0;
}

void StoredTextWindow::dropUnitsBefore(std::int32_t position) {
    const std::int32_t dropped = std::min(position - windowStart, heldUnits);
    if (dropped <= 0) return;
    heldUnits -= dropped;
    windowStart += dropped;
    if (heldUnits > 0) {
        std::memmove(buffer, buffer + dropped, static_cast<std::size_t>(heldUnits) * sizeof(char16_t));
    }
}

void StoredTextWindow::reserveUnits(std::size_t count) {
    if (count <= bufferUnits) return;
    // Doubled up to the room of a full window and a decoding after it, so that a short text takes little
    // and a long one makes its room a few times only.
    const std::size_t fullWindow = static_cast<std::size_t>(windowUnits) + kStoredBytesPerDecoding + kDecodingSlackUnits;
    const std::size_t wanted = std::max(count, std::min(bufferUnits * 2, fullWindow));
    if (wanted > static_cast<std::size_t>(INT32_MAX) / sizeof(char16_t)) {
        throwFail(result::kOutOfMemory, __LINE__, unit::kStorage);
    }
    void* grown = resizeMemory(buffer, static_cast<std::int32_t>(wanted * sizeof(char16_t)));
    throwIfNull(grown, __LINE__, unit::kStorage);
    buffer = static_cast<char16_t*>(grown);
    bufferUnits = wanted;
}

void StoredTextWindow::noteLastUnits(const char16_t* decoded, std::size_t count) {
    for (std::size_t i = count > 2 ? count - 2 : 0; i < count; ++i) {
        lastTwo[0] = lastTwo[1];
        lastTwo[1] = decoded[i];
        lastCount = std::min(lastCount + 1, 2);
    }
}
