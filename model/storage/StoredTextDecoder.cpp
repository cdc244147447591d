#include "model/storage/StoredTextDecoder.h"

#include <algorithm>
#include <cstring>

#include "foundation/encoding/UrlCodec.h"
#include "foundation/text/ByteWords.h"
#include "model/storage/StorageValues.h"

namespace {

// The characters of a %XX form after its '%'.
constexpr std::size_t kEscapeCharacters = 2;

// The part up to its first NUL, where the stored text ends for the decoding; ended tells whether it had one.
std::string_view beforeNul(std::string_view part, bool& ended) {
    const std::size_t nul = part.find('\0');
    if (nul == std::string_view::npos) return part;
    ended = true;
    return part.substr(0, nul);
}

}  // namespace

// It may where a character or %XX form begins that decodes to an ASCII byte: the %-decoding of the two
// sides joins to the whole one's, and an ASCII byte ends any UTF-8 sequence before it as the end of the
// text does (with one U+FFFD for a broken one) and starts no sequence of its own. A form begins at `at`
// for sure when no '%' stands in the two characters before it; a '%' among the last two characters is
// undecided until more text comes.
bool isStoredTextCut(std::string_view data, std::size_t at) {
    if (data[at - 1] == '%' || (at >= 2 && data[at - 2] == '%')) return false;
    const auto character = static_cast<unsigned char>(data[at]);
    if (character != '%') return character < 0x80;
    if (data.size() - at <= kEscapeCharacters) return false;
    const int value = hexDigitValue(data[at + 1]) * 16 + hexDigitValue(data[at + 2]);
    return (value & 0xFF) < 0x80;
}

void StoredTextRoom::add(std::string_view part) {
    if (ended) return;
    part = beforeNul(part, ended);
    std::size_t at = std::min(escapeCharactersDue, part.size());
    escapeCharactersDue -= at;
    while (at < part.size()) {
        const void* found = std::memchr(part.data() + at, '%', part.size() - at);
        const std::size_t percent =
            found != nullptr ? static_cast<std::size_t>(static_cast<const char*>(found) - part.data()) : part.size();
        forms += percent - at;
        if (found == nullptr) break;
        ++forms;
        const std::size_t following = std::min(kEscapeCharacters, part.size() - percent - 1);
        at = percent + 1 + following;
        escapeCharactersDue = kEscapeCharacters - following;
    }
}

std::size_t StoredTextRoom::units() const {
    return forms + bytewords::kWordBytes;
}

bool StoredTextRoom::holdsText() const {
    return forms > 0;
}

void StoredTextDecoder::add(std::string_view part) {
    if (ended) return;
    part = beforeNul(part, ended);
    if (!waiting.empty()) {
        const std::size_t scanned = waitingScanned;
        waiting.append(part);
        // Taken from the front only when something was decoded: a text with no place to cut grows
        // without being copied again.
        waiting.erase(0, decodeFrom(waiting, scanned));
    } else {
        // Plain ASCII, most story text, is decoded where it lies; what it stops before begins a character.
        std::size_t read = 0;
        written += decodeStoredAsciiStart(part, out + written, read);
        if (read == part.size()) return;
        const std::string_view rest = part.substr(read);
        waiting.assign(rest.substr(decodeFrom(rest, 1)));
    }
    waitingScanned = waiting.size() > kEscapeCharacters ? waiting.size() - kEscapeCharacters : 1;
}

std::size_t StoredTextDecoder::finish() {
    if (!waiting.empty()) decodePiece(waiting);
    waiting.clear();
    return written;
}

// Decodes data (which begins where a character begins) up to its last cut, in pieces of about
// kPieceBytes; answers where the rest, which waits, begins. Places before scanFrom are known not to be cuts.
std::size_t StoredTextDecoder::decodeFrom(std::string_view data, std::size_t scanFrom) {
    std::size_t last = 0;
    for (std::size_t at = data.size(); at > std::max<std::size_t>(scanFrom, 1);) {
        --at;
        if (isStoredTextCut(data, at)) {
            last = at;
            break;
        }
    }
    std::size_t start = 0;
    while (last - start > kPieceBytes) {
        std::size_t cut = start + kPieceBytes;
        while (cut < last && !isStoredTextCut(data, cut)) ++cut;
        decodePiece(data.substr(start, cut - start));
        start = cut;
    }
    if (last > start) {
        decodePiece(data.substr(start, last - start));
        start = last;
    }
    return start;
}

void StoredTextDecoder::decodePiece(std::string_view piece) {
    written += decodeStoredUnits(piece, out + written);
}
