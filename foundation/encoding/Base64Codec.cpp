/*
 * Turns bytes into base64 lines and back, each public call running a non-owning reader through a
 * stream loop into a writer that owns its block. The loops gather groups of three bytes or four
 * digits, and the group functions do the bit packing. Each call reserves its output first, so the
 * writer need not grow midway. Results are handed over only after the loop ends, length before
 * block, because releaseData resets the writer's length to 0.
 */
#include "foundation/encoding/Base64Codec.h"

#include "foundation/encoding/ByteBuffer.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::int32_t kLineLength = 80;
constexpr std::int8_t kNotInAlphabet = -1;

// Inverse of kAlphabet, built at compile time. It covers all 256 byte values, so a raw input byte
// can index it without a range check.
constexpr auto kDigitValues = [] {
    struct Table {
        std::int8_t value[256];
    } table{};
    for (auto& v : table.value) v = kNotInAlphabet;
    for (int i = 0; i < 64; ++i) table.value[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}();

void putText(ByteBuffer& writer, const char* text) {
    for (; *text; ++text) writer.putByte(static_cast<std::uint8_t>(*text));
}

// Three bytes (fewer at the end) become four characters, '=' standing for the missing bytes.
void encodeGroup(ByteBuffer& writer, const std::uint8_t* bytes, int count) {
    // Missing bytes count as zero bits. The two bytes 4D 61 make 0x4D6100, whose 6-bit digits 19,
    // 22 and 4 give TWE, then one '='.
    const std::uint32_t bits = static_cast<std::uint32_t>(bytes[0]) << 16 |
                               static_cast<std::uint32_t>(count > 1 ? bytes[1] : 0) << 8 |
                               static_cast<std::uint32_t>(count > 2 ? bytes[2] : 0);
    writer.putByte(static_cast<std::uint8_t>(kAlphabet[bits >> 18 & 0x3F]));
    writer.putByte(static_cast<std::uint8_t>(kAlphabet[bits >> 12 & 0x3F]));
    writer.putByte(static_cast<std::uint8_t>(count > 1 ? kAlphabet[bits >> 6 & 0x3F] : '='));
    writer.putByte(static_cast<std::uint8_t>(count > 2 ? kAlphabet[bits & 0x3F] : '='));
}

void encodeStream(ByteBuffer& reader, ByteBuffer& writer, std::int32_t lineLength) {
    // Never 0, which the counter would not match: a length under 4 still gets one group a line.
    const std::int32_t groupsPerLine = lineLength / 4 > 0 ? lineLength / 4 : 1;
    std::int32_t groupsInLine = 0;
    while (!reader.atEnd()) {
        std::uint8_t bytes[3];
        int count = 0;
        while (count < 3 && !reader.atEnd()) bytes[count++] = reader.getByte();
        encodeGroup(writer, bytes, count);
        // One test covers both a full line and the end, so a last line of exactly 20 groups gets
        // one CR LF, not two.
        if (++groupsInLine == groupsPerLine || reader.atEnd()) {
            putText(writer, "\r\n");
            groupsInLine = 0;
        }
    }
}

// n characters of the alphabet give n - 1 bytes (n from 2 to 4).
void decodeGroup(ByteBuffer& writer, const std::uint8_t* digits, int count) {
    // A single digit holds 6 bits, too few for a byte; a count of 0 comes here when the text ended
    // on a whole group.
    if (count < 2) return;
    const std::uint32_t bits = static_cast<std::uint32_t>(digits[0]) << 18 | static_cast<std::uint32_t>(digits[1]) << 12 |
                               static_cast<std::uint32_t>(count > 2 ? digits[2] : 0) << 6 |
                               static_cast<std::uint32_t>(count > 3 ? digits[3] : 0);
    writer.putByte(static_cast<std::uint8_t>(bits >> 16));
    if (count > 2) writer.putByte(static_cast<std::uint8_t>(bits >> 8));
    if (count > 3) writer.putByte(static_cast<std::uint8_t>(bits));
}

void decodeStream(ByteBuffer& reader, ByteBuffer& writer) {
    std::uint8_t digits[4];
    int count = 0;
    while (!reader.atEnd()) {
        const std::int8_t value = kDigitValues.value[reader.getByte()];
        if (value == kNotInAlphabet) continue;
        digits[count++] = static_cast<std::uint8_t>(value);
        if (count == 4) {
            decodeGroup(writer, digits, count);
            count = 0;
        }
    }
    decodeGroup(writer, digits, count);
}

std::int32_t usableLength(const void* bytes, std::int32_t length) {
    return bytes && length > 0 ? length : 0;
}

}  // namespace

void base64Encode(const void* bytes, std::int32_t length, char** outText, std::int32_t* outLength) {
    if (!outText || !outLength) return;
    ByteBuffer reader(static_cast<const std::uint8_t*>(bytes), usableLength(bytes, length));
    ByteBuffer writer;
    // Four characters a group of three bytes, and a line end a line of groups.
    const std::int64_t groups = (static_cast<std::int64_t>(reader.capacity) + 2) / 3;
    const std::int64_t groupsPerLine = kLineLength / 4;
    // 61 bytes make 21 groups, 84 characters on two lines, so 88 bytes with the line ends. The
    // 64-bit arithmetic lets reserve see a size past 2 GB and refuse it, where a 32-bit sum could
    // overflow.
    writer.reserve(groups * 4 + (groups + groupsPerLine - 1) / groupsPerLine * 2);
    encodeStream(reader, writer, kLineLength);
    *outLength = writer.length;
    *outText = reinterpret_cast<char*>(writer.releaseData());
}

void base64Decode(const char* text, std::int32_t length, std::uint8_t** outBytes, std::int32_t* outLength) {
    if (!outBytes || !outLength) return;
    ByteBuffer reader(reinterpret_cast<const std::uint8_t*>(text), usableLength(text, length));
    ByteBuffer writer;
    // At most three bytes for four characters, and two for a last group of three.
    writer.reserve(static_cast<std::int64_t>(reader.capacity) / 4 * 3 + 2);
    decodeStream(reader, writer);
    *outLength = writer.length;
    *outBytes = writer.releaseData();
}
