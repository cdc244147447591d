/*
 * Formats a small set of printf conversions into a caller's buffer. formatPlainVa walks the format
 * once, taking literal stretches and conversions in turn, and writes through BoundedText, which
 * records a piece that did not fit. That record ends the loop, and the answer is then -1, as for a
 * form it does not know. After -1 the buffer may hold a partial text without a closing zero, so
 * its content must not be used.
 */
#include "foundation/text/PlainFormat.h"

#include <charconv>
#include <cstring>

namespace {

// Appends to a bounded buffer, remembering whether everything fitted (one byte stays for the zero).
class BoundedText {
public:
    // The room must be at least 1, or end would fall before the buffer; formatPlainVa checks this
    // first.
    BoundedText(char* text, std::size_t room) : at(text), end(text + room - 1) {}

    void put(char c) {
        if (at == end) {
            fits = false;
            return;
        }
        *at++ = c;
    }
    // All or nothing: a piece that is too long writes no byte of it.
    void put(const char* text, std::size_t length) {
        if (static_cast<std::size_t>(end - at) < length) {
            fits = false;
            return;
        }
        std::memcpy(at, text, length);
        at += length;
    }
    template <typename Number>
    void putNumber(Number value, int base = 10) {
        // to_chars writes no zero and reports an error when the digits do not fit.
        const std::to_chars_result result = std::to_chars(at, end, value, base);
        if (result.ec != std::errc()) {
            fits = false;
            return;
        }
        at = result.ptr;
    }
    bool fitted() const { return fits; }
    char* position() const { return at; }

private:
    char* at;
    char* end;
    bool fits = true;
};

}  // namespace

int formatPlainVa(char* text, std::size_t room, const char* format, va_list arguments) {
    if (text == nullptr || room == 0 || format == nullptr) return -1;
    BoundedText out(text, room);
    for (const char* at = format; *at != '\0' && out.fitted(); ++at) {
        if (*at != '%') {
            // The literal stretch up to the next conversion, in one piece.
            const char* stop = std::strchr(at, '%');
            const std::size_t length = stop != nullptr ? static_cast<std::size_t>(stop - at) : std::strlen(at);
            out.put(at, length);
            // Stops on the last literal character, as the loop's own step moves on to the '%'. The
            // length is at least 1 here.
            at += length - 1;
            continue;
        }
        // For a format ending in a single '%' this reaches the terminator, which matches no form
        // and answers -1 before the loop can step past it.
        ++at;
        if (*at == '%') {
            out.put('%');
        } else if (*at == 'd') {
            out.putNumber(va_arg(arguments, int));
        } else if (*at == 'c') {
            // A char passed through variable arguments arrives as an int.
            out.put(static_cast<char>(va_arg(arguments, int)));
        } else if (*at == 's') {
            const char* value = va_arg(arguments, const char*);
            if (value == nullptr) return -1;
            out.put(value, std::strlen(value));
        } else if (at[0] == 'l' && at[1] == 'l' && at[2] == 'd') {
            out.putNumber(va_arg(arguments, long long));
            // Moves to the 'd'; the loop steps past it.
            at += 2;
        } else if (at[0] == '0' && at[1] >= '1' && at[1] <= '9' && at[2] == 'd') {
            // A numbered name ("Form%07d"): the number padded with zeros to the width.
            const int value = va_arg(arguments, int);
            // printf puts the sign before the zeros: -5 in "%03d" is "-05", where the padding
            // below would give "0-5".
            if (value < 0) return -1;
            char digits[16];
            const std::to_chars_result number = std::to_chars(digits, digits + sizeof digits, value);
            const auto count = static_cast<std::size_t>(number.ptr - digits);
            // 1234 with width 7 has 4 digits and gets three zeros, "0001234". A number longer than
            // the width is written whole.
            for (auto pad = count; pad < static_cast<std::size_t>(at[1] - '0'); ++pad) out.put('0');
            out.put(digits, count);
            at += 2;
        } else if (at[0] == '0' && at[1] == '2' && at[2] == 'x') {
            // A byte escaped as two hex digits: text in a code page writes one for every letter past ASCII.
            const unsigned int value = va_arg(arguments, unsigned int);
            // to_chars gives 0x0A as "a", so the leading zero is added by hand.
            if (value < 0x10) out.put('0');
            out.putNumber(value, 16);
            at += 2;
        } else {
            return -1;
        }
    }
    if (!out.fitted()) return -1;
    *out.position() = '\0';
    return static_cast<int>(out.position() - text);
}
