/*
 * Escapes and unescapes bytes by character class. A table built at compile time gives each
 * printable ASCII byte its class bits, and the encoder tests them against the caller's mask, first
 * to measure the result and then to write it. Encoded text goes into one process-wide buffer that
 * is kept between calls, so a caller must copy a result it wants to keep. Decoding uses no shared
 * state and works in place.
 */
#include "foundation/encoding/UrlCodec.h"

#include <array>
#include <cstring>

#include "foundation/memory/Memory.h"
#include "foundation/text/NumberText.h"
#include "foundation/text/TextSearch.h"

namespace {

constexpr int kFirstClassed = 32;
constexpr int kClassedCount = 96;  // 32 to 127; 127 belongs to no class
constexpr std::int32_t kFirstBufferSize = 10240;

constexpr bool isLetterOrDigit(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Entry 0 stands for byte 32. A byte collects the bits of all its classes: 'A' gets 15, '/' gets 4
// + 8 = 12 and the blank 8 + 16 = 24.
constexpr std::array<std::uint8_t, kClassedCount> buildClassTable() {
    std::array<std::uint8_t, kClassedCount> table{};
    for (int byte = kFirstClassed; byte < 127; ++byte) {
        const char c = static_cast<char>(byte);
        const bool alnum = isLetterOrDigit(c);
        std::uint8_t bits = 0;
        if (alnum || isOneOf(c, "*-.@_")) bits |= 1 | 2;
        if (alnum || isOneOf(c, "*+-./@_")) bits |= 4;
        if (alnum || isOneOf(c, " !#+,-./:=@\\_|")) bits |= 8;
        if (isOneOf(c, " %\\|")) bits |= 16;
        table[static_cast<std::size_t>(byte - kFirstClassed)] = bits;
    }
    return table;
}

constexpr auto kClasses = buildClassTable();

// The encoder's shared output: grown on demand, kept for the next call.
char* encodedText = nullptr;
// Size of the block at encodedText, terminator included; the two must change together.
std::int32_t encodedCapacity = 0;

// Whether the bytes lie in the shared output (an earlier result, being encoded again).
bool isInsideEncoded(const char* bytes) {
    // Compared as integers, because ordering pointers into unrelated blocks is unspecified in C++.
    const auto address = reinterpret_cast<std::uintptr_t>(bytes);
    const auto start = reinterpret_cast<std::uintptr_t>(encodedText);
    return encodedText && address >= start && address < start + static_cast<std::uintptr_t>(encodedCapacity);
}

// Doubles from the current size, or from 10240 if that is larger: a first need of 25000 bytes
// gives 40960. The 64-bit arithmetic lets the doubling pass INT32_MAX before it is clamped.
std::int32_t grownCapacity(std::int64_t bytes) {
    std::int64_t capacity = encodedCapacity < kFirstBufferSize ? kFirstBufferSize : encodedCapacity;
    while (capacity < bytes) capacity *= 2;
    return capacity > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(capacity);
}

// The output can outgrow the input, so the two must not overlap, and out needs room for the
// closing 0. Under mask 1, "a b/" becomes "a+b%2F".
void writeEncoded(char* out, const std::uint8_t* input, std::int32_t count, std::int16_t mask) {
    for (std::int32_t i = 0; i < count; ++i) {
        const std::uint8_t byte = input[i];
        if (urlAccepts(byte, mask)) {
            *out++ = static_cast<char>(byte);
        } else if (byte == ' ') {
            *out++ = '+';
        } else {
            *out++ = '%';
            *out++ = kUpperHexDigits[byte >> 4];
            *out++ = kUpperHexDigits[byte & 0x0F];
        }
    }
    *out = '\0';
}

}  // namespace

bool urlAccepts(std::uint8_t byte, std::int16_t mask) {
    // Must come before the lookup, since the table has no entries for control bytes or for bytes
    // from 128 up.
    if (byte < kFirstClassed || byte >= kFirstClassed + kClassedCount) return false;
    return (kClasses[byte - kFirstClassed] & mask) != 0;
}

const char* urlEncode(const char* bytes, std::int32_t* length, std::int16_t mask) {
    if (!length || *length < 0 || (!bytes && *length > 0)) return nullptr;
    const auto* input = reinterpret_cast<const std::uint8_t*>(bytes);
    const std::int32_t count = *length;

    // Measuring first lets the buffer be sized once, and lets fully accepted input return without
    // touching the shared buffer.
    std::int64_t rejected = 0;
    std::int64_t escaped = 0;  // rejected bytes other than blanks, which take two more bytes each
    for (std::int32_t i = 0; i < count; ++i) {
        if (urlAccepts(input[i], mask)) continue;
        ++rejected;
        if (input[i] != ' ') ++escaped;
    }
    if (rejected == 0) return bytes;

    // For "a b/" under mask 1 this is 4 + 2 * 1 = 6, as the blank is replaced one for one.
    const std::int64_t encodedLength = count + 2 * escaped;
    if (encodedLength >= INT32_MAX) return nullptr;

    // Input taken from the shared output must stay readable while the new text is written, so it gets a
    // new block; otherwise the shared output grows when it must.
    const bool aliased = isInsideEncoded(bytes);
    if (aliased || encodedLength + 1 > encodedCapacity) {
        const std::int32_t capacity = grownCapacity(encodedLength + 1);
        void* block = aliased ? allocMemory(capacity) : resizeMemory(encodedText, capacity);
        if (!block) return nullptr;
        writeEncoded(static_cast<char*>(block), input, count, mask);
        // Freed only now, because writeEncoded was still reading its input from the old block.
        if (aliased) freeMemory(encodedText);
        encodedText = static_cast<char*>(block);
        encodedCapacity = capacity;
    } else {
        writeEncoded(encodedText, input, count, mask);
    }
    *length = static_cast<std::int32_t>(encodedLength);
    return encodedText;
}

const char* urlEncodeString(const char* text, std::int16_t mask) {
    if (!text) return nullptr;
    const std::size_t size = std::strlen(text);
    if (size >= INT32_MAX) return nullptr;
    auto length = static_cast<std::int32_t>(size);
    return urlEncode(text, &length, mask);
}

// The write position never passes the read position, as each byte written uses up at least one
// byte read. "a%2Fb%4" becomes "a/b@" with length 4: the lone 4 counts as 4 * 16 = 64.
std::int32_t urlDecode(char* text) {
    if (!text) return 0;
    const char* read = text;
    char* write = text;
    while (*read != '\0') {
        if (*read != '%') {
            *write++ = *read++;
            continue;
        }
        ++read;                   // the '%' itself
        if (*read == '\0') break;  // nothing follows it
        int value = hexDigitValue(*read++) * 16;
        // The check keeps a cut-off escape from reading past the terminator.
        if (*read != '\0') value += hexDigitValue(*read++);
        *write++ = static_cast<char>(value);
    }
    *write = '\0';
    const std::ptrdiff_t decoded = write - text;
    return decoded > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(decoded);
}
