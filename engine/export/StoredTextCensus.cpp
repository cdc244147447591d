// A story's stored text counted where it lies, without decoding it to UTF-16 first (CharacterCensus.h).
//
// The text is read as a row of pieces, each of which decodes on its own to what it decodes to within
// the whole text:
// - a plain byte (printable ASCII but '%'): the character itself, looked at eight bytes a word;
// - a control byte, a %XX form of an ASCII byte, and the %XX forms of a well-formed UTF-8 sequence of two
//   or three bytes for a character of the basic plane but a surrogate: that one character, read here;
// - anything else (a raw byte beyond ASCII, a form in lower-case digits, a broken or four-byte sequence,
//   the forms of a surrogate): a stretch up to the next place where the stored text may be cut
//   (isStoredTextCut), decoded by the storage's own decoder (decodeStoredUnits).
// A character read here ends where the UTF-8 decoder would end it, and begins none of its own after it,
// so the stretch after it decodes alone as it does within the whole text. A piece that runs from one part
// into the next is a stretch: it waits for the next part's bytes up to the cut.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/export/CharacterCensus.h"
#include "foundation/SourceUnits.h"
#include "foundation/StopPollCounter.h"
#include "foundation/text/ByteWords.h"
#include "model/storage/StorageValues.h"
#include "model/storage/StoredTextDecoder.h"

