#include "package/xml/XmlStreamFeed.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// The stream is read this much at a time.
constexpr std::size_t kPieceBytes = 64 * 1024;

}  // namespace

XmlStreamFeed::XmlStreamFeed(PartByteStream& stream, XmlReadGuard& guard) : stream(stream), guard(guard) {}

// Reads the next piece and lets the guard look at it; the stream's end is a last, empty piece.
void XmlStreamFeed::pull() {
    if (aheadBegin > 0 && aheadBegin >= ahead.size() / 2) {
        ahead.erase(0, aheadBegin);
        aheadBegin = 0;
    }
    const std::size_t filled = ahead.size();
    ahead.resize(filled + kPieceBytes);
    const std::int32_t read = stream.read(ahead.data() + filled, static_cast<std::int32_t>(kPieceBytes));
    ahead.resize(filled + static_cast<std::size_t>(std::max(read, 0)));
    streamEnded = read <= 0;
    if (!guard.admitPiece(std::string_view(ahead).substr(filled), streamEnded)) refused = true;
}

std::string_view XmlStreamFeed::firstBytes(std::size_t count) {
    while (!refused && !streamEnded && ahead.size() < count) pull();
    return std::string_view(ahead).substr(0, std::min(count, ahead.size()));
}

// Reads on until the bytes taken are followed by one more (so that ended() tells the last slice as it is
// taken) and the guard has counted every construct they start.
std::int64_t XmlStreamFeed::take(char* into, std::size_t room) {
    for (;;) {
        if (refused) return -1;
        const std::size_t count = std::min(room, available());
        if (streamEnded || (available() > room && guard.countedThrough() >= takenBytes + count)) break;
        pull();
    }
    const std::size_t count = std::min(room, available());
    if (count > 0) std::memcpy(into, ahead.data() + aheadBegin, count);
    aheadBegin += count;
    takenBytes += count;
    return static_cast<std::int64_t>(count);
}
