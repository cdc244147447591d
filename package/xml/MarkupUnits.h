#pragma once
// A text as the units its markup is written in, for the markup walker (MarkupWalker.h): bytes, whose ASCII
// is itself in every encoding the parsers read markup in but UTF-16, or 16-bit units of either byte order.
// Which one a text is, and how long its byte order mark is, its first bytes tell (XmlTextStart.h); the mark
// is no part of the units. A unit is told as its value: an ASCII character as itself, anything past ASCII
// as a value of 0x80 or more, which is no markup character but may stand in a name.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "package/xml/XmlTextStart.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

constexpr std::size_t kNoMarkupUnit = static_cast<std::size_t>(-1);

// How far a walk looks for a byte inline before it hands the rest to memchr: four blocks of 16.
constexpr std::size_t kNearMarkupBytes = 64;

// The first byte from `from` to `count` that isWanted picks; kNoMarkupUnit without one. Where the processor
// compares 16 bytes at once (SSE2, which every x86-64 has), blockHits answers the mask of the bytes it
// picks among 16 (bit i for byte i), and the bytes are looked at 16 at a time but for the last few of the
// text: a walk looks for its markup over every byte of a part, and one at a time that cost about five
// instructions a byte. Inlined into the walk's loops, which call it for every construct.
template <typename BlockHits, typename IsWanted>
[[gnu::always_inline]] inline std::size_t firstMarkupByte(const unsigned char* text, std::size_t from,
                                                          std::size_t count, [[maybe_unused]] BlockHits blockHits,
                                                          IsWanted isWanted) {
    if (from >= count) return kNoMarkupUnit;
#if defined(__SSE2__)
    constexpr std::size_t kBlock = 16;
    for (; count - from >= kBlock; from += kBlock) {
        const auto hits = static_cast<unsigned>(
            blockHits(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + from))));
        if (hits != 0) return from + static_cast<std::size_t>(__builtin_ctz(hits));
    }
#endif
    for (; from < count; ++from)
        if (isWanted(text[from])) return from;
    return kNoMarkupUnit;
}

#if defined(__SSE2__)
// The mask of the bytes of a block equal to `wanted`.
inline int markupBytesEqual(__m128i block, char wanted) {
    return _mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(wanted)));
}
#endif

struct MarkupByteUnits {
    const unsigned char* text = nullptr;
    std::size_t count = 0;

    char32_t at(std::size_t index) const { return text[index]; }
    // The first unit from `from` that is `wanted`; kNoMarkupUnit without one. Markup is dense: what a walk
    // looks for mostly stands a few bytes on, where looking inline costs less than a call; a long run of
    // text without it is left to memchr.
    [[gnu::always_inline]] std::size_t find(char wanted, std::size_t from) const {
        if (from >= count) return kNoMarkupUnit;
        const std::size_t near = count - from > kNearMarkupBytes ? from + kNearMarkupBytes : count;
        const std::size_t found = firstMarkupByte(
            text, from, near,
#if defined(__SSE2__)
            [wanted](__m128i block) { return markupBytesEqual(block, wanted); },
#else
            nullptr,
#endif
            [wanted](unsigned char byte) { return byte == static_cast<unsigned char>(wanted); });
        if (found != kNoMarkupUnit || near >= count) return found;
        const void* far = std::memchr(text + near, wanted, count - near);
        return far != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(far) - text)
                              : kNoMarkupUnit;
    }
};

struct MarkupUtf16Units {
    const unsigned char* text = nullptr;  // past the byte order mark
    std::size_t count = 0;               // whole units; an odd last byte is no unit
    bool bigEndian = false;

    char32_t at(std::size_t index) const {
        const unsigned char* unit = text + 2 * index;
        return bigEndian ? (char32_t{unit[0]} << 8 | unit[1]) : (char32_t{unit[1]} << 8 | unit[0]);
    }
    std::size_t find(char wanted, std::size_t from) const {
        for (std::size_t index = from; index < count; ++index)
            if (at(index) == static_cast<char32_t>(wanted)) return index;
        return kNoMarkupUnit;
    }
};

// How far a text's units reach: the XML parser ends its input at a NUL character, and so does a reader that
// tells what the parser will see; one that tells what the bytes hold (a file's kind) reads them all.
enum class MarkupReach : std::uint8_t { whole, toFirstNul };

// Calls visit with the text's units (MarkupByteUnits or MarkupUtf16Units) and answers what it answers.
template <typename Visit>
decltype(auto) visitMarkupUnits(std::string_view text, MarkupReach reach, Visit&& visit) {
    const XmlTextStart start = xmlTextStartOf(text.substr(0, 4));
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t mark = std::min(start.markBytes, text.size());
    if (start.encoding == XmlTextEncoding::asciiBytes) {
        MarkupByteUnits units{bytes + mark, text.size() - mark};
        if (reach == MarkupReach::toFirstNul) units.count = std::min(units.count, units.find('\0', 0));
        return visit(units);
    }
    MarkupUtf16Units units{bytes + mark, (text.size() - mark) / 2, start.encoding == XmlTextEncoding::utf16BigEndian};
    if (reach == MarkupReach::toFirstNul) units.count = std::min(units.count, units.find('\0', 0));
    return visit(units);
}

// The line of a unit, from 1: the line ends before it, plus one.
template <typename Units>
std::int32_t markupLineAt(const Units& units, std::size_t unit) {
    std::int64_t lines = 1;
    for (std::size_t at = units.find('\n', 0); at != kNoMarkupUnit && at < unit; at = units.find('\n', at + 1)) ++lines;
    return static_cast<std::int32_t>(std::min<std::int64_t>(lines, INT32_MAX));
}
