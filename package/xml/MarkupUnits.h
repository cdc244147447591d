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

constexpr std::size_t kNoMarkupUnit = static_cast<std::size_t>(-1);

// Markup is dense: what a walk looks for mostly stands a few bytes on, where looking costs less than a call.
constexpr std::size_t kNearMarkupBytes = 16;

struct MarkupByteUnits {
    const unsigned char* text = nullptr;
    std::size_t count = 0;

    char32_t at(std::size_t index) const { return text[index]; }
    // The first unit from `from` that is `wanted`; kNoMarkupUnit without one. Inlined into the walk's loops,
    // which call it for every construct.
    [[gnu::always_inline]] std::size_t find(char wanted, std::size_t from) const {
        const std::size_t near = std::min(count, from + kNearMarkupBytes);
        for (std::size_t index = from; index < near; ++index)
            if (text[index] == static_cast<unsigned char>(wanted)) return index;
        if (near >= count) return kNoMarkupUnit;
        const void* found = std::memchr(text + near, wanted, count - near);
        return found != nullptr ? static_cast<std::size_t>(static_cast<const unsigned char*>(found) - text)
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