namespace {

constexpr std::size_t kFormBytes = 3;  // '%' and two digits

// The bytes a word holds that are not plain: '%', the control codes and NUL, and those beyond ASCII. A
// byte below 0x20 takes the high bit when 0x20 is taken from it, one from 0x80 has it already: one
// subtraction flags both (a borrow can flag a byte wrongly only above a rightly flagged one).
std::uint64_t notPlain(std::uint64_t word) {
    return (((word - bytewords::kOnes * 0x20) | word) & bytewords::kHighBits) | bytewords::equal(word, '%');
}

bool isPlain(unsigned char byte) {
    return byte >= 0x20 && byte < 0x80 && byte != '%';
}

// The value of an upper-case hexadecimal digit, as the storage writes them; -1 for any other byte.
int upperHexValue(char digit) {
    if (digit >= '0' && digit <= '9') return digit - '0';
    if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
    return -1;
}

// The byte the %XX form at data[at] stands for; -1 when no such form (upper-case digits) lies there whole.
int formValue(std::string_view data, std::size_t at) {
    if (at > data.size() || data.size() - at < kFormBytes || data[at] != '%') return -1;
    const int high = upperHexValue(data[at + 1]);
    const int low = upperHexValue(data[at + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

class StoredTextScan {
public:
    explicit StoredTextScan(CharacterCensus& census) : census(census) {}

    void add(std::string_view part) {
        stopPolls.stepBy(static_cast<std::uint32_t>(std::min<std::size_t>(part.size(), UINT32_MAX)), __LINE__,
                         unit::kExportEngine);
        while (!waiting.empty() && !part.empty()) part = part.substr(extendWaiting(part));
        if (!part.empty()) scan(part);
    }

    // The text ends: what waits is decoded whole, as the storage decodes the end of a text.
    void finish() {
        if (!waiting.empty()) decodeStretch(waiting);
        waiting.clear();
    }

private:
    // Reads data (which begins where a character begins) piece by piece; a stretch without its cut in
    // data waits for the next part.
    void scan(std::string_view data) {
        std::size_t at = 0;
        while (at < data.size()) {
            at = passPlain(data, at);
            if (at == data.size()) return;
            const std::size_t character = readCharacter(data, at);
            if (character > 0) {
                at += character;
                continue;
            }
            const std::size_t cut = nextCut(data, at);
            if (cut == 0) {
                waiting.assign(data.substr(at));
                return;
            }
            decodeStretch(data.substr(at, cut - at));
            at = cut;
        }
    }

    // Passes the plain bytes from at, counting them when the census counts plain ASCII; answers where
    // the first other byte lies.
    std::size_t passPlain(std::string_view data, std::size_t at) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
        const std::size_t start = at;
        if constexpr (bytewords::wordsReadable) {
            while (data.size() - at >= bytewords::kWordBytes) {
                const std::uint64_t flags = notPlain(bytewords::load(bytes + at));
                if (flags != 0) {
                    at += bytewords::firstFlagged(flags);
                    break;
                }
                at += bytewords::kWordBytes;
            }
        }
        while (at < data.size() && isPlain(bytes[at])) ++at;
        if (census.countsPlainAscii()) census.countBytes(bytes + start, at - start);
        return at;
    }

    // Counts the one character that begins at data[at] when it is read here; answers its stored bytes,
    // 0 when it is left to the decoder.
    std::size_t readCharacter(std::string_view data, std::size_t at) {
        const auto byte = static_cast<unsigned char>(data[at]);
        if (byte != '%') {
            if (byte == 0 || byte >= 0x80) return 0;
            census.countUnit(byte);  // a control code stored as itself
            return 1;
        }
        const int lead = formValue(data, at);
        if (lead < 0) return 0;
        if (lead < 0x80) {
            census.countUnit(static_cast<char16_t>(lead));
            return kFormBytes;
        }
        std::size_t continuations = 0;
        char32_t value = 0;
        char32_t smallest = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            continuations = 1;
            value = static_cast<char32_t>(lead & 0x1F);
            smallest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            continuations = 2;
            value = static_cast<char32_t>(lead & 0x0F);
            smallest = 0x800;
        } else {
            return 0;
        }
        for (std::size_t index = 1; index <= continuations; ++index) {
            const int next = formValue(data, at + index * kFormBytes);
            if (next < 0 || (next & 0xC0) != 0x80) return 0;
            value = (value << 6) | static_cast<char32_t>(next & 0x3F);
        }
        // An overlong form is broken; a surrogate may be half of a pair with the next one.
        if (value < smallest || (value >= 0xD800 && value <= 0xDFFF)) return 0;
        census.countUnit(static_cast<char16_t>(value));
        return (continuations + 1) * kFormBytes;
    }

    // The first place after data[at] where the stored text may be cut; 0 when data holds none.
    static std::size_t nextCut(std::string_view data, std::size_t at) {
        const std::string_view stretch = data.substr(at);
        for (std::size_t cut = 1; cut < stretch.size(); ++cut) {
            if (isStoredTextCut(stretch, cut)) return at + cut;
        }
        return 0;
    }

    // Takes bytes of the part after those waiting until a cut shows; the stretch before it is decoded and
    // what follows it read on. Answers the bytes of the part taken.
    std::size_t extendWaiting(std::string_view part) {
        std::size_t taken = 0;
        while (taken < part.size()) {
            // A place among the last two bytes that waited was undecided ('%' near the end): looked at again.
            const std::size_t from = std::max<std::size_t>(waiting.size() > 2 ? waiting.size() - 2 : 1, 1);
            const std::size_t more = std::min(part.size() - taken, std::max<std::size_t>(waiting.size(), 16));
            waiting.append(part.substr(taken, more));
            taken += more;
            for (std::size_t cut = from; cut < waiting.size(); ++cut) {
                if (!isStoredTextCut(waiting, cut)) continue;
                const std::string joined = std::move(waiting);
                waiting.clear();
                decodeStretch(std::string_view(joined).substr(0, cut));
                scan(std::string_view(joined).substr(cut));
                return taken;
            }
        }
        return taken;
    }

    void decodeStretch(std::string_view stretch) {
        // The decoder writes up to a unit for each stored byte, and may write a word's units past them.
        const std::size_t room = stretch.size() + bytewords::kWordBytes;
        if (decoded.size() < room) decoded.resize(room);
        const std::size_t units = decodeStoredUnits(stretch, decoded.data());
        census.addUnits(std::u16string_view(decoded.data(), units));
    }

    CharacterCensus& census;
    std::string waiting;  // a stretch whose cut is in parts still to come; it begins where a character begins
    std::vector<char16_t> decoded;
    StopPollCounter stopPolls{1 << 20};
};

}  // namespace

bool CharacterCensus::addStoredText(const std::vector<std::string_view>& parts) {
    const bool holdsNul = std::any_of(parts.begin(), parts.end(), [](std::string_view part) {
        return std::memchr(part.data(), '\0', part.size()) != nullptr;
    });
    if (holdsNul) return false;
    StoredTextScan scan(*this);
    for (const std::string_view part : parts) scan.add(part);
    scan.finish();
    return true;
}
